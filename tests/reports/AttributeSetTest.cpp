// Attribute sets: the set file as written text, and the set editor driven through its commands.
#include "ReportFixture.h"

#include "core/Porownania.h"
#include "platform/IniFile.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "support/ModalScript.h"
#include "support/ScriptedPrompt.h"
#include "widgets/SharedDialogs.h"
#include "widgets/UFormularzEdycjaPolaRaportu.h"
#include "widgets/UPytanie.h"
#include "widgets/UTekst.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {
// A file that cannot be opened reads as an empty text, so a missing file and an empty one compare
// equal here.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Takes bytes and not a QString, so a test decides the encoding and the line ends itself.
// WriteOnly empties an existing file first, and the file is closed on return, before the editor
// reads it.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// The tests check results on two sides: Editor's rows in memory, and MON.set on disk, read through
// IniFile, as plain text or through TAttributeSetFile("MON"). A change made in the editor is
// expected on disk only after a save.
class AttributeSetTest : public ReportFormsTest {
protected:

    // Joined without a separator, so gDataSettingsFolder has to end in one.
    QString SetFile() const { return gDataSettingsFolder + QStringLiteral("MON.set"); }
    // Kept in the module's own order, because the default set is expected to list its rows in that
    // order.
    QStringList AllCaptions() const
    {
        QStringList captions;
        for (int k = 0; k < Module->AttrCount(); ++k)
            captions << Module->GetAttr(k)->DisplayName();
        return captions;
    }
    // Read from the editor's rows and not from the file, so changes not yet saved are included.
    QStringList SetCaptions() const
    {
        QStringList captions;
        for (const TAttributeSetEntry &entry : Editor->SetRows())
            captions << entry.Name;
        return captions;
    }
    // findChild gives null for a name no widget has, and Choose uses the result unchecked.
    // "ListViewPola" lists the rows of the set, "ListViewPolaAll" the attributes still available.
    QTreeWidget *List(const char *name) const { return Editor->findChild<QTreeWidget *>(QLatin1String(name)); }
    QComboBox *Sets() const { return Editor->findChild<QComboBox *>(QStringLiteral("AdvComboBoxSchemat")); }
    void Choose(const char *list, int row) const
    {
        QTreeWidget *view = List(list);
        view->setCurrentItem(view->topLevelItem(row));
    }
    // setCurrentIndex does not emit activated, the signal of a user's own choice, so the handler
    // is called by hand. findText gives -1 for a name not offered, which would leave the combo
    // with no set chosen.
    void ChooseSet(const QString &name) const
    {
        Sets()->setCurrentIndex(Sets()->findText(name));
        Editor->AdvComboBoxSchematChange();
    }
    // The next "Nowy ..." is answered with the name.
    void AddSet(const QString &name)
    {
        // The script has to exist before the click: the name dialog is modal, so
        // ButtonZapiszJakoClick returns only once the dialog is closed, and the script is what
        // fills it in and accepts it.
        ModalScript script([name](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"))->setText(name);
            dialog->findChild<QAbstractButton *>(QStringLiteral("ButtonAkceptuj"))->click();
        });
        Editor->ButtonZapiszJakoClick();
    }
};

TEST_F(AttributeSetTest, WithoutAFileTheDefaultSetHoldsEveryAttribute)
{
    Editor->LoadSetList(0, Module, QString());
    EXPECT_EQ(Editor->OfferedSets(), QStringList{QStringLiteral("*")});
    EXPECT_EQ(SetCaptions(), AllCaptions());
    EXPECT_TRUE(Editor->AvailableCaptions().isEmpty());

    Editor->ButtonZapiszClick();
    const IniFile ini(SetFile());
    // The default of -1 tells a missing Count from a written 0.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("*"), QStringLiteral("Count"), -1), Module->AttrCount());
    // Keys count from 1 and attributes from 0, so Code_2 belongs to GetAttr(1).
    EXPECT_EQ(ini.ReadString(QStringLiteral("*"), QStringLiteral("Code_2")), QString::number(Module->GetAttr(1)->ID));
    const QString text = ReadText(SetFile());
    // Compared as text because IniFile would not show the order of the keys or the line ends:
    // Count comes first, then Name, Width and Code of each row.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[*]\nCount=%1\nName_1=%2\nWidth_1=%3\nCode_1=%4\n")
                                    .arg(Module->AttrCount())
                                    .arg(Module->GetAttr(0)->DisplayName())
                                    .arg(Module->GetAttr(0)->Width)
                                    .arg(Module->GetAttr(0)->ID)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[Dataset]\nCount=1\nSet_1=*\n"))) << text.toStdString();
}

TEST_F(AttributeSetTest, UnlistedDefaultSetIsOfferedAndWrittenFirst)
{
    // "*" is missing from the listing, and B is listed without a section. Saving has to put "*"
    // first and move the others down: A from Set_1 to Set_2, B from Set_2 to Set_3, Count from 2
    // to 3.
    WriteBytes(SetFile(), "[Dataset]\nCount=2\nSet_1=A\nSet_2=B\n[A]\nCount=1\nName_1=Kraj pochodzenia\nWidth_1=80\nCode_1=1001\n");
    Editor->LoadSetList(0, Module, QStringLiteral("A"));
    EXPECT_EQ(Editor->OfferedSets(), (QStringList{"*", "A", "B"}));
    EXPECT_EQ(Sets()->currentText(), QStringLiteral("A"));
    EXPECT_EQ(SetCaptions(), QStringList{QStringLiteral("Kraj pochodzenia")});
    // The row with code 1001 has a name of its own, "Kraj pochodzenia", yet "Kraj" must not be
    // offered a second time. A match by name would miss that.
    EXPECT_FALSE(Editor->AvailableCaptions().contains(QStringLiteral("Kraj")));
    Editor->ButtonZapiszClick();
    const IniFile ini(SetFile());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Dataset"), QStringLiteral("Count"), 0), 3);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dataset"), QStringLiteral("Set_1")), QStringLiteral("*"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Dataset"), QStringLiteral("Set_3")), QStringLiteral("B"));
}

TEST_F(AttributeSetTest, ShrinkingLeavesOldKeysThatReadersIgnore)
{
    Editor->LoadSetList(0, Module, QString());
    AddSet(QStringLiteral("Pięć"));
    for (int n = 0; n < 5; ++n) {
        // Row 0 each time: an attribute that was added leaves the available list, and the next one
        // moves up into its place.
        Choose("ListViewPolaAll", 0);
        Editor->SpeedButton3Click();
    }
    Editor->ButtonZapiszClick();
    for (int n = 0; n < 2; ++n) {
        // Row 3 works both times: of five rows (0 to 4) it is the fourth, and of the four then
        // left it is the last. Three rows remain.
        Choose("ListViewPola", 3);
        Editor->Powrot();
    }
    Editor->ButtonZapiszClick();
    const IniFile ini(SetFile());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Pięć"), QStringLiteral("Count"), 0), 3);
    // The second save lowers Count to 3 but leaves the keys of rows 4 and 5 in the section. Count
    // alone bounds what is read, so Entries and LoadSetList below both give three rows.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Pięć"), QStringLiteral("Code_5")));
    EXPECT_EQ(TAttributeSetFile(QStringLiteral("MON"))
                  .Entries(QStringLiteral("Pięć"), QString(), QString(), QString())
                  .size(),
              3u);
    Editor->LoadSetList(0, Module, QStringLiteral("Pięć"));
    EXPECT_EQ(Editor->SetRows().size(), 3u);
}

TEST_F(AttributeSetTest, RefusedNames)
{
    Editor->LoadSetList(0, Module, QString());
    AddSet(QStringLiteral("Podgląd"));
    ScriptedPrompt prompt;
    struct Case {
        QString Name;
        QString Message;
    };
    // Names are compared without regard to case, for existing sets and for "Dataset", the section
    // that holds the listing. A set's name is also its section's header, which a square bracket
    // would break.
    const Case cases[] = {
        {QStringLiteral("podgląd"), QStringLiteral("Zestaw o takiej nazwie już istnieje!")},
        {QStringLiteral("*"), QStringLiteral("Zestaw o takiej nazwie już istnieje!")},
        {QString(), QStringLiteral("Niedozwolona nazwa zestawu.")},
        {QStringLiteral("   "), QStringLiteral("Niedozwolona nazwa zestawu.")},
        {QStringLiteral("dataSET"), QStringLiteral("Niedozwolona nazwa zestawu.")},
        {QStringLiteral("a[b"), QStringLiteral("Niedozwolona nazwa zestawu.")},
        {QStringLiteral("a]b"), QStringLiteral("Niedozwolona nazwa zestawu.")},
    };
    // Taken after "Podgląd" was added, so the comparison below shows that refused names left the
    // file as it was.
    const QString before = ReadText(SetFile());
    for (const Case &c : cases) {
        // Cleared for each case, so that texts() holds the message of this name alone.
        prompt.clear();
        AddSet(c.Name);
        EXPECT_EQ(prompt.texts(), QStringList{c.Message}) << c.Name.toStdString();
    }
    EXPECT_FALSE(TAttributeSetFile::IsAllowedName(QStringLiteral("a\nb")));
    EXPECT_EQ(ReadText(SetFile()), before);
    EXPECT_EQ(Editor->OfferedSets(), (QStringList{"*", "Podgląd"}));
}

TEST_F(AttributeSetTest, EnsureSetAddsOnceAndLast)
{
    WriteBytes(SetFile(), "[Dataset]\nCount=1\nSet_1=A\n[A]\nCount=0\n");
    // Set by hand because this test does not call LoadSetList, which is given the module in the
    // other tests.
    Editor->Module = Module;
    Editor->EnsureSet(QStringLiteral("Podgląd"));
    // The second call must not list the set again, and the call for "A" must neither move nor
    // repeat a set that was there before.
    Editor->EnsureSet(QStringLiteral("Podgląd"));
    Editor->EnsureSet(QStringLiteral("A"));
    const TAttributeSetFile file(QStringLiteral("MON"));
    EXPECT_EQ(file.ListedSets(), (QStringList{"A", "Podgląd"}));
    // Checked apart from the entries: an empty result alone would not prove that a section was
    // written.
    EXPECT_TRUE(file.HasSection(QStringLiteral("Podgląd")));
    EXPECT_TRUE(file.Entries(QStringLiteral("Podgląd"), QString(), QString(), QString()).empty());
}

TEST_F(AttributeSetTest, Deleting)
{
    // Set_4 lies beyond Count=3, so it is not part of the listing: once B is deleted, only "*" and
    // "C" are expected.
    WriteBytes(SetFile(), "[Dataset]\nCount=3\nSet_1=*\nSet_2=B\nSet_3=C\nSet_4=Bez sekcji\n"
                          "[B]\nCount=1\nName_1=x\nWidth_1=50\nCode_1=1\n[C]\nCount=0\n");
    Editor->LoadSetList(0, Module, QStringLiteral("*"));
    ScriptedPrompt prompt;
    Editor->ButtonUsunClick();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Nie można usunąć schemtu domyślnego!")});

    ChooseSet(QStringLiteral("B"));
    {
        // The block ends this script before the next one is set up. ran() proves that the deletion
        // was asked about and did not just happen.
        ModalScript yes([](QDialog *dialog) { dialog->findChild<QAbstractButton *>(QStringLiteral("ButtonTak"))->click(); });
        Editor->ButtonUsunClick();
        ASSERT_TRUE(yes.ran());
    }
    TAttributeSetFile file(QStringLiteral("MON"));
    EXPECT_FALSE(file.HasSection(QStringLiteral("B")));
    EXPECT_EQ(file.ListedSets(), (QStringList{"*", "C"}));
    EXPECT_EQ(Editor->OfferedSets(), (QStringList{"*", "C"}));

    // a set listed without a section of its own goes from the listing
    file.WriteListing({QStringLiteral("*"), QStringLiteral("C"), QStringLiteral("Bez sekcji")});
    // Loaded again because the listing was changed behind the editor's back, through file.
    Editor->LoadSetList(0, Module, QStringLiteral("Bez sekcji"));
    ModalScript again([](QDialog *dialog) { dialog->findChild<QAbstractButton *>(QStringLiteral("ButtonTak"))->click(); });
    Editor->ButtonUsunClick();
    // The same file object as above, now expected to show what the editor wrote after it was made.
    EXPECT_EQ(file.ListedSets(), (QStringList{"*", "C"}));
}

TEST_F(AttributeSetTest, PuttingBackSortsAndMovesStopAtTheEnds)
{
    Editor->LoadSetList(0, Module, QString());
    const QStringList all = AllCaptions();
    // up on the first and down on the last change nothing
    Choose("ListViewPola", 0);
    Editor->SpeedButtonGoraClick();
    Choose("ListViewPola", int(all.size()) - 1);
    Editor->SpeedButtonDolClick();
    EXPECT_EQ(SetCaptions(), all);
    // Chosen again, since the last row is still the current one. Moving row 0 down swaps it with
    // row 1, so the module needs at least two attributes.
    Choose("ListViewPola", 0);
    Editor->SpeedButtonDolClick();
    QStringList swapped = all;
    swapped.swapItemsAt(0, 1);
    EXPECT_EQ(SetCaptions(), swapped);

    Editor->WszystkoZpowrotem();
    EXPECT_TRUE(Editor->SetRows().empty());
    QStringList sorted = all;
    // Sorted with CompareLocaleText, because QString's own operator < goes by character codes and
    // would put "Ł" after "Z".
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return CompareLocaleText(a, b) < 0; });
    EXPECT_EQ(Editor->AvailableCaptions(), sorted);
}

TEST_F(AttributeSetTest, EditingAColumnKeepsUnicode)
{
    // Code -1 stands for no attribute. Such a row must be shown, and must still be there after the
    // save, which is why two entries are expected below.
    WriteBytes(SetFile(), "[Dataset]\nCount=1\nSet_1=S\n[S]\nCount=2\nName_1=Bez kodu\nWidth_1=70\nCode_1=-1\n"
                          "Name_2=Kraj\nWidth_2=90\nCode_2=1001\n");
    Editor->LoadSetList(0, Module, QStringLiteral("S"));
    // the editor shows the entry without an attribute
    EXPECT_EQ(SetCaptions(), (QStringList{"Bez kodu", "Kraj"}));
    Choose("ListViewPola", 1);
    FormFormularzEdycjaPolaRaportu->setProperty("probe", 0);
    // Runs while the dialog is open and fills the form's fields directly, not through its widgets.
    // "国" does not exist in Windows-1250, so the name survives only if the file is saved in an
    // encoding that has it.
    ModalScript edit([](QDialog *) {
        FormFormularzEdycjaPolaRaportu->ColumnName = QStringLiteral("Państwo 国");
        FormFormularzEdycjaPolaRaportu->ColumnWidth = 120;
        FormFormularzEdycjaPolaRaportu->Result = 1;
        FormFormularzEdycjaPolaRaportu->accept();
    });
    Editor->SpeedButtonEdytujWpisClick();
    ASSERT_TRUE(edit.ran());
    Editor->ButtonZapiszClick();
    const auto entries = TAttributeSetFile(QStringLiteral("MON")).Entries(QStringLiteral("S"), QString(), QString(), QString());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].Name, QStringLiteral("Państwo 国"));
    EXPECT_EQ(entries[1].Width, QStringLiteral("120"));
    // Editing changes the name and the width. The code, which ties the row to its attribute, has
    // to stay.
    EXPECT_EQ(entries[1].Code, QStringLiteral("1001"));
}

TEST_F(AttributeSetTest, AWindows1250FileReadsBack)
{
    // B9 is "ą" and F1 is "ń" in Windows-1250. The literals are split before "d" because it is a
    // hex digit and would be taken into the escape. The listed name and the section header must
    // decode alike, or the set would not be found.
    WriteBytes(SetFile(), QByteArray("[Dataset]\r\nCount=1\r\nSet_1=Podgl\xB9" "d\r\n[Podgl\xB9" "d]\r\nCount=1\r\n"
                                     "Name_1=Pa\xF1stwo\r\nWidth_1=80\r\nCode_1=1001\r\n"));
    const TAttributeSetFile file(QStringLiteral("MON"));
    EXPECT_EQ(file.ListedSets(), QStringList{QStringLiteral("Podgląd")});
    EXPECT_TRUE(file.HasSection(QStringLiteral("Podgląd")));
    EXPECT_EQ(file.Entries(QStringLiteral("Podgląd"), QString(), QString(), QString()).at(0).Name, QStringLiteral("Państwo"));
}

TEST_F(AttributeSetTest, AnUnwritableFileIsToldAndTheRowsStay)
{
    // A folder of that name makes opening the file fail whatever the user's rights are.
    QDir().mkpath(SetFile()); // a folder where the file should be
    Editor->LoadSetList(0, Module, QString());
    const size_t rows = Editor->SetRows().size();
    ScriptedPrompt prompt;
    Editor->ButtonZapiszClick();
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Nie udało się zapisać zestawów atrybutów do pliku [") + SetFile() + QStringLiteral("].")});
    EXPECT_EQ(Editor->SetRows().size(), rows);
}

// A set changed and not saved is asked about before another set takes its place, picked in the
// combo or made by "Nowy ...": TAK saves it, NIE drops the change, Anuluj keeps it on show.
TEST_F(AttributeSetTest, AnotherSetAsksAboutAChangedSetFirst)
{
    // Each case starts from B with its two rows and puts "Nazwa" back, so one row is left on show.
    // B then has 2 rows on disk if the change was not saved and 1 if it was.
    const QByteArray stored = "[Dataset]\nCount=3\nSet_1=*\nSet_2=A\nSet_3=B\n"
                              "[A]\nCount=1\nName_1=Kraj pochodzenia\nWidth_1=80\nCode_1=1001\n"
                              "[B]\nCount=2\nName_1=Nazwa\nWidth_1=200\nCode_1=1\nName_2=Kraj\nWidth_2=90\nCode_2=1001\n";
    struct Case
    {
        const char *what;
        bool byNew;
        Prompt::Button answer;
        QString shownAfter;
        QStringList captionsAfter;
        int savedRowsOfB;
    };
    const std::vector<Case> cases = {
        {"picked, Anuluj", false, Prompt::Cancel, "B", {"Kraj"}, 2},
        {"picked, NIE", false, Prompt::No, "A", {"Kraj pochodzenia"}, 2},
        {"picked, TAK", false, Prompt::Yes, "A", {"Kraj pochodzenia"}, 1},
        {"Nowy, Anuluj", true, Prompt::Cancel, "B", {"Kraj"}, 2},
        {"Nowy, NIE", true, Prompt::No, "C", {}, 2},
        {"Nowy, TAK", true, Prompt::Yes, "C", {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, since a TAK before it has saved B with one row and "Nowy"
        // may have added C.
        WriteBytes(SetFile(), stored);
        Editor->LoadSetList(0, Module, QStringLiteral("B"));
        Choose("ListViewPola", 0);
        Editor->Powrot();
        ASSERT_EQ(SetCaptions(), QStringList{QStringLiteral("Kraj")});
        ScriptedPrompt prompt;
        // Queued beforehand, because the question comes up inside the key press or the click that
        // follows.
        prompt.answer(c.answer);
        if (c.byNew) {
            AddSet(QStringLiteral("C"));
        } else {
            // "A" is just above "B": a user's Up in the closed combo
            Sets()->setFocus();
            // A real key press goes through the combo's own signals, unlike ChooseSet. The combo
            // has already moved to "A" when the question is asked, so Anuluj has to bring it back
            // to "B".
            QTest::keyClick(Sets(), Qt::Key_Up);
        }
        EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Zestaw atrybutów został zmieniony! Czy zapisać zmiany?")});
        EXPECT_EQ(Sets()->currentText(), c.shownAfter);
        EXPECT_EQ(SetCaptions(), c.captionsAfter);
        EXPECT_EQ(TAttributeSetFile(QStringLiteral("MON")).Entries(QStringLiteral("B"), QString(), QString(), QString()).size(),
                  size_t(c.savedRowsOfB));
        // Anuluj kept the change: closing asks about it still, and nothing else does
        if (c.answer == Prompt::Cancel)
            prompt.answer(Prompt::No);
        Editor->reject();
        // After Anuluj the change is still pending, so closing asks a second time. After TAK or
        // NIE nothing is pending, and the new empty set C does not count as a change either.
        EXPECT_EQ(prompt.texts().size(), c.answer == Prompt::Cancel ? 2 : 1);
        EXPECT_EQ(prompt.unanswered(), 0);
    }
}
