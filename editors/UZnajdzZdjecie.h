#pragma once
// The web picture search: a picture copied from an image-search page goes into an object's
// pictures.

#include <QDialog>
#include <QString>

#include <vector>

struct TPlikM;

class TFormZnajdzZdjecie : public QDialog
{
public:
    explicit TFormZnajdzZdjecie(QWidget *parent = nullptr);

    // The search text for the query string.
    QString Query;
    // The pictures an inserted picture is appended to; not owned.
    std::vector<TPlikM> *TargetPictures = nullptr;
    // Set when this showing appended a picture.
    bool PictureInserted = false;

    void SetQuery(const QString &text, std::vector<TPlikM> *target);
    int exec() override;
};

// Created at start-up; not owned here.
extern TFormZnajdzZdjecie *FormZnajdzZdjecie;
