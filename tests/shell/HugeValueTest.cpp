// A catalogue whose objects hold megabytes in one value (a hand-edited or foreign file): the main
// window shows the beginning of such a value, marked as cut, in its list, tiles, tooltips and
// details panel, and the value itself loads, saves and reads back whole, also after the record
// window saved a change of another field.
#include "ObjectListFixture.h"

#include "core/CoreStartup.h"
#include "core/ShownText.h"
#include "shell/SzczegolyPanel.h"
#include "support/ModalScript.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

constexpr int kHugeName = 100001;
constexpr int kHugeDescription = 100002;

// A shown text that is the beginning of the value, cut and marked.
void ExpectCutBeginning(const QString &shown, const QString &value, qsizetype limit)
{
    EXPECT_LE(shown.size(), limit);
    EXPECT_TRUE(shown.endsWith(QChar(kShownTextCutMark))) << shown.right(20).toStdString();
    EXPECT_TRUE(value.startsWith(shown.chopped(1).left(200)));
}

QString ToolTipOfTile(int row)
{
    QListView *tiles = ObjectListTest::tiles();
    QToolTip::hideText();
    const QPoint at = tiles->visualRect(ObjectListTest::model()->index(row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, tiles->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tiles->viewport(), &help);
    QTextDocument shown;
    shown.setHtml(QToolTip::isVisible() ? QToolTip::text() : QString());
    return shown.toPlainText();
}

} // namespace

class HugeValueTest : public ObjectListTest
{
protected:
    void startWithHugeValues()
    {
        startWithCatalogue();
        QDir().mkpath(program() + QStringLiteral("/Reports"));
        for (const char *name : {"detail.html", "empty.html"})
            QFile::copy(QStringLiteral(TROVANTA_SOURCE_DIR "/data/Reports/") + QLatin1String(name),
                        program() + QStringLiteral("/Reports/") + QLatin1String(name));
        gCatalogue->Objects->FindByID(kHugeName)->SetValue(FixedAttr::Nazwa, Name, true, 0);
        gCatalogue->Objects->FindByID(kHugeDescription)->SetValue(FixedAttr::Opis, Description, true, 0);
        FormSlownikDrzew->Zapisz1Click();
        restart();
        showModule(QStringLiteral("KOL"));
        FormSlownikDrzew->Timer1Timer();
        QApplication::processEvents();
    }

    // The program started again over what it saved, in a new process as it were.
    void restart()
    {
        stop();
        ResetCoreGlobals();
        start();
        FormSlownikDrzew->FormActivate();
        ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
    }

    QByteArray catalogueBytes() const
    {
        return ReadTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"));
    }

    int rowOf(int id) const { return model()->RowOfId(id); }

    void select(int id)
    {
        list()->setCurrentIndex(model()->index(rowOf(id), 1));
        QApplication::processEvents();
    }

    const QString Name = QStringLiteral("Zegarek <kieszonkowy> & dziadka ").repeated(330000);
    const QString Description = QStringLiteral("linia  opisu z <b>\n").repeated(560000);
};

TEST_F(HugeValueTest, ValuesLoadAndSaveWholeWhateverTheWindowShows)
{
    startWithHugeValues();
    ASSERT_GE(Name.size(), 10 * 1024 * 1024);
    ASSERT_GE(Description.size(), 10 * 1024 * 1024);
    EXPECT_EQ(gCatalogue->Objects->FindByID(kHugeName)->GetRawValue(FixedAttr::Nazwa), Name);
    EXPECT_EQ(gCatalogue->Objects->FindByID(kHugeDescription)->GetRawValue(FixedAttr::Opis), Description);

    // shown, selected, saved again and read back by a new start
    select(kHugeName);
    select(kHugeDescription);
    const QByteArray saved = catalogueBytes();
    FormSlownikDrzew->Zapisz1Click();
    EXPECT_TRUE(catalogueBytes() == saved);
    restart();
    EXPECT_EQ(gCatalogue->Objects->FindByID(kHugeName)->GetRawValue(FixedAttr::Nazwa), Name);
    EXPECT_EQ(gCatalogue->Objects->FindByID(kHugeDescription)->GetRawValue(FixedAttr::Opis), Description);
}

TEST_F(HugeValueTest, ListDetailsAndTilesShowACutBeginning)
{
    startWithHugeValues();
    ExpectCutBeginning(cell(rowOf(kHugeName), FixedAttr::Nazwa), Name, kShownLineLimit);

    // the page of each: the name as its title, the description among its rows, both cut
    select(kHugeName);
    const QString namePage = FormSlownikDrzew->DetailsPanel()->toPlainText();
    EXPECT_LT(namePage.size(), kShownHeadingLimit + 2000);
    EXPECT_TRUE(namePage.contains(Name.left(kShownHeadingLimit - 1) + QChar(kShownTextCutMark)));
    select(kHugeDescription);
    const QString descriptionPage = FormSlownikDrzew->DetailsPanel()->toPlainText();
    EXPECT_LT(descriptionPage.size(), kShownTextLimit + 2000);
    EXPECT_TRUE(descriptionPage.contains(QChar(kShownTextCutMark)));
    // as text, its lines kept
    EXPECT_TRUE(descriptionPage.contains(QStringLiteral("opisu z <b>\nlinia")));

    QTest::mouseClick(button("SBLVKafelki"), Qt::LeftButton);
    ASSERT_TRUE(tiles()->isVisible());
    tiles()->viewport()->repaint();
    ExpectCutBeginning(ToolTipOfTile(rowOf(kHugeName)), Name, kShownLineLimit);
}

TEST_F(HugeValueTest, ARecordWindowSaveOfAnotherFieldKeepsTheHugeNameByteForByte)
{
    startWithHugeValues();
    select(kHugeName);
    QString shownName;
    bool nameReadOnly = false;
    ModalScript edit(
        [&](QDialog *window) {
            auto *name = window->findChild<QLineEdit *>(QStringLiteral("ATR_1"));
            shownName = name->text();
            nameReadOnly = name->isReadOnly();
            auto *country = window->findChild<QLineEdit *>(QStringLiteral("ATR_1001"));
            country->setFocus();
            country->selectAll();
            QTest::keyClicks(country, QStringLiteral("Szwecja"));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn7")), Qt::LeftButton);
        },
        60000);
    FormSlownikDrzew->BitBtnEdytujDaneOsobyClick();
    ASSERT_TRUE(edit.ran());
    ExpectCutBeginning(shownName, Name, kShownLineLimit);
    EXPECT_TRUE(nameReadOnly);
    const TObiektSK *object = gCatalogue->Objects->FindByID(kHugeName);
    EXPECT_EQ(object->GetRawValue(1001), "Szwecja");
    // the blank at its end too: a value the user did not touch is no value trimmed for a field
    EXPECT_TRUE(object->GetRawValue(FixedAttr::Nazwa) == Name);

    FormSlownikDrzew->Zapisz1Click();
    restart();
    object = gCatalogue->Objects->FindByID(kHugeName);
    EXPECT_EQ(object->GetRawValue(1001), "Szwecja");
    EXPECT_TRUE(object->GetRawValue(FixedAttr::Nazwa) == Name);
}

TEST_F(HugeValueTest, TheDetailsHeadingOfAHugeNameLeavesRoomForTheDetails)
{
    startWithHugeValues();
    select(kHugeName);
    // the page laid out at the panel's width of a new start: the heading a few lines of the name's
    // beginning
    std::unique_ptr<QTextDocument> page(FormSlownikDrzew->DetailsPanel()->document()->clone());
    page->setTextWidth(500);
    const QTextBlock heading = page->begin();
    ExpectCutBeginning(heading.text(), Name, kShownHeadingLimit);
    page->documentLayout()->blockBoundingRect(heading);
    ASSERT_NE(heading.layout(), nullptr);
    EXPECT_LE(heading.layout()->lineCount(), 8);
    // and the details under it
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Kraj:\nPolska")));
}

TEST_F(HugeValueTest, ADictionaryEntryOfMegabytesIsChosenWholeAndStoredWhole)
{
    startWithCatalogue();
    TOpisAtr *country = gCatalogue->FindAttr(QStringLiteral("KOL"), 1001);
    ASSERT_NE(country, nullptr);
    const QString entry = QStringLiteral("Królestwo Obojga Narodów ").repeated(84000);
    country->Dictionary = 1;
    country->DictionaryValue = {QStringLiteral("Polska"), entry, QStringLiteral("Niemcy")};
    select(100003);
    QString listed;
    bool chosenInField = false;
    ModalScript edit(
        [&](QDialog *window) {
            auto *field = window->findChild<QLineEdit *>(QStringLiteral("ATR_1001"));
            ASSERT_NE(field, nullptr);
            field->setFocus();
            ModalScript choose([&](QDialog *chooser) {
                auto *list = chooser->findChild<QListWidget *>(QStringLiteral("ListBox1"));
                ASSERT_EQ(list->count(), 3);
                listed = list->item(1)->text();
                // "Polska", the field's value, is chosen at first: the long one instead
                list->item(0)->setSelected(false);
                list->item(1)->setSelected(true);
                QTest::mouseClick(chooser->findChild<QPushButton *>(QStringLiteral("ButtonWybierz")), Qt::LeftButton);
            });
            QTest::keyClick(field, Qt::Key_F4);
            EXPECT_TRUE(choose.ran());
            chosenInField = entry.startsWith(field->text().chopped(1));
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz")), Qt::LeftButton);
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("BitBtn7")), Qt::LeftButton);
        },
        60000);
    FormSlownikDrzew->BitBtnEdytujDaneOsobyClick();
    ASSERT_TRUE(edit.ran());
    ExpectCutBeginning(listed, entry, kShownLineLimit);
    EXPECT_TRUE(chosenInField);
    EXPECT_TRUE(gCatalogue->Objects->FindByID(100003)->GetRawValue(1001) == entry);
    FormSlownikDrzew->Zapisz1Click();
    restart();
    EXPECT_TRUE(gCatalogue->Objects->FindByID(100003)->GetRawValue(1001) == entry);
}
