#pragma once
// "Aktualizacja łączy do zdjęć i dokumentów": lists the pictures and documents of the catalogue
// whose files are missing and looks for each, by its file name, in a list of folders the user
// keeps ("foldery.ini" in the per-user settings folder). A found file replaces the stored path.
//
// The main window loads the folder list at its first activation (LoadFolderList), clears
// Relinked, shows the dialog modally and marks the catalogue changed when Relinked is then set.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TFormListaFolderowNaZdjecia;
}

class TFormListaFolderowNaZdjecia : public QDialog
{
    Q_OBJECT
public:
    explicit TFormListaFolderowNaZdjecia(QWidget *parent = nullptr);
    ~TFormListaFolderowNaZdjecia() override;

    QString FolderListPath;
    // Set when at least one stored path was replaced by a found file.
    bool Relinked = false;
    // The folder that "Dodaj folder" adds, "" when none was chosen; tests install their own.
    std::function<QString()> ChooseFolder;

    // The folders of the file (any encoding the settings files come in); a missing or unreadable
    // file gives an empty list.
    void LoadFolderList(const QString &path);
    QStringList Folders() const;
    // Writes the folder list (UTF-8); false, after telling the user, when it could not be written.
    bool SaveFolderList();

    // A web address ("http", "ftp", "www" at the start, case-sensitive) or an existing file.
    static bool IsLinkAvailable(const QString &path);
    // The path itself when available, else folder + "/" + its file name in the first folder that
    // holds it, else the path unchanged.
    QString FindInFolders(const QString &path) const;
    // The usable paths of the missing pictures, then documents, of every object.
    QStringList MissingFiles() const;

    void FormActivate();
    void Button4Click();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent *event) override;

public:
    // Every way the dialog closes writes the folder list.
    void done(int result) override;

private:
    void FillMissingList();
    // Points every missing entry found in the folders at its file, copied in where copying is
    // on; the number relinked. The first copy that fails is told and ends the search.
    int RelinkFoundFiles();

    std::unique_ptr<Ui::TFormListaFolderowNaZdjecia> ui;
};

// Created at start-up; not owned here.
extern TFormListaFolderowNaZdjecia *FormListaFolderowNaZdjecia;
