#pragma once
#include "widgets/FileDialogFolders.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

// A file-name box with a browse button. The button asks ChooseFile for a file (by default an
// open dialog of Qt's own with the title, filter and default suffix set here, starting at the
// box's file, else where the dialogs for its kind of file start); a chosen file goes into the box
// and fileChosen is sent.
class TFileNameEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TFileNameEdit(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    void clear();
    QLineEdit *lineEdit() const { return Edit; }
    QToolButton *browseButton() const { return Button; }

    QString DialogTitle;
    // Qt's filter syntax: "Pliki CSV (*.csv)".
    QString Filter;
    QString DefaultSuffix;
    // What kind of file the box names: where its dialog starts while the box names none.
    TFileKind Kind = TFileKind::Other;
    // The file the user picks starting at the given one; "" when the choice was cancelled.
    // Tests install their own.
    std::function<QString(const QString &current)> ChooseFile;

    // What the browse button does.
    void Browse();

signals:
    // The user chose a file with the browse button; the box holds it already.
    void fileChosen(const QString &path);

private:
    QString ChooseWithDialog(const QString &current);

    QLineEdit *Edit = nullptr;
    QToolButton *Button = nullptr;
};
