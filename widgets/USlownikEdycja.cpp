/*
 * Edits a dictionary as text, one entry a line, while keeping entries too long to lay out whole
 * beside the document. SetLines shows the entries and marks each shortened line with a number that
 * leads into m_whole, and Lines goes back through the blocks, putting the whole entry in place of
 * each line still marked and unaltered. In between, UpdateEditable switches typing off wherever it
 * would change a cut line in part, so pasting and the window of the whole value go through
 * InsertText, which rebuilds lines and marks together. The dialog takes its list from Prepare,
 * which must come before each showing, and writes to that list only when saving, through
 * StoreDictionaryLines.
 */
#include "widgets/USlownikEdycja.h"

#include "ui_USlownikEdycja.h"

#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "widgets/DialogKeys.h"
#include "widgets/UCalaWartosc.h"

#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <memory>

TFormSlownikEdycja *FormSlownikEdycja = nullptr;

namespace {

// A linear scan, run once for each line added by the callers below, so their cost grows with the
// square of the number of entries; the length test in SameEntry keeps each step cheap.
bool HoldsIgnoringCase(const QStringList &list, const QString &text)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &entry) { return SameEntry(entry, text); });
}

} // namespace

// Spaces count: "Dąb" and "dĄB" are the same entry, "Dąb" and " Dąb" are not. Callers that want
// them ignored trim first.
bool SameEntry(const QString &a, const QString &b)
{
    // letter case is folded a character for a character
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first spelling of an entry wins and the order is kept: "Dąb", "", "dąb", "Buk" gives "Dąb",
// "Buk".
void StoreDictionaryLines(QStringList &dictionary, const QStringList &lines)
{
    // The old content goes before the lines are read, so lines must not be the dictionary itself.
    dictionary.clear();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The trimmed text serves only for the tests; what is appended is the line with its outer
        // spaces.
        const QString trimmed = TrimText(line);
        if (trimmed.isEmpty() || HoldsIgnoringCase(dictionary, trimmed))
            continue;
        dictionary.append(line);
    }
}

// Splitting at LF alone is enough for CR LF text, as the other overload drops the CR left at the
// end of a line.
void StoreDictionaryLines(QStringList &dictionary, const QString &memoText)
{
    StoreDictionaryLines(dictionary, memoText.split(QLatin1Char('\n')));
}

// Works on a copy: "dąb", "Buk", "DĄB" gives "Buk", "dąb". The sort is stable, so of lines the
// collator holds equal the one typed first comes first and is the one kept. Several empty lines
// shrink to one, which goes away on saving.
QStringList SortDictionaryLines(const QStringList &lines)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    QStringList result;
    for (const QString &line : sorted) {
        // Looks through the whole result, not just the last line, so dropping repeats does not
        // depend on the collator placing them side by side.
        if (!HoldsIgnoringCase(result, line))
            result.append(line);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// TDictionaryMemo

namespace {

// The block property of a cut line: the number of its entry among the whole ones.
constexpr int kWholeEntryProperty = QTextFormat::UserProperty + 0x534C;

// A paragraph separator counts too, since Qt uses it for the break between blocks in selected
// text.
bool IsLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// The lines of a text, CR LF counting as one line end.
QStringList SplitLines(const QString &text)
{
    // The list has at least one line, which lets InsertText use first() and last() unchecked: ""
    // gives one empty line, "a\r\nb" gives "a" and "b", and "a\n" gives "a" and an empty line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineEnd(text[i]))
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

bool IsLongLine(const QString &line)
{
    return line.size() > kShownLineLimit;
}

// The lines as the memo shows them: a long one by its beginning.
QString ShownLines(const QStringList &lines)
{
    QString shown;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            shown += QLatin1Char('\n');
        shown += IsLongLine(lines[i]) ? ShownText(lines[i]) : lines[i];
    }
    return shown;
}

QTextBlockFormat PlainLine(QTextBlockFormat format)
{
    format.clearProperty(kWholeEntryProperty);
    return format;
}

// The keys that delete at the cursor.
bool IsDeletingKey(const QKeyEvent &key)
{
    // Backspace is tested by its key, so it counts with any modifier held.
    return key.matches(QKeySequence::Delete) || key.matches(QKeySequence::DeleteStartOfWord)
           || key.matches(QKeySequence::DeleteEndOfWord) || key.key() == Qt::Key_Backspace;
}

} // namespace

TDictionaryMemo::TDictionaryMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &TDictionaryMemo::UpdateEditable);
    connect(this, &QPlainTextEdit::selectionChanged, this, &TDictionaryMemo::UpdateEditable);
}

void TDictionaryMemo::SetLines(const QStringList &lines)
{
    // The numbers in the old blocks lose their meaning here, which is why the undo history has to
    // go with them: an undone step would bring back a mark pointing at another entry.
    m_whole.clear();
    QTextDocument *document = this->document();
    // the marks of the cut lines are part of the text, not edits to undo
    document->setUndoRedoEnabled(false);
    setPlainText(ShownLines(lines));
    MarkCutLines(document->begin(), lines);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    // The signals sent while the text was being set came before the marks, so the state they led
    // to is worked out again.
    UpdateEditable();
}

// Pairs blocks and lines by position: the block given must show lines[0], and each line must fill
// exactly one block, or the marks land on the wrong lines.
void TDictionaryMemo::MarkCutLines(QTextBlock block, const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size() && block.isValid(); ++i, block = block.next()) {
        if (!IsLongLine(lines[i]))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setProperty(kWholeEntryProperty, int(m_whole.size()));
        // Entries are only added, never removed, until SetLines starts afresh. A line deleted and
        // brought back by undo carries its old number and must still find its entry.
        m_whole.append(lines[i]);
        QTextCursor(block).setBlockFormat(format);
    }
}

// For a block without the mark the number reads as 0, which is the first entry, so callers ask
// IsCutLine beforehand. A number out of range gives an empty string.
QString TDictionaryMemo::WholeOf(const QTextBlock &block) const
{
    return m_whole.value(block.blockFormat().intProperty(kWholeEntryProperty));
}

bool TDictionaryMemo::IsCutLine(const QTextBlock &block) const
{
    // The mark alone is not proof: a block emptied by deleting its text keeps its format, and the
    // comparison below then makes it an ordinary line.
    if (!block.isValid() || !block.blockFormat().hasProperty(kWholeEntryProperty))
        return false;
    // a line whose text was changed by other means is what it shows
    const QString whole = WholeOf(block);
    return IsLongLine(whole) && block.text() == ShownText(whole);
}

// An empty document still has one block, so the result is then one empty line rather than an empty
// list.
QStringList TDictionaryMemo::Lines() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines.append(IsCutLine(block) ? WholeOf(block) : block.text());
    return lines;
}

bool TDictionaryMemo::TouchesCutLinePartly(int from, int to) const
{
    if (from == to)
        return IsCutLine(document()->findBlock(from));
    // only the lines at the two ends can be taken in part
    for (const QTextBlock &block : {document()->findBlock(from), document()->findBlock(to)}) {
        if (!IsCutLine(block))
            continue;
        const int start = block.position();
        // The length of a block includes its line break, so end is the position just before the
        // break. For a cut line at 10 to 50, the selections 10 to 50 and 9 to 50 take all of it,
        // 10 to 30 takes a part, and 5 to 10 only touches its start but would join the line before
        // to it.
        const int end = start + block.length() - 1;
        // the line break before or after the line joins it with another
        const bool touched = from <= end && to >= start;
        const bool whole = from <= start && to >= end;
        if (touched && !whole)
            return true;
    }
    return false;
}

// Runs on each move of the cursor and change of the selection. Without the editing flag the base
// class ignores typed text, while selecting and copying go on working.
void TDictionaryMemo::UpdateEditable()
{
    const QTextCursor cursor = textCursor();
    const bool editable = !TouchesCutLinePartly(cursor.selectionStart(), cursor.selectionEnd());
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // no blinking cursor where nothing can be typed: the line it stands on is marked instead
    QList<QTextEdit::ExtraSelection> marks;
    if (!cursor.hasSelection() && IsCutLine(cursor.block())) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = cursor;
        QColor colour = palette().color(QPalette::Highlight);
        colour.setAlpha(60);
        mark.format.setBackground(colour);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(mark);
    }
    setExtraSelections(marks);
}

void TDictionaryMemo::InsertText(const QString &text)
{
    QTextCursor cursor = textCursor();
    // One edit block around text and marks makes the whole change a single undo step; undoing the
    // text without the marks would leave lines cut with no entry behind them.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Read after the selection is gone, as removing it can join lines and move the cursor. A cut
    // line selected in full is by now an empty block and takes the ordinary branch below.
    const QTextBlock block = cursor.block();
    const int offset = cursor.position() - block.position();
    QString head;
    QString tail;
    if (IsCutLine(block)) {
        // before the cut mark a position is the same in the whole entry; after it, its end
        const QString whole = WholeOf(block);
        // For an entry of 5000 characters shown by 300, offset 40 splits it into 40 and 4960, and
        // offset 300 puts all 5000 in front of the inserted text.
        const qsizetype keep = offset < block.length() - 1 ? offset : whole.size();
        head = whole.left(keep);
        tail = whole.mid(keep);
    } else {
        const QString line = block.text();
        head = line.left(offset);
        tail = line.mid(offset);
    }
    QStringList lines = SplitLines(text);
    // With a single line both calls work on the same string, giving head, text and tail in a row.
    lines.first().prepend(head);
    lines.last().append(tail);
    // the line replaced by the new ones, which take its format without the mark of a cut line
    const int first = block.blockNumber();
    cursor.setPosition(block.position());
    // Blocks made by insertText inherit this format, so the old mark must be cleared before the
    // insertion and the new marks set after it.
    cursor.setBlockFormat(PlainLine(block.blockFormat()));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ShownLines(lines));
    MarkCutLines(document()->findBlockByNumber(first), lines);
    // the cursor after what was put in: before the rest of the line, or at the end of a cut one
    const QTextBlock last = document()->findBlockByNumber(first + int(lines.size()) - 1);
    const int lastLength = last.length() - 1;
    // Typing "x" at offset 3 of "abcdef" gives a line of 7 with a tail of 3, so the cursor goes to
    // 4.
    cursor.setPosition(last.position() + (IsCutLine(last) ? lastLength : lastLength - int(tail.size())));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Leaves the cut line's text and mark as they are and ends with the cursor in the new empty line,
// where typing is allowed again.
void TDictionaryMemo::StartLineBeside(const QTextBlock &block, bool before)
{
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    const QTextBlockFormat plain = PlainLine(block.blockFormat());
    if (!before) {
        // a new block takes the format given; the line split keeps its own
        cursor.setPosition(block.position() + block.length() - 1);
        cursor.insertBlock(plain);
    } else if (block.position() > 0) {
        // The end of the line above: splitting there puts the empty block between the two, and the
        // cut line is not touched.
        cursor.setPosition(block.position() - 1);
        cursor.insertBlock(plain);
    } else {
        // the first line: split before it, the empty first part made plain
        cursor.setPosition(0);
        cursor.insertBlock(block.blockFormat());
        cursor.movePosition(QTextCursor::PreviousBlock);
        cursor.setBlockFormat(plain);
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// True means the line was cut, even when the window was cancelled or nothing changed, so callers
// take the key or click as dealt with; false lets them go on to the usual handling.
bool TDictionaryMemo::EditWholeLine(int blockNumber)
{
    const QTextBlock block = document()->findBlockByNumber(blockNumber);
    if (!IsCutLine(block))
        return false;
    TFormCalaWartosc window(this);
    window.Prepare(Caption, WholeOf(block), false, false);
    if (window.exec() != QDialog::Accepted || !window.Changed())
        return true;
    // the line, all of it, in place of the entry
    QTextCursor cursor(document()->findBlockByNumber(blockNumber));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    InsertText(window.Result());
    return true;
}

void TDictionaryMemo::keyPressEvent(QKeyEvent *event)
{
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (!cursor.hasSelection() && IsCutLine(block)) {
        if (IsEnterKey(*event)) {
            // At the very start of the line the new one goes above it, at any other position below
            // it.
            StartLineBeside(block, cursor.position() == block.position());
            return;
        }
        if (AsksToChangeWholeValue(*event)) {
            EditWholeLine(block.blockNumber());
            return;
        }
    }
    // Also works with a selection, on the line where its cursor stands. On an ordinary line the
    // key goes on to the base class.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier && EditWholeLine(block.blockNumber()))
        return;
    if (!cursor.hasSelection() && IsDeletingKey(*event)) {
        // a line break beside a cut line joins the line with it: only an empty line goes away
        const bool back = event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
        const bool atEdge = back ? cursor.atBlockStart() : cursor.atBlockEnd();
        const QTextBlock beside = back ? block.previous() : block.next();
        if (atEdge && IsCutLine(beside)) {
            const bool plainKey = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
            // A length of 1 is the line break alone, that is an empty line. The word-deleting keys
            // are refused even there.
            if (block.length() > 1 || !plainKey) {
                QApplication::beep();
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDictionaryMemo::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Goes by the line under the pointer, not the one with the text cursor.
    if (event->button() == Qt::LeftButton && EditWholeLine(cursorForPosition(event->position().toPoint()).blockNumber()))
        return;
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void TDictionaryMemo::contextMenuEvent(QContextMenuEvent *event)
{
    // Taken before the menu runs, so the choice applies to the line that was clicked.
    const int blockNumber = cursorForPosition(event->pos()).blockNumber();
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    QAction *whole = nullptr;
    if (IsCutLine(document()->findBlockByNumber(blockNumber))) {
        whole = new QAction(QStringLiteral("Edytuj całą wartość…\tF2"), menu.get());
        const QList<QAction *> actions = menu->actions();
        // Both insertions go before the same first action, so the order is the new entry, the
        // separator, then the standard ones.
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), whole);
        menu->insertSeparator(actions.isEmpty() ? nullptr : actions.first());
    }
    // A dismissed menu gives null, and whole is null on an ordinary line; testing chosen first
    // keeps the two from matching.
    if (QAction *chosen = menu->exec(event->globalPos()); chosen && chosen == whole)
        EditWholeLine(blockNumber);
}

bool TDictionaryMemo::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QTextBlock block = cursorForPosition(help->pos()).block();
        if (IsCutLine(block)) {
            QToolTip::showText(help->globalPos(),
                               QStringLiteral("Wiersz pokazuje początek pozycji, która ma ")
                                   + CharacterCountText(WholeOf(block).size())
                                   + QStringLiteral(".\nCałą pozycję do zmiany otwiera klawisz F2, dwuklik lub pisanie w wierszu."),
                               viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void TDictionaryMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Pasted and dropped text goes this way so that long lines in it are cut and held whole
    // instead of being laid out in full.
    InsertText(source->text());
}

// Cuts the selection to each block in turn: with "ab" and "cd" and the selection 1 to 4, the first
// gives "b" and the second "c", joined as "b\nc". A cut line taken in part gives just the
// characters shown. The caller owns the returned object.
QMimeData *TDictionaryMemo::createMimeDataFromSelection() const
{
    // a cut line taken in whole gives its whole entry
    const QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    QString text;
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const int start = std::max(from, block.position()) - block.position();
        const int end = std::min(to, block.position() + block.length() - 1) - block.position();
        if (block.position() > from)
            text += QLatin1Char('\n');
        if (IsCutLine(block) && start == 0 && end == block.length() - 1)
            text += WholeOf(block);
        else
            text += QStringView(block.text()).mid(start, end - start);
    }
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

// ---------------------------------------------------------------------------------------------
// TFormSlownikEdycja

TFormSlownikEdycja::TFormSlownikEdycja(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSlownikEdycja>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Filling the memo also sends textChanged, so the flag keeps Prepare from counting as an edit.
    connect(ui->MemoLista, &QPlainTextEdit::textChanged, this, [this] {
        if (!Filling)
            Changed = true;
    });
    connect(ui->ButtonZapisz, &QPushButton::clicked, this, &TFormSlownikEdycja::ButtonZapiszClick);
    connect(ui->ButtonSortuj, &QPushButton::clicked, this, &TFormSlownikEdycja::ButtonSortujClick);
    connect(ui->ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where the Ui class is complete, as unique_ptr needs that to delete it.
TFormSlownikEdycja::~TFormSlownikEdycja() = default;

// Keeps the pointer without owning it, so the list must live until the dialog is done with it.
// Null shows an empty memo, and saving then stores nothing.
void TFormSlownikEdycja::Prepare(const QString &title, QStringList *dictionary)
{
    Dictionary = dictionary;
    Filling = true;
    ui->MemoLista->SetLines(dictionary ? *dictionary : QStringList());
    Filling = false;
    Changed = false;
    Saved = false;
    ui->LabelTytul->setText(ShownText(title));
    ui->MemoLista->Caption = title;
}

void TFormSlownikEdycja::ButtonZapiszClick()
{
    // The list is refilled even when nothing was edited, but Saved then stays false, telling the
    // caller that no change was made by the user.
    Saved = Changed;
    if (Dictionary)
        StoreDictionaryLines(*Dictionary, ui->MemoLista->Lines());
    accept();
}

void TFormSlownikEdycja::ButtonSortujClick()
{
    // Goes through Lines, so long entries are sorted and kept whole. SetLines drops the undo
    // history, so sorting cannot be undone in the memo; the dictionary itself is unchanged until
    // saving.
    ui->MemoLista->SetLines(SortDictionaryLines(ui->MemoLista->Lines()));
    Changed = true;
}
