#pragma once
#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>
#include <memory>

namespace Ui {
class TFormSlownikEdycja;
}

// Whether two dictionary entries are the same: equal but for letter case. (Equal lengths first: an
// entry may hold megabytes.)
bool SameEntry(const QString &a, const QString &b);

// Refills a dictionary from the lines of a memo: a line is stored as typed unless the dictionary
// already holds its trimmed text (letter case ignored). Lines that are empty or blank hold no
// value and are left out.
void StoreDictionaryLines(QStringList &dictionary, const QStringList &lines);
void StoreDictionaryLines(QStringList &dictionary, const QString &memoText);
// The lines sorted by the Polish collation with letter case ignored, repeats (letter case
// ignored) dropped.
QStringList SortDictionaryLines(const QStringList &lines);

// Dictionary entries edited as lines of text, one entry a line. A text area lays out a whole line
// whenever it shows any of it, which for an entry of megabytes takes minutes: such an entry is
// shown by its beginning, marked as cut, and held whole beside the text. Its line is changed only
// as a whole: F2, a double click, typing or the menu opens the entry in a window of its own, Enter
// starts a line beside it, and a selection that takes in all of it removes or replaces it.
// Pasted lines too long to show are held the same way.
class TDictionaryMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TDictionaryMemo(QWidget *parent = nullptr);

    // Shows the entries, one a line, in place of the text; nothing to undo.
    void SetLines(const QStringList &lines);
    // Every line as it stands, a cut one as its whole entry.
    QStringList Lines() const;
    // Whether the line shows only the beginning of its entry.
    bool IsCutLine(const QTextBlock &block) const;
    // Opens the entry of the line in the window of the whole value; true when it was a cut line.
    bool EditWholeLine(int blockNumber);

    // The caption of the window of the whole value.
    QString Caption;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString WholeOf(const QTextBlock &block) const;
    // Marks the long ones of the lines shown from the block on as cut, holding them whole.
    void MarkCutLines(QTextBlock block, const QStringList &lines);
    // Whether deleting from..to (or typing at from, when they are equal) would change a cut line
    // other than by taking all of it.
    bool TouchesCutLinePartly(int from, int to) const;
    // Editing is allowed only where it cannot change a cut line in part.
    void UpdateEditable();
    // The text typed in place of the selection, at the line level: a cut line it lands in is
    // taken whole around it, and lines too long to show are held whole.
    void InsertText(const QString &text);
    // An empty line before or after the cut line.
    void StartLineBeside(const QTextBlock &block, bool before);

    QStringList m_whole; // the entries of the cut lines, by the number their line carries
};

// One dictionary edited as lines of text. The dictionary belongs to its attribute definition;
// the dialog edits it in place on "Zapisz".
class TFormSlownikEdycja : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSlownikEdycja(QWidget *parent = nullptr);
    ~TFormSlownikEdycja() override;

    void Prepare(const QString &title, QStringList *dictionary);

    // Button handlers.
    void ButtonZapiszClick();
    void ButtonSortujClick();

    QStringList *Dictionary = nullptr;
    // the memo was edited or sorted since Prepare
    bool Changed = false;
    // "Zapisz" stored a changed dictionary in this showing
    bool Saved = false;

private:
    std::unique_ptr<Ui::TFormSlownikEdycja> ui;
    bool Filling = false;
};

extern TFormSlownikEdycja *FormSlownikEdycja;
