#pragma once
// The picture viewer: one picture of an object shown large, the object's other pictures beside it.
// Callers clear the list, add every picture (paths already resolved), call Prepare and show the
// window without waiting when Prepare says there is something to show.

#include <QDialog>
#include <QString>

#include <vector>

class TFormPwiekszenie : public QDialog
{
    Q_OBJECT
public:
    explicit TFormPwiekszenie(QWidget *parent = nullptr);

    // With clear, empties the list (path and makeCurrent are ignored); otherwise appends the path
    // and, with makeCurrent, makes it the picture shown large.
    void AddPicture(bool clear, const QString &path, bool makeCurrent);
    // Lays the window out for the list; false when there is nothing to show.
    bool Prepare(const QString &title, const QString &description);

    std::vector<QString> PicturePaths;
    int CurrentIndex = 0;
};

// Created at start-up; not owned here.
extern TFormPwiekszenie *FormPwiekszenie;
