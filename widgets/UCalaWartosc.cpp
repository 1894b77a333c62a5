// The whole value of a field too long for it: the editor that holds any length of text, and the
// window that shows the value in it.
#include "widgets/UCalaWartosc.h"

#include "platform/Prompt.h"
#include "widgets/WaitCursor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <vector>

namespace {

// The block property of a piece that continues the paragraph of the block before it.
constexpr int kContinuesParagraph = QTextFormat::UserProperty + 0x4C57;

bool IsParagraphEnd(QChar c)
{
    // what a text document itself takes for the end of a paragraph
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Calls paragraph(view) for every paragraph of the text, CR LF counting as one line end.
template <class Paragraph>
void ForEachParagraph(QStringView text, Paragraph &&paragraph)
{
    // "a\r\nb" gives "a" and "b": at the CR the index also steps over the LF. A text that ends in
    // a line end gives an empty last paragraph, and an empty text one empty paragraph, so joining
    // the paragraphs restores every line.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsParagraphEnd(text[i]))
            continue;
        paragraph(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    paragraph(text.mid(start));
}

// Calls piece(view, first) for the pieces of a paragraph: each up to kPieceLength long, ending
// after a blank in its last quarter where there is one, never between the halves of a
// surrogate pair. An empty paragraph is one empty piece.
template <class Piece>
void ForEachPiece(QStringView paragraph, Piece &&piece)
{
    constexpr qsizetype length = TWholeTextEdit::kPieceLength;
    qsizetype start = 0;
    do {
        qsizetype end = paragraph.size();
        if (end - start > length) {
            end = start + length;
            // With a length of 100 and start 0, blank moves down from 100 and stops behind the
            // first space it meets, at 76 or later. Reaching 75 means there is none, and the cut
            // stays at 100, or 99 if that would split a surrogate pair. The space stays at the end
            // of its piece, so the pieces joined give the paragraph exactly.
            qsizetype blank = end;
            while (blank > end - length / 4 && paragraph[blank - 1] != QLatin1Char(' '))
                --blank;
            if (blank > end - length / 4)
                end = blank;
            else if (paragraph[end - 1].isHighSurrogate())
                --end;
        }
        piece(paragraph.mid(start, end - start), start == 0);
        start = end;
    } while (start < paragraph.size());
}

} // namespace

bool AsksToChangeWholeValue(const QKeyEvent &key)
{
    if (key.key() == Qt::Key_F2 && key.modifiers() == Qt::NoModifier)
        return true;
    if (key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Cut))
        return true;
    if ((key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) && key.modifiers() == Qt::NoModifier)
        return true;
    // typing: a printable character without Ctrl or Alt
    const QString text = key.text();
    // Shift is not excluded, so capitals count as typing. The test for an empty text comes first
    // because keys such as the arrows carry none.
    return !text.isEmpty() && text.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// ---------------------------------------------------------------------------------------------
// TWholeTextEdit

TWholeTextEdit::TWholeTextEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves on to the buttons and is not typed into the value.
    setTabChangesFocus(true);
}

bool TWholeTextEdit::ContinuesParagraph(const QTextBlock &block)
{
    // An invalid block answers false, so the block after the last one can be asked about too.
    return block.isValid() && block.blockFormat().boolProperty(kContinuesParagraph);
}

void TWholeTextEdit::SetValue(const QString &text)
{
    // one document text with a block per piece, then the continuing blocks marked
    QString pieces;
    // Room for the text and about one separator per full piece; it is an estimate, and the string
    // still grows if more are needed.
    pieces.reserve(text.size() + text.size() / kPieceLength + 1);
    std::vector<int> continuing;
    int block = -1;
    // Three pieces of one paragraph followed by a short paragraph become blocks 0 to 3, and
    // continuing holds 1 and 2. Pieces contain no paragraph end of their own, so these numbers
    // match the document's blocks.
    ForEachParagraph(text, [&](QStringView paragraph) {
        ForEachPiece(paragraph, [&](QStringView piece, bool first) {
            if (++block > 0)
                pieces += QLatin1Char('\n');
            if (!first)
                continuing.push_back(block);
            pieces += piece;
        });
    });
    QTextDocument *document = this->document();
    // Turning undo off also clears its history, so the user cannot undo back into the previous
    // value or a half-loaded one.
    document->setUndoRedoEnabled(false);
    setPlainText(pieces);
    QTextBlockFormat continues;
    continues.setProperty(kContinuesParagraph, true);
    int number = 0;
    size_t next = 0;
    // The numbers in continuing ascend, so one walk through the blocks is enough, and it stops
    // after the last mark.
    for (QTextBlock at = document->begin(); at.isValid() && next < continuing.size(); at = at.next(), ++number) {
        if (number == continuing[next]) {
            QTextCursor(at).setBlockFormat(continues);
            ++next;
        }
    }
    document->setUndoRedoEnabled(true);
    // Must follow the marking, which itself changes the document; Modified() relies on this flag.
    document->setModified(false);
    moveCursor(QTextCursor::Start);
}

QString TWholeTextEdit::TextBetween(int from, int to, const QString &lineEnd) const
{
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        // A block's length includes its separator, hence the - 1 in the end. With "ab" at 0 and
        // "cd" at 3, the range 1 to 4 gives "b", the line end and "c"; if the second block
        // continues the first, it gives "bc".
        const int start = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        if (block.position() > from && !ContinuesParagraph(block))
            text += lineEnd;
        const QString blockText = block.text();
        text += QStringView(blockText).mid(start, end - start);
    }
    return text;
}

QString TWholeTextEdit::Value(const QString &lineEnd) const
{
    // The character count includes the separator after the last block, which is not part of the
    // value.
    return TextBetween(0, document()->characterCount() - 1, lineEnd);
}

void TWholeTextEdit::InsertText(const QString &text)
{
    QTextCursor cursor = textCursor();
    // Groups the removal of the selection and all the insertions into one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    QTextBlockFormat starts = cursor.blockFormat();
    // The cursor may stand in a continuing block. If a new paragraph took over its mark,
    // TextBetween would leave out the line end before it.
    starts.clearProperty(kContinuesParagraph);
    QTextBlockFormat continues = starts;
    continues.setProperty(kContinuesParagraph, true);
    bool firstParagraph = true;
    ForEachParagraph(text, [&](QStringView paragraph) {
        if (!firstParagraph)
            cursor.insertBlock(starts);
        firstParagraph = false;
        ForEachPiece(paragraph, [&](QStringView piece, bool first) {
            if (!first)
                cursor.insertBlock(continues);
            cursor.insertText(piece.toString());
        });
    });
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TWholeTextEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (!isReadOnly() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Enter in a one-line value is the window's
        if (!MultiLine) {
            event->ignore();
            return;
        }
        // A lone line end is two empty paragraphs to ForEachParagraph, so exactly one block is
        // inserted, without the continuing mark.
        InsertText(QStringLiteral("\n"));
        return;
    }
    QTextCursor cursor = textCursor();
    if (!isReadOnly() && event->modifiers() == Qt::NoModifier && !cursor.hasSelection()) {
        // where one piece of a paragraph meets the next there is no character to the user: the
        // key takes the character beyond
        const bool back = key == Qt::Key_Backspace && cursor.atBlockStart() && ContinuesParagraph(cursor.block());
        const bool forward = key == Qt::Key_Delete && cursor.atBlockEnd() && ContinuesParagraph(cursor.block().next());
        if (back || forward) {
            // Between the pieces "abc " and "def", Backspace before the "d" first joins the blocks
            // and then deletes the blank. The edit block makes both one undo step.
            cursor.beginEditBlock();
            for (int k = 0; k < 2; ++k) {
                if (back)
                    cursor.deletePreviousChar();
                else
                    cursor.deleteChar();
            }
            cursor.endEditBlock();
            setTextCursor(cursor);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TWholeTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted text is cut into pieces here like a loaded one; the base class would insert a long
    // paragraph as a single block.
    InsertText(source->text());
}

QMimeData *TWholeTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *data = new QMimeData;
    // Copied text has no break where pieces meet, so pasting it elsewhere gives the paragraphs the
    // user sees.
    data->setText(TextBetween(cursor.selectionStart(), cursor.selectionEnd(), QStringLiteral("\n")));
    return data;
}

// ---------------------------------------------------------------------------------------------
// TFormCalaWartosc

TFormCalaWartosc::TFormCalaWartosc(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCalaWartosc"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    LabelDlugosc = new QLabel(this);
    LabelDlugosc->setObjectName(QStringLiteral("LabelDlugosc"));
    LabelDlugosc->setTextFormat(Qt::PlainText);
    layout->addWidget(LabelDlugosc);
    Editor = new TWholeTextEdit(this);
    Editor->setObjectName(QStringLiteral("MemoWartosc"));
    layout->addWidget(Editor, 1);
    auto *buttons = new QDialogButtonBox(this);
    ButtonOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonAnuluj = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    ButtonAnuluj->setObjectName(QStringLiteral("ButtonAnuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Goes to this class's reject(), which asks about changes first, and not straight to
    // QDialog's.
    connect(buttons, &QDialogButtonBox::rejected, this, &TFormCalaWartosc::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

void TFormCalaWartosc::Prepare(const QString &caption, const QString &value, bool multiLine, bool readOnly)
{
    TWaitCursor wait;
    // Kept as it came, because the editor does not remember which line ends a value had; a value
    // that is not edited is returned from here unaltered.
    Original = value;
    Edited.reset();
    ReadOnly = readOnly;
    // a changed value keeps the line ends of its kind: a memo's, else those it came with
    LineEnd = multiLine || value.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    setWindowTitle(caption + QStringLiteral(" – cała wartość"));
    LabelDlugosc->setText(QStringLiteral("Wartość ma ") + CharacterCountText(value.size())
                          + (readOnly ? QStringLiteral(". To pole jest tylko do odczytu.") : QStringLiteral(".")));
    Editor->SetMultiLine(multiLine);
    Editor->setReadOnly(readOnly);
    Editor->SetValue(value);
    ButtonOK->setVisible(!readOnly);
    // In a one-line value the editor passes Enter on to the window, where it presses this default
    // button.
    ButtonOK->setDefault(!readOnly);
    ButtonAnuluj->setText(readOnly ? QStringLiteral("Zamknij") : QStringLiteral("Anuluj"));
    ButtonAnuluj->setDefault(readOnly);
    Editor->setFocus(Qt::OtherFocusReason);
}

bool TFormCalaWartosc::Modified() const
{
    // The document clears its modified flag when the user undoes every change, so that counts as
    // unmodified again.
    return !ReadOnly && Editor->document()->isModified();
}

QString TFormCalaWartosc::Result() const
{
    // Edited is filled only by an accepted close with changes; before that, and after a cancel,
    // the original is given.
    return Edited ? *Edited : Original;
}

bool TFormCalaWartosc::Changed() const
{
    // Compares the texts, since a value typed back by hand leaves the document modified but is no
    // change.
    return Edited && *Edited != Original;
}

void TFormCalaWartosc::done(int result)
{
    // Accepting and rejecting both end here. The value is collected before QDialog::done, which
    // emits the closing signals, so slots connected to them already find the final Result().
    Edited.reset();
    if (result == QDialog::Accepted && Modified())
        Edited = Editor->Value(LineEnd);
    QDialog::done(result);
}

void TFormCalaWartosc::reject()
{
    if (!Modified()) {
        QDialog::reject();
        return;
    }
    // the changes are not thrown away unasked; Escape on the question keeps the window
    switch (Prompt::yesNoCancel(QStringLiteral("Wartość została zmieniona. Czy zachować zmiany?"))) {
    case Prompt::Yes:
        // Accepting leads to done() with the accepted code, which stores the edited value;
        // QDialog::reject() below leads there with the rejected code, and the edits are dropped.
        accept();
        return;
    case Prompt::No:
        QDialog::reject();
        return;
    default:
        return;
    }
}
