#pragma once
// Attribute sets: named, ordered choices of a module's attributes, each with a column caption and
// a width, kept per module in gDataSettingsFolder + code + ".set". "Dataset" lists the sets
// ("Count", "Set_1" ..); a set's own section holds "Count" and per entry "Name_i", "Width_i",
// "Code_i". The default set "*" is offered even when unlisted and, without a section, stands for
// every attribute. Keys numbered above a section's Count may stay from a longer earlier version;
// readers stop at Count.
//
// TFormEdycjaZestawu "Zestawy atrybutów" creates, edits and deletes the sets of one module.
// Callers set Module, call EnsureSet and LoadSetList as they need and show it modally.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class KWModulItem;
class QTreeWidget;
class QTreeWidgetItem;
namespace Ui {
class TFormEdycjaZestawu;
}

// The columns of a tree listing a set's entries: the caption, and the width and attribute code
// kept hidden where they are not shown.
enum TAttributeSetColumn { CaptionColumn = 0, WidthColumn = 1, CodeColumn = 2 };

// One column of a set, as the file holds it.
struct TAttributeSetEntry {
    QString Name;
    QString Width;
    QString Code;
};

// The set file of one module, read afresh by every call.
class TAttributeSetFile {
public:
    explicit TAttributeSetFile(const QString &moduleCode);
    static QString PathFor(const QString &moduleCode);
    const QString &Path() const { return m_path; }

    // "Set_1" .. "Set_<Count>" of "Dataset", empty names left out.
    QStringList ListedSets() const;
    // The names offered: the listed ones with "*" put first when none is "*".
    QStringList OfferedSets() const;
    bool HasSection(const QString &set) const;
    // Entries 1 .. the section's "Count", missing keys read as the defaults given.
    std::vector<TAttributeSetEntry> Entries(const QString &set, const QString &defaultName, const QString &defaultWidth,
                                            const QString &defaultCode) const;

    // The section's "Count" and its entries, then "Dataset" from the names given. False when the
    // file could not be written (it stays as it was).
    bool WriteSet(const QString &set, const std::vector<TAttributeSetEntry> &entries, const QStringList &listed);
    bool WriteListing(const QStringList &listed);
    // The set's section with "Count" 0, listed last, unless the file has that section. False when
    // the file could not be written.
    bool EnsureSet(const QString &set);
    // The set's section gone (when present) and "Dataset" from the names given.
    bool DeleteSet(const QString &set, const QStringList &listed);

    // Names the file can hold as a section of their own: not empty or blank, not "Dataset" in any
    // letter case, without "[", "]" or a line break.
    static bool IsAllowedName(const QString &set);

private:
    QString m_path;
};

class TFormEdycjaZestawu : public QDialog {
    Q_OBJECT
public:
    explicit TFormEdycjaZestawu(QWidget *parent = nullptr);
    ~TFormEdycjaZestawu() override;

    KWModulItem *Module = nullptr; // not owned
    int Mode = 0;
    QString RequestedSet;
    bool SortAscending = false;

    // Loads the module's sets, chooses the named one (else the first) and shows it.
    void LoadSetList(int mode, KWModulItem *module, const QString &setName);
    void LoadSetList(bool mode, KWModulItem *module, const QString &setName)
    {
        LoadSetList(mode ? 1 : 0, module, setName);
    }
    // The main window's call carries a fourth number that nothing acts on.
    void LoadSetList(int mode, KWModulItem *module, const QString &setName, int)
    {
        LoadSetList(mode, module, setName);
    }
    // Adds the set to Module's file unless it has a section of that name; nothing is shown.
    void EnsureSet(const QString &setName);

    // Commands.
    void AdvComboBoxSchematChange();
    // The user picked a set in the combo: a set changed and not saved is asked about first, and
    // Anuluj keeps it shown with its rows.
    void SetPicked();
    void ButtonZapiszJakoClick();
    void ButtonUsunClick();
    void ButtonZapiszClick();
    void SpeedButton3Click();
    void Powrot();
    void WszystkoZpowrotem();
    void SpeedButtonGoraClick();
    void SpeedButtonDolClick();
    void SpeedButtonEdytujWpisClick();
    void ListViewPolaAllSelectItem();

    // The set's rows as shown ("Nazwa pola", "Szerokość", the attribute id).
    std::vector<TAttributeSetEntry> SetRows() const;
    // The captions of the available attributes, in their order.
    QStringList AvailableCaptions() const;
    QStringList OfferedSets() const;

    // "Zamknij", Escape and the close box: a set changed since it was shown or saved is asked
    // about first; Anuluj keeps the editor and its rows.
    void reject() override;

private:
    // The rows differ from those shown or saved last.
    bool RowsChanged() const;
    // A set changed since it was shown or saved is saved or dropped, as the user answers; false
    // for Anuluj, or when it could not be saved.
    bool MayLeaveShownSet();
    void FillAvailable();
    void SortAvailable();
    void MoveRow(int delta);
    bool Save(const QString &set, const std::vector<TAttributeSetEntry> &entries);
    void TellWriteFailed(const TAttributeSetFile &file);
    static QTreeWidgetItem *MakeRow(const TAttributeSetEntry &entry);

    std::unique_ptr<Ui::TFormEdycjaZestawu> ui;
    // the rows as the file gave them, or as they were saved
    std::vector<TAttributeSetEntry> StoredRows;
    // the set whose rows are shown
    QString ShownSet;
};

// Created at start-up; not owned here.
extern TFormEdycjaZestawu *FormEdycjaZestawu;
