// The template chooser: tiles, their captions and pictures, the layout, the selection count and
// the two ways out.
#include "ModuleEditorFixture.h"

#include "support/ModalScript.h"

#include "ui_UListaModulow.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

using TemplateChooserTest = ModuleEditorTest;

// Every file gets the same bare XML, whatever its extension, so a .png made here is only a name on
// disk and no picture. The XML has no Name attribute, which leaves a tile's caption to come from
// the file name. mkpath runs first because QFile::open creates no folders. The path comes back so
// that a call can sit inside an append or a list.
QString MakeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<Template Code=\"x\"/>");
    return path;
}

QPushButton *AddButton()
{
    return FormListaModulow->Form()->SpeedButtonDodajAtr;
}

} // namespace

TEST_F(TemplateChooserTest, NoTemplateNoTileAndNothingToAdd)
{
    gTemplateFiles.clear();
    FormListaModulow->show();
    // Tiles are numbered from 1 and a number past the last one gives null. CurrentTile and
    // SelectedTiles end their loops on that null.
    EXPECT_FALSE(FormListaModulow->Tile(1));
    EXPECT_FALSE(AddButton()->isEnabled());
    EXPECT_EQ(AddButton()->text(), QStringLiteral("Dodaj wybrane zbiory"));
    FormListaModulow->hide();
}

TEST_F(TemplateChooserTest, ButtonCountsTheSelectedTiles)
{
    // The list is filled before show(), which by itself is enough to turn it into tiles.
    for (int i = 1; i <= 4; ++i)
        gTemplateFiles.append(MakeFile(gTemplateFolder + QStringLiteral("pl_t%1.xml").arg(i)));
    FormListaModulow->show();
    for (int i : {1, 2, 4})
        QTest::mouseClick(FormListaModulow->Tile(i), Qt::LeftButton);
    // The number in brackets is the count of selected tiles, here 1, 2 and 4; with none selected
    // the brackets go too.
    EXPECT_EQ(AddButton()->text(), QStringLiteral("Dodaj wybrane zbiory (3)"));
    EXPECT_TRUE(AddButton()->isEnabled());
    // A second click on a selected tile takes it back, so 3 drops to 2 and tiles 1 and 4 remain.
    QTest::mouseClick(FormListaModulow->Tile(2), Qt::LeftButton);
    EXPECT_EQ(AddButton()->text(), QStringLiteral("Dodaj wybrane zbiory (2)"));
    AddButton()->click();
    // Tile n stands for entry n - 1 of gTemplateFiles, so tiles 1 and 4 give entries 0 and 3.
    EXPECT_EQ(FormListaModulow->ChosenFiles, (QStringList{gTemplateFiles.at(0), gTemplateFiles.at(3)}));

    // the next showing starts with nothing selected
    FormListaModulow->show();
    EXPECT_FALSE(FormListaModulow->Tile(1)->IsSelected());
    EXPECT_TRUE(FormListaModulow->ChosenFiles.isEmpty());
    EXPECT_EQ(AddButton()->text(), QStringLiteral("Dodaj wybrane zbiory"));
    FormListaModulow->hide();
}

TEST_F(TemplateChooserTest, CaptionAndPictureOfATemplate)
{
    const QString books = MakeFile(gTemplateFolder + QStringLiteral("pl_ksiazki.xml"));
    // Only this template has a picture beside it. The other tiles are expected to hold a .jpg path
    // although no such file is made here, so PicturePath is compared as text and says nothing
    // about the file being there.
    MakeFile(gTemplateFolder + QStringLiteral("pl_ksiazki.png"));
    const QString gear = MakeFile(gTemplateFolder + QStringLiteral("pl_sprzet.xml"));
    const QString cards = MakeFile(gTemplateFolder + QStringLiteral("pl_Pocztowki.xml"));
    const QString other = MakeFile(gTemplateFolder + QStringLiteral("pl_przepisy_kulinarne.xml"));
    const QString named = MakeFile(gTemplateFolder + QStringLiteral("pl_znaczki_pl.xml"));
    {
        // The inner block ends the life of this QFile, which closes it and puts the whole text on
        // disk before BuildTiles reads it.
        QFile file(named);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes C5 9B are "ś" in UTF-8, the encoding the XML declares.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Template Code=\"zn\" Name=\"Znaczki \xc5\x9bwiata\"><Attributes/></Template>");
    }
    // The order here sets the tile numbers used in the table: books is tile 1, named is tile 5.
    gTemplateFiles = {books, gear, cards, other, named};
    FormListaModulow->BuildTiles();
    // The file names of the first three have no Polish letters, yet their captions do, so these
    // captions cannot come from just tidying the file name.
    const struct {
        int tile;
        QString caption;
        QString picture;
    } cases[] = {
        {1, QStringLiteral("Książki"), gTemplateFolder + QStringLiteral("pl_ksiazki.png")},
        {2, QStringLiteral("Sprzęt"), gTemplateFolder + QStringLiteral("pl_sprzet.jpg")},
        {3, QStringLiteral("Pocztówki"), gTemplateFolder + QStringLiteral("pl_Pocztowki.jpg")},
        // without a name in the file, its name shows without the underscores
        {4, QStringLiteral("Przepisy kulinarne"), gTemplateFolder + QStringLiteral("pl_przepisy_kulinarne.jpg")},
        // the module's own name wins over the file name
        {5, QStringLiteral("Znaczki świata"), gTemplateFolder + QStringLiteral("pl_znaczki_pl.jpg")},
    };
    for (const auto &c : cases) {
        const TFrameModulItemSelect *tile = FormListaModulow->Tile(c.tile);
        // A missing tile has to stop the test here, since the next lines read through the pointer.
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->TileCaption, c.caption);
        EXPECT_EQ(tile->PicturePath, c.picture);
        EXPECT_EQ(tile->TemplatePath, gTemplateFiles.at(c.tile - 1));
    }
}

TEST_F(TemplateChooserTest, SeventhTileStartsTheSecondRowWhenSixFit)
{
    for (int i = 1; i <= 7; ++i)
        gTemplateFiles.append(MakeFile(gTemplateFolder + QStringLiteral("pl_t%1.xml").arg(i)));
    // six tiles need 10 + 5 * 110 + 100 = 660 pixels, seven 770
    FormListaModulow->Form()->ScrollBox1->setFixedWidth(700);
    FormListaModulow->BuildTiles();
    // Tiles stand 110 pixels apart from a margin of 10, so the sixth is at 10 + 5 * 110 = 560.
    EXPECT_EQ(FormListaModulow->Tile(6)->pos(), QPoint(560, 10));
    // The second row starts below the margin, one tile height and a gap: 10 + 120 + 10 = 140.
    EXPECT_EQ(FormListaModulow->Tile(7)->pos(), QPoint(10, 140));
    EXPECT_EQ(FormListaModulow->Tile(7)->size(), QSize(100, 120));
    // setFixedWidth set both the minimum and the maximum, so both are put back; resetting one
    // would leave the other at 700.
    FormListaModulow->Form()->ScrollBox1->setMinimumWidth(0);
    FormListaModulow->Form()->ScrollBox1->setMaximumWidth(QWIDGETSIZE_MAX);
}

TEST_F(TemplateChooserTest, CloseReturnsCancelWithNothingChosen)
{
    gTemplateFiles = {MakeFile(gTemplateFolder + QStringLiteral("pl_t1.xml"))};
    // exec() blocks until the dialog closes, so the script is set up beforehand and acts while the
    // dialog is open.
    ModalScript script([](QDialog *) {
        // A tile is selected before closing, to show that a selection alone does not reach
        // ChosenFiles.
        FormListaModulow->Tile(1)->SetSelected(true);
        FormListaModulow->Form()->BitBtn7->click();
    });
    EXPECT_EQ(FormListaModulow->exec(), QDialog::Rejected);
    EXPECT_TRUE(script.ran());
    EXPECT_TRUE(FormListaModulow->ChosenFiles.isEmpty());
}

TEST_F(TemplateChooserTest, TemplateOfThePerUserFolderIsOffered)
{
    const QString shipped = MakeFile(gTemplateFolder + QStringLiteral("pl_monety.xml"));
    const QString own = MakeFile(UserTemplateFolder() + QStringLiteral("c_Znaczki.xml"));
    // Only the shipped template is put in the list. The user's own has to be found in its folder
    // by TemplateFiles, which places it after the shipped ones, hence tile 2.
    gTemplateFiles = {shipped};
    EXPECT_EQ(TFormListaModulow::TemplateFiles(), (QStringList{shipped, own}));
    FormListaModulow->BuildTiles();
    ASSERT_TRUE(FormListaModulow->Tile(2));
    EXPECT_EQ(FormListaModulow->Tile(2)->TemplatePath, own);
    // A template left in the per-user folder would add a tile to any later chooser that reads the
    // same folder.
    QFile::remove(own);
}

namespace {

// Seven templates, three tiles to a row: 1 2 3 / 4 5 6 / 7.
void OfferSevenInRowsOfThree()
{
    for (int i = 1; i <= 7; ++i)
        gTemplateFiles.append(MakeFile(gTemplateFolder + QStringLiteral("pl_t%1.xml").arg(i)));
    // three tiles need 10 + 2 * 110 + 100 = 330 pixels, four 440
    FormListaModulow->Form()->ScrollBox1->setFixedWidth(380);
}

// The current tile is the one with the keyboard focus; 0 means the focus is on no tile. Qt reports
// a focus widget only while a window of the application is active, so the scripts call waitActive
// before they ask.
int CurrentTile()
{
    QWidget *focus = QApplication::focusWidget();
    for (int i = 1; FormListaModulow->Tile(i); ++i) {
        if (FormListaModulow->Tile(i) == focus)
            return i;
    }
    return 0;
}

QList<int> SelectedTiles()
{
    QList<int> selected;
    for (int i = 1; FormListaModulow->Tile(i); ++i) {
        if (FormListaModulow->Tile(i)->IsSelected())
            selected.append(i);
    }
    return selected;
}

} // namespace

TEST_F(TemplateChooserTest, ArrowsMoveTheFramedTileSpaceTogglesItEnterAdds)
{
    OfferSevenInRowsOfThree();
    // The steps build on each other, and each row holds the state after its key. Down from 5 would
    // reach 8, which does not exist, so it lands on 7, the last. Right from 3 crosses to 4 in the
    // next row, while Up from 3 stays put. Moving never alters the selection.
    const struct {
        Qt::Key key;
        int current;
        QList<int> selected;
    } steps[] = {
        {Qt::Key_Right, 2, {}},  {Qt::Key_Space, 2, {2}},    {Qt::Key_Down, 5, {2}},       {Qt::Key_Space, 5, {2, 5}},
        {Qt::Key_Space, 5, {2}}, {Qt::Key_Space, 5, {2, 5}}, {Qt::Key_Down, 7, {2, 5}},    {Qt::Key_Down, 7, {2, 5}},
        {Qt::Key_Right, 7, {2, 5}}, {Qt::Key_Left, 6, {2, 5}}, {Qt::Key_Up, 3, {2, 5}},    {Qt::Key_Up, 3, {2, 5}},
        {Qt::Key_Right, 4, {2, 5}}, {Qt::Key_Home, 1, {2, 5}}, {Qt::Key_Left, 1, {2, 5}}, {Qt::Key_End, 7, {2, 5}},
        {Qt::Key_Up, 4, {2, 5}},   {Qt::Key_Space, 4, {2, 4, 5}},
    };
    bool framed = false;
    ModalScript script([&](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        ASSERT_EQ(CurrentTile(), 1);
        // the current tile is marked
        const QImage plain = FormListaModulow->Tile(2)->grab().toImage();
        for (const auto &step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            EXPECT_EQ(CurrentTile(), step.current) << QKeySequence(step.key).toString().toStdString();
            EXPECT_EQ(SelectedTiles(), step.selected) << QKeySequence(step.key).toString().toStdString();
            if (step.current == 2)
                framed = FormListaModulow->Tile(2)->grab().toImage() != plain;
        }
        EXPECT_EQ(FormListaModulow->Form()->SpeedButtonDodajAtr->text(), QStringLiteral("Dodaj wybrane zbiory (3)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(FormListaModulow->exec(), QDialog::Accepted);
    EXPECT_TRUE(script.ran());
    EXPECT_TRUE(framed);
    // The files come in tile order, not in the order of selection: the tiles were toggled as 2, 5,
    // 4 and the result is entries 1, 3, 4.
    EXPECT_EQ(FormListaModulow->ChosenFiles, (QStringList{gTemplateFiles.at(1), gTemplateFiles.at(3), gTemplateFiles.at(4)}));
}

TEST_F(TemplateChooserTest, EnterWithNothingChosenTakesTheCurrentTile)
{
    OfferSevenInRowsOfThree();
    // In the second case Return must leave the dialog open, and it is Escape that closes it. Had
    // Return taken tile 1, the result would be Accepted and the case would fail. The first case
    // goes from 1 right to 2 and down to 5.
    const struct {
        const char *title;
        QList<Qt::Key> keys;
        int result;
        QList<int> chosen;
    } cases[] = {
        {"Enter on the current tile", {Qt::Key_Right, Qt::Key_Down, Qt::Key_Enter}, QDialog::Accepted, {5}},
        // a tile the user took back stays unchosen, and Enter has nothing to add
        {"a tile toggled off", {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape}, QDialog::Rejected, {}},
        {"Escape", {Qt::Key_Space, Qt::Key_Escape}, QDialog::Rejected, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ModalScript script([&](QDialog *dialog) {
            ASSERT_TRUE(ModalScript::waitActive(dialog));
            for (Qt::Key key : c.keys) {
                // A key may already have closed the dialog, and the keys after it are then
                // skipped. Key_Enter is the key of the numeric pad, so it is sent with the keypad
                // modifier, unlike Key_Return.
                if (dialog->isVisible())
                    QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            }
        });
        // The same form runs once per case, so a tile selected in one case must not carry over
        // into the next.
        EXPECT_EQ(FormListaModulow->exec(), c.result);
        EXPECT_TRUE(script.ran());
        QStringList chosen;
        for (int tile : c.chosen)
            chosen.append(gTemplateFiles.at(tile - 1));
        EXPECT_EQ(FormListaModulow->ChosenFiles, chosen);
    }
}
