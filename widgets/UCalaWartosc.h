#pragma once
// A value longer than the place that shows it (a field of the record window, an entry of a
// dictionary): the place shows its beginning, and the whole value opens in a window of its own,
// where it can be read and changed.

#include "core/ShownText.h"

#include <QDialog>
#include <QPlainTextEdit>

#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;

// The keys that would change a value shown cut, and so open it whole: F2, typing, Backspace,
// Delete, paste and cut.
bool AsksToChangeWholeValue(const QKeyEvent &key);

// A plain-text editor for a text of any length. Qt lays a paragraph out whole as soon as any of it
// is shown, which takes minutes for one of megabytes; so a long paragraph is held in pieces, each
// piece after the first a block marked as continuing the one before. The pieces join again in
// Value() and in whatever is copied or dragged out; Enter and pasted line ends start paragraphs.
class TWholeTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    // The longest piece of a paragraph: laid out in a few milliseconds.
    static constexpr int kPieceLength = 4000;

    explicit TWholeTextEdit(QWidget *parent = nullptr);

    // Enter starts a paragraph; otherwise it is left to the window (its default button).
    void SetMultiLine(bool multiLine) { MultiLine = multiLine; }
    // Shows the text, its line ends (CR LF, LF or CR) as paragraph ends; not a change.
    void SetValue(const QString &text);
    // The text, paragraphs joined by the line end.
    QString Value(const QString &lineEnd) const;
    // Blocks that continue the paragraph of the block before them.
    static bool ContinuesParagraph(const QTextBlock &block);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    // The text between two positions of the document, its paragraphs joined by the line end.
    QString TextBetween(int from, int to, const QString &lineEnd) const;
    // Inserts the text at the cursor in place of its selection, as typed: line ends start
    // paragraphs, long paragraphs go in pieces.
    void InsertText(const QString &text);

    bool MultiLine = true;
};

// The whole value of one field: shown in full for reading, and for changing unless the field is
// read-only. Closing it with changes asks whether to keep them.
class TFormCalaWartosc : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCalaWartosc(QWidget *parent = nullptr);

    // For the value of the field with that caption; multiLine: Enter breaks lines (a memo).
    void Prepare(const QString &caption, const QString &value, bool multiLine, bool readOnly);
    // After the window closed: whether the value was changed and accepted, and the value.
    bool Changed() const;
    QString Result() const;

    void reject() override;
    void done(int result) override;

private:
    bool Modified() const;

    TWholeTextEdit *Editor = nullptr;
    QLabel *LabelDlugosc = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonAnuluj = nullptr;
    QString Original;
    std::optional<QString> Edited; // the accepted text of a changed value
    QString LineEnd;
    bool ReadOnly = false;
};
