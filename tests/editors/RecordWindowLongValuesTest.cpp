// Values longer than their fields can show (a hand-edited or foreign catalogue, a CSV import): the
// field shows the beginning, marked as cut, read-only, and a save leaves the value exactly as it
// was stored; the whole value opens in a window of its own, where it is read and changed.
#include "RecordWindowFixture.h"

#include "core/ShownText.h"
#include "widgets/ElidedTexts.h"
#include "widgets/UCalaWartosc.h"
#include "support/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// Words with Polish letters, `size` characters with a blank at both ends.
QString LongText(qsizetype size)
{
    static const QStringList words{QStringLiteral("zażółć"), QStringLiteral("gęślą"), QStringLiteral("jaźń"),
                                   QStringLiteral("moneta"), QStringLiteral("srebrna")};
    QString text = QStringLiteral(" ");
    for (int k = 0; text.size() < size; ++k)
        text += words[k % words.size()] + QLatin1Char(' ');
    text.truncate(size - 1);
    return text + QLatin1Char(' ');
}

// Lines of words ended by a bare line feed, as a foreign file holds them.
QString LongLines(qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += QStringLiteral("linia opisu zażółć\n");
    return text;
}

QWidget *FieldOf(QWidget *editor)
{
    return TFormDMonety::TextFieldOf(editor);
}

bool IsReadOnly(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->isReadOnly();
    return qobject_cast<const QPlainTextEdit *>(field)->isReadOnly();
}

QString ShownIn(const QWidget *field)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->text();
    return qobject_cast<const QPlainTextEdit *>(field)->toPlainText();
}

// The window with the whole value, answered by the action once it is open.
TWholeTextEdit *WholeEditorOf(QDialog *window)
{
    return window->findChild<TWholeTextEdit *>(QStringLiteral("MemoWartosc"));
}

void Press(QDialog *window, const char *button)
{
    QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace

class LongValueTest : public RecordWindowTest
{
protected:
    // The window open on a new object of "MIX" with that name; the name's field.
    QLineEdit *OpenOnName(const QString &name)
    {
        Object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, name}});
        Open(Object);
        return Find<QLineEdit>(Attr(FixedAttr::Nazwa));
    }

    TObiektSK *Object = nullptr;
};

TEST_F(LongValueTest, LongValuesShowTheirBeginningAndAreSavedAsTheyStand)
{
    const QString name = LongText(5000);
    const QString country = LongText(3000);
    const QString year = QStringLiteral("12 ") + LongText(2000);
    const QString notes = LongLines(30000);
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, name},
                                                          {Mix::Kraj, country},
                                                          {Mix::Rok, year},
                                                          {Mix::Notatki, notes},
                                                          {Mix::Metal, QStringLiteral("Ag")}});
    Open(object);
    const struct {
        int id;
        const QString &value;
        qsizetype limit;
    } fields[] = {
        {FixedAttr::Nazwa, name, kShownLineLimit},
        {Mix::Kraj, country, kShownLineLimit},
        {Mix::Rok, year, kShownLineLimit},
        {Mix::Notatki, notes, kShownTextLimit},
    };
    for (const auto &field : fields) {
        SCOPED_TRACE(field.id);
        QWidget *text = FieldOf(Find(Attr(field.id)));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(IsReadOnly(text));
        const QString shown = ShownIn(text);
        EXPECT_EQ(shown.size(), field.limit);
        EXPECT_TRUE(shown.endsWith(QChar(kShownTextCutMark)));
        EXPECT_TRUE(field.value.startsWith(shown.chopped(1)));
        EXPECT_FALSE(text->toolTip().isEmpty());
        // the value itself, neither trimmed nor read as a number
        EXPECT_TRUE(Value(field.id) == field.value);
        EXPECT_TRUE(Value(field.id, true) == field.value);
    }
    EXPECT_FALSE(Form->IsChanged());
    const QString title = Find<QLabel>(QStringLiteral("PanelTytul"))->text();
    EXPECT_LE(title.size(), kShownLineLimit);
    EXPECT_TRUE(name.startsWith(title.chopped(1)));
    // the heading ends in a mark where the window cuts it, never in half a letter
    auto *heading = Find<TElidedLabel>(QStringLiteral("PanelTytul"));
    EXPECT_TRUE(heading->isElided());
    EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->shownText()), heading->contentsRect().width());

    // another field changed and saved: no question about the long number, every long value whole
    auto *metal = Find<QLineEdit>(Attr(Mix::Metal));
    metal->setFocus();
    metal->selectAll();
    QTest::keyClicks(metal, QStringLiteral("Au"));
    ASSERT_TRUE(Form->IsChanged());
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_TRUE(Prompts->shown().isEmpty());
    EXPECT_EQ(object->GetRawValue(Mix::Metal), "Au");
    for (const auto &field : fields) {
        SCOPED_TRACE(field.id);
        EXPECT_TRUE(object->GetRawValue(field.id) == field.value);
    }
}

// Up to a line (a box of lines for a memo) a value is an ordinary one: shown whole, editable,
// trimmed as every value is.
TEST_F(LongValueTest, ALongDocumentNameIsShownCutAndKeptWhole)
{
    const QString name = LongText(2 * 1024 * 1024);
    Object = AddObject(QStringLiteral("MIX"));
    Object->Documents.push_back({QStringLiteral("/dane/umowa.pdf"), name, QString()});
    Open(Object);

    // the list holds the whole name and lays out only a line of it
    auto *documents = Find<QTreeWidget>(QStringLiteral("ListViewPlikiDodatkowe"));
    ASSERT_EQ(documents->topLevelItemCount(), 1);
    EXPECT_TRUE(documents->topLevelItem(0)->text(0) == name);
    const QModelIndex index = documents->model()->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(documents);
    const int lineWidth = documents->fontMetrics().horizontalAdvance(ShownText(name));
    EXPECT_LE(documents->itemDelegateForIndex(index)->sizeHint(option, index).width(), lineWidth + 50);

    // "Edytuj": the name's beginning, read-only, told; the print switch changed and saved
    documents->setCurrentItem(documents->topLevelItem(0));
    QString shown;
    QString tip;
    bool readOnly = false;
    {
        ModalScript script([&](QDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"));
            shown = field->text();
            tip = field->toolTip();
            readOnly = field->isReadOnly();
            dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxWydruk"))->setChecked(true);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonZapisz")), Qt::LeftButton);
        });
        Form->EdycjaPliku();
    }
    EXPECT_TRUE(shown == ShownText(name));
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(tip, QStringLiteral("Pole pokazuje początek nazwy, która ma 2 097 152 znaki. Nazwa zostanie zachowana bez zmian."));
    ASSERT_TRUE(Form->ZapiszDane());
    ASSERT_EQ(Object->Documents.size(), 1u);
    EXPECT_TRUE(Object->Documents[0].Name == name) << "the name is not kept byte for byte";
    EXPECT_EQ(Object->Documents[0].PrintFlag, QStringLiteral("1"));

    // the next document edited has a name of its own again, and a field to change it in
    Object->Documents.push_back({QStringLiteral("/dane/opis.pdf"), QStringLiteral("Opis"), QString()});
    Form->hide();
    Open(Object);
    documents->setCurrentItem(documents->topLevelItem(1));
    {
        ModalScript script([&](QDialog *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"));
            readOnly = field->isReadOnly();
            tip = field->toolTip();
            field->setText(QStringLiteral("Opis 2"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonZapisz")), Qt::LeftButton);
        });
        Form->EdycjaPliku();
    }
    EXPECT_FALSE(readOnly);
    EXPECT_TRUE(tip.isEmpty());
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(Object->Documents[1].Name, QStringLiteral("Opis 2"));
    EXPECT_TRUE(Object->Documents[0].Name == name);
}

TEST_F(LongValueTest, AValueIsCutOnlyBeyondWhatItsFieldShows)
{
    const struct {
        int id;
        qsizetype size;
        bool cut;
    } cases[] = {
        {FixedAttr::Nazwa, kShownLineLimit, false},
        {FixedAttr::Nazwa, kShownLineLimit + 1, true},
        {Mix::Notatki, kShownTextLimit, false},
        {Mix::Notatki, kShownTextLimit + 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.size);
        const QString value = QStringLiteral("a").repeated(c.size - 1) + QLatin1Char(' ');
        TObiektSK *object = AddObject(QStringLiteral("MIX"), {{c.id, value}});
        Open(object);
        QWidget *field = FieldOf(Find(Attr(c.id)));
        EXPECT_EQ(IsReadOnly(field), c.cut);
        EXPECT_EQ(ShownIn(field).endsWith(QChar(kShownTextCutMark)), c.cut);
        EXPECT_EQ(Value(c.id), c.cut ? value : value.trimmed());
        Form->hide();
    }
}

TEST_F(LongValueTest, TheWholeValueOpensFromTheFieldAndItsChangeIsSaved)
{
    const QString name = LongText(5000);
    QLineEdit *edit = OpenOnName(name);

    // F2, typing, Backspace and a double click each open it
    const struct {
        const char *how;
        std::function<void()> act;
    } ways[] = {
        {"F2", [edit] { QTest::keyClick(edit, Qt::Key_F2); }},
        {"a letter", [edit] { QTest::keyClick(edit, Qt::Key_A); }},
        {"Backspace", [edit] { QTest::keyClick(edit, Qt::Key_Backspace); }},
        {"double click", [edit] { QTest::mouseDClick(edit, Qt::LeftButton); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        QString title;
        QString whole;
        QString length;
        ModalScript look([&](QDialog *window) {
            title = window->windowTitle();
            whole = WholeEditorOf(window)->Value(QStringLiteral("\n"));
            length = window->findChild<QLabel *>(QStringLiteral("LabelDlugosc"))->text();
            Press(window, "ButtonAnuluj");
        });
        edit->setFocus();
        way.act();
        ASSERT_TRUE(look.ran());
        EXPECT_EQ(title, "Nazwa – cała wartość");
        EXPECT_TRUE(whole == name);
        EXPECT_EQ(length, "Wartość ma 5 000 znaków.");
        EXPECT_FALSE(Form->IsChanged());
    }

    // a word added at the end, Enter (in a one-line value it is OK): still too long for the line,
    // the whole new value kept
    ModalScript append([](QDialog *window) {
        TWholeTextEdit *editor = WholeEditorOf(window);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral("koniec"));
        QTest::keyClick(editor, Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_F2);
    ASSERT_TRUE(append.ran());
    EXPECT_TRUE(Form->IsChanged());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(Value(FixedAttr::Nazwa) == name + QStringLiteral("koniec"));

    // all of it replaced by a short name: the field is an ordinary one again
    ModalScript replace([](QDialog *window) {
        TWholeTextEdit *editor = WholeEditorOf(window);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Dukat"));
        Press(window, "ButtonOK");
    });
    QTest::keyClick(edit, Qt::Key_F2);
    ASSERT_TRUE(replace.ran());
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "Dukat");
    EXPECT_TRUE(edit->toolTip().isEmpty());
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Dukat");
    EXPECT_EQ(Find<QLabel>(QStringLiteral("PanelTytul"))->text(), "Dukat");
}

// A memo's whole value opens by a double click in it; Enter breaks a line there, and the value
// keeps the memo's line ends.
TEST_F(LongValueTest, AMemoOpensWholeAndKeepsItsLineEnds)
{
    const QString notes = QStringLiteral("linia opisu zażółć\r\n").repeated(2000);
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{Mix::Notatki, notes}});
    Open(object);
    ModalScript edit([](QDialog *window) {
        TWholeTextEdit *editor = WholeEditorOf(window);
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, QStringLiteral("Nowa"));
        QTest::keyClick(editor, Qt::Key_Return);
        Press(window, "ButtonOK");
    });
    QTest::mouseDClick(Find<QPlainTextEdit>(Attr(Mix::Notatki))->viewport(), Qt::LeftButton);
    ASSERT_TRUE(edit.ran());
    const QString expected = QStringLiteral("Nowa\r\n") + notes;
    EXPECT_TRUE(Value(Mix::Notatki) == expected);
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_TRUE(object->GetRawValue(Mix::Notatki) == expected);
}

// Closing the window with changes asks whether to keep them; Escape on the question stays.
TEST_F(LongValueTest, ClosingTheWholeValueWithChangesAsks)
{
    const QString name = LongText(3000);
    QLineEdit *edit = OpenOnName(name);
    const struct {
        Prompt::Button answer;
        bool kept;
    } cases[] = {{Prompt::No, false}, {Prompt::Yes, true}};
    QString expected = name;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kept);
        Prompts->clear();
        Prompts->answer(Prompt::Cancel).answer(c.answer);
        bool stayed = false;
        ModalScript change([&](QDialog *window) {
            TWholeTextEdit *editor = WholeEditorOf(window);
            editor->moveCursor(QTextCursor::Start);
            QTest::keyClicks(editor, QStringLiteral("X"));
            QTest::keyClick(editor, Qt::Key_Escape);
            stayed = window->isVisible();
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        QTest::keyClick(edit, Qt::Key_F2);
        ASSERT_TRUE(change.ran());
        EXPECT_TRUE(stayed);
        EXPECT_EQ(Prompts->texts(), QStringList(2, QStringLiteral("Wartość została zmieniona. Czy zachować zmiany?")));
        if (c.kept)
            expected.prepend(QLatin1Char('X'));
        EXPECT_TRUE(Value(FixedAttr::Nazwa) == expected);
        EXPECT_EQ(Form->IsChanged(), c.kept);
    }
}

// A long value in a field that is not the user's to change is shown whole, but not changed.
TEST_F(LongValueTest, AReadOnlyFieldShowsItsLongValueOnly)
{
    gAllowEditDatWpr = false;
    const QString date = LongText(2000);
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::DataWprowadzenia, date}});
    Open(object);
    auto *edit = Find<QLineEdit>(Attr(FixedAttr::DataWprowadzenia));
    bool editable = true;
    QString close;
    ModalScript look([&](QDialog *window) {
        editable = !WholeEditorOf(window)->isReadOnly();
        EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("ButtonOK"))->isVisible());
        close = window->findChild<QPushButton *>(QStringLiteral("ButtonAnuluj"))->text();
        Press(window, "ButtonAnuluj");
    });
    QTest::keyClick(edit, Qt::Key_F2);
    ASSERT_TRUE(look.ran());
    EXPECT_FALSE(editable);
    EXPECT_EQ(close, "Zamknij");
    // shown again with a short value: read-only as it was built
    TObiektSK *other = AddObject(QStringLiteral("MIX"), {{FixedAttr::DataWprowadzenia, QStringLiteral("01-02-2020")}});
    Form->hide();
    Open(other);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "01-02-2020");
}

// The list of a lookup field offers a long value of another object by its beginning; chosen, the
// whole value is the field's.
TEST_F(LongValueTest, ALookupListOffersALongValueWhole)
{
    const QString country = LongText(4000);
    AddObject(QStringLiteral("MIX"), {{Mix::Kraj, country}});
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{Mix::Kraj, QStringLiteral("Polska")}});
    Open(object);
    auto *combo = Find<QComboBox>(Attr(Mix::Kraj));
    Form->LadujPola(combo);
    const int index = combo->findText(ShownText(country));
    ASSERT_GE(index, 0);
    EXPECT_EQ(combo->currentText(), "Polska");
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_TRUE(Value(Mix::Kraj) == country);
    // the list filled again keeps the chosen value whole
    Form->LadujPola(combo);
    EXPECT_TRUE(Value(Mix::Kraj) == country);
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_TRUE(object->GetRawValue(Mix::Kraj) == country);
}

// ---------------------------------------------------------------------------------------------
// The editor of the whole value

class WholeTextEditTest : public ::testing::Test
{
protected:
    static QString Paragraph(qsizetype size) { return LongText(size).trimmed(); }

    // Puts the cursor at a position and sends a key.
    void KeyAt(int position, Qt::Key key)
    {
        QTextCursor cursor = Editor.textCursor();
        cursor.setPosition(position);
        Editor.setTextCursor(cursor);
        QTest::keyClick(&Editor, key);
    }

    // The first block that continues a paragraph.
    QTextBlock FirstPiece() const
    {
        for (QTextBlock block = Editor.document()->begin(); block.isValid(); block = block.next())
            if (TWholeTextEdit::ContinuesParagraph(block))
                return block;
        return QTextBlock();
    }

    TWholeTextEdit Editor;
};

TEST_F(WholeTextEditTest, LongParagraphsAreHeldInPiecesAndReadBackWhole)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(6000); // no blank, surrogate pairs
    const QString text = Paragraph(20000) + QStringLiteral("\r\nkrótka\r\n\r\n") + emoji + QStringLiteral("\r\n");
    Editor.SetValue(text);
    EXPECT_FALSE(Editor.document()->isModified());
    int pieces = 0;
    for (QTextBlock block = Editor.document()->begin(); block.isValid(); block = block.next()) {
        EXPECT_LE(block.length() - 1, TWholeTextEdit::kPieceLength);
        EXPECT_FALSE(block.text().endsWith(QChar(0xD83D))) << "a surrogate pair cut at " << block.position();
        pieces += TWholeTextEdit::ContinuesParagraph(block);
    }
    EXPECT_GE(pieces, 4 + 2);
    EXPECT_TRUE(Editor.Value(QStringLiteral("\r\n")) == text);
    EXPECT_TRUE(Editor.Value(QStringLiteral("\n")) == QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(WholeTextEditTest, EditsWhereTwoPiecesMeetAreEditsOfTheText)
{
    const QString text = Paragraph(9000);
    Editor.SetValue(text);
    const int boundary = FirstPiece().position(); // the piece's first character
    ASSERT_GT(boundary, 0);
    const int at = boundary - 1; // where that character stands in the text

    const struct {
        const char *what;
        int position;
        Qt::Key key;
        QString expected;
    } cases[] = {
        {"Backspace at a piece's start", boundary, Qt::Key_Backspace, QString(text).remove(at - 1, 1)},
        {"Delete at a piece's end", boundary - 1, Qt::Key_Delete, QString(text).remove(at, 1)},
        {"Enter at a piece's start", boundary, Qt::Key_Return, QString(text).insert(at, QLatin1Char('\n'))},
        {"Enter within a piece", boundary + 10, Qt::Key_Return, QString(text).insert(at + 10, QLatin1Char('\n'))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Editor.SetValue(text);
        KeyAt(c.position, c.key);
        EXPECT_TRUE(Editor.Value(QStringLiteral("\n")) == c.expected);
        EXPECT_TRUE(Editor.document()->isModified());
        Editor.undo();
        EXPECT_TRUE(Editor.Value(QStringLiteral("\n")) == text);
    }
}

TEST_F(WholeTextEditTest, PastedAndCopiedTextKeepsItsLines)
{
    const QString text = Paragraph(9000);
    Editor.SetValue(text);
    const int boundary = FirstPiece().position();
    const int at = boundary - 1;

    // copied across two pieces: one line, as the text has it
    QTextCursor cursor = Editor.textCursor();
    cursor.setPosition(boundary - 5);
    cursor.setPosition(boundary + 5, QTextCursor::KeepAnchor);
    Editor.setTextCursor(cursor);
    Editor.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text.mid(at - 4, 9));

    // pasted into a piece: a line end and a long line of its own
    const QString pasted = QStringLiteral("a\r\n") + Paragraph(5000);
    auto *data = new QMimeData;
    data->setText(pasted);
    QApplication::clipboard()->setMimeData(data);
    cursor.setPosition(boundary + 3);
    Editor.setTextCursor(cursor);
    Editor.paste();
    const QString expected = QString(text).insert(at + 3, QStringLiteral("a\n") + Paragraph(5000));
    EXPECT_TRUE(Editor.Value(QStringLiteral("\n")) == expected);
    for (QTextBlock block = Editor.document()->begin(); block.isValid(); block = block.next())
        EXPECT_LE(block.length() - 1, 2 * TWholeTextEdit::kPieceLength);
}
