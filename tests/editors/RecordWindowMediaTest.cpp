// The record window's documents page and picture tiles: rows from the object, the four document
// commands, the rows stored at a save, and the viewer opened from the tiles.
#include "RecordWindowFixture.h"
#include "support/ReadOnlyFolder.h"

#include "support/ModalScript.h"
#include "support/PictureFiles.h"
#include "support/RecordingShell.h"

#include "core/MediaFiles.h"
#include "widgets/FileNameEdit.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Columns 0 to 4 as the tests read them: name, full path, print flag, marker and the path as
// stored in the object. A missing row gives an empty list, so a comparison fails instead of
// dereferencing null.
QStringList Row(const QTreeWidget *list, int row)
{
    QStringList texts;
    const QTreeWidgetItem *item = list->topLevelItem(row);
    for (int column = 0; item && column < 5; ++column)
        texts << item->text(column);
    return texts;
}

// The document dialog filled and saved by the user.
ModalScript *FillDocument(const QString &name, const QString &path)
{
    // Name and path are captured by value because the action runs after this function has
    // returned. The caller owns the script and has to keep it alive until the dialog has been
    // answered.
    return new ModalScript([name, path](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(name);
        dialog->findChild<TFileNameEdit *>(QStringLiteral("AdvFileNameEditProgram"))->setText(path);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonZapisz")), Qt::LeftButton);
    });
}

} // namespace

class RecordWindowMediaTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the media folder is then pointed at this test's own
        // directory. The trailing slash matters, since expected paths are built by appending a
        // bare file name to it.
        RecordWindowTest::SetUp();
        ASSERT_TRUE(Media.isValid());
        gMultimediaFolder = Media.path() + u'/';
    }
    QTreeWidget *Documents() const { return Find<QTreeWidget>(QStringLiteral("ListViewPlikiDodatkowe")); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(QLatin1String(name)); }

    // Media plays the program's multimedia folder, Outside the place the user's files come from.
    // Keeping them apart lets a test tell a copied file from one linked where it lies.
    QTemporaryDir Media;
    QTemporaryDir Outside;
};

TEST_F(RecordWindowMediaTest, DocumentRowsAreStoredByTheirMarker)
{
    const QString outside = Outside.filePath(QStringLiteral("umowa.pdf"));
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    // Gives the "#stary.pdf" row a real file in the media folder; "#" stands for that folder in a
    // stored path.
    QFile::copy(outside, Media.filePath(QStringLiteral("stary.pdf")));

    // The same steps run with copying on and off; only the fate of the new local file may differ.
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy ? "copy on" : "copy off");
        gAutoCopyMultimedia = copy;
        TObiektSK *object = AddObject(QStringLiteral("MIX"));
        object->Documents.push_back({QStringLiteral("#stary.pdf"), QStringLiteral("Stary"), QStringLiteral("1")});
        Form->hide();
        Open(object);
        ASSERT_EQ(Documents()->topLevelItemCount(), 1);
        // A stored path with "#" is shown resolved and marked "L", while the last column keeps the
        // stored form.
        EXPECT_EQ(Row(Documents(), 0), (QStringList{"Stary", gMultimediaFolder + "stary.pdf", "1", "L", "#stary.pdf"}));
        EXPECT_TRUE(Button("ButtonEdytuj")->isEnabled());
        EXPECT_EQ(Documents()->columnWidth(0), 150);
        EXPECT_EQ(Documents()->columnWidth(1), 300);
        EXPECT_TRUE(Documents()->isColumnHidden(3));

        // "Dodaj" puts a new row before the selected one
        std::unique_ptr<ModalScript> web(FillDocument(QStringLiteral("Strona"), QStringLiteral("www.example.org/a b")));
        Form->Button1Click();
        // Each script is released before the next one is made, so a single one is waiting when a
        // dialog opens.
        web.reset();
        std::unique_ptr<ModalScript> local(FillDocument(QStringLiteral("Umowa"), outside));
        Form->Button1Click();
        local.reset();
        // "Strona" went in before "Stary", then "Umowa" before "Strona", giving Umowa, Strona,
        // Stary. New rows carry "N" and no stored path until the save.
        EXPECT_EQ(Row(Documents(), 0), (QStringList{"Umowa", outside, "", "N", ""}));
        EXPECT_EQ(Row(Documents(), 1), (QStringList{"Strona", "www.example.org/a b", "", "N", ""}));
        EXPECT_EQ(TabText("TabSheetDokumenty"), "Dokumenty/ Strony WWW (3)");
        EXPECT_TRUE(Form->IsChanged());

        ASSERT_TRUE(Form->ZapiszDane());
        ASSERT_EQ(object->Documents.size(), 3u);
        const QString stored = object->Documents[0].Path;
        if (copy) {
            // The copy gets a generated name in braces and keeps just the extension, so
            // "umowa.pdf" cannot collide with a file already in the folder.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^#\\{[0-9A-F-]{36}\\}\\.pdf$")).match(stored).hasMatch())
                << stored.toStdString();
            EXPECT_TRUE(QFile::exists(ResolveMediaPath(stored, true)));
            // The save also refreshes the row: "N" has become "L" and the path now leads to the
            // copy, so a second save does not see a new file.
            EXPECT_EQ(Row(Documents(), 0).value(3), "L");
            EXPECT_EQ(Row(Documents(), 0).value(1), ResolveMediaPath(stored, true));
        } else {
            // Without copying, the path is stored as entered and the row loses its "N" without
            // gaining an "L".
            EXPECT_EQ(stored, outside);
            EXPECT_EQ(Row(Documents(), 0).value(3), "");
        }
        // A web address is new as well, but it is stored unchanged in both passes, even with
        // copying on.
        EXPECT_EQ(object->Documents[1].Path, "www.example.org/a b");
        EXPECT_EQ(object->Documents[2].Path, "#stary.pdf");
        EXPECT_EQ(object->Documents[2].PrintFlag, "1");
    }
}

// "Multimedia" cannot be written: a picture or document whose copy fails is reported with the
// reason and never linked at the place it came from.
TEST_F(RecordWindowMediaTest, ACopyThatFailsIsToldAndLinksNothing)
{
    gAutoCopyMultimedia = true;
    const QString awers = PictureFiles::write(Outside.filePath(QStringLiteral("awers.jpg")), 4, 3, Qt::red, "JPG");
    const QString rewers = PictureFiles::write(Outside.filePath(QStringLiteral("rewers.png")), 4, 3, Qt::blue);
    const QString umowa = Outside.filePath(QStringLiteral("umowa.pdf"));
    PictureFiles::write(umowa, 1, 1, Qt::white); // any file will do
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    Open(object);
    // Stands in for the file picker. Two files are returned so that a single message afterwards
    // proves the adding stopped at the first failure.
    Form->ChoosePictureFiles = [&](QWidget *, const QString &) { return QStringList{awers, rewers}; };
    // Builds the fixed start of the message. The reason after the blank line depends on the
    // system, so the checks compare this beginning and then only require that more text follows.
    const auto told = [](const QString &source) {
        return QStringLiteral("Nie można skopiować pliku: ") + source + QStringLiteral(" do folderu: ") + gMultimediaFolder
               + QStringLiteral("\n\n");
    };

    ReadOnlyFolder readOnly(Media.path());
    // Some accounts, such as root, can write despite the folder's permissions; the copies would
    // then succeed and the checks below would mean nothing.
    if (readOnly.writable())
        GTEST_SKIP() << "the folder cannot be made read-only here";

    // "Dodaj" under the pictures: the first failure is told and ends the adding
    Form->BitBtn4Click();
    // An assertion rather than an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(Prompts->texts().size(), 1);
    EXPECT_TRUE(Prompts->texts().front().startsWith(told(awers))) << Prompts->texts().front().toStdString();
    EXPECT_GT(Prompts->texts().front().size(), told(awers).size()) << "no reason given";
    EXPECT_TRUE(Form->WorkPictures.empty());
    EXPECT_FALSE(Form->IsChanged());
    // a picture dropped on the tiles, the same
    Prompts->clear();
    EXPECT_FALSE(Form->AddPictureFile(rewers));
    ASSERT_EQ(Prompts->texts().size(), 1);
    EXPECT_TRUE(Prompts->texts().front().startsWith(told(rewers)));
    EXPECT_TRUE(Form->WorkPictures.empty());

    // "Dodaj" under the documents: the copy made at "Zapisz" fails, so nothing is saved and the
    // new row stays as the user entered it
    Prompts->clear();
    {
        std::unique_ptr<ModalScript> local(FillDocument(QStringLiteral("Umowa"), umowa));
        Form->Button1Click();
    }
    // Adding the row copied nothing, so the failure first shows here, and the save has to return
    // false.
    EXPECT_FALSE(Form->ZapiszDane());
    ASSERT_EQ(Prompts->texts().size(), 1);
    EXPECT_TRUE(Prompts->texts().front().startsWith(told(umowa))) << Prompts->texts().front().toStdString();
    EXPECT_TRUE(object->Documents.empty());
    EXPECT_EQ(Row(Documents(), 0), (QStringList{"Umowa", umowa, "", "N", ""}));
    EXPECT_TRUE(Form->IsChanged());
    // No partly written file may stay behind in the folder either.
    EXPECT_TRUE(QDir(Media.path()).isEmpty());
}

TEST_F(RecordWindowMediaTest, EditingDeletingAndShowingDocuments)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"));
    // One row of each kind: a "#" path, which is locked, and a plain path, which can be
    // re-pointed.
    object->Documents.push_back({QStringLiteral("#stary.pdf"), QStringLiteral("Stary"), QString()});
    object->Documents.push_back({QStringLiteral("/dane/Opis.pdf"), QStringLiteral("Opis"), QString()});
    Open(object);

    // a locked row keeps its path; a plain row re-pointed becomes new, a change of case does not
    Documents()->setCurrentItem(Documents()->topLevelItem(0));
    bool locked = false;
    {
        ModalScript script([&](QDialog *dialog) {
            locked = dialog->findChild<TFileNameEdit *>(QStringLiteral("AdvFileNameEditProgram"))->lineEdit()->isReadOnly();
            dialog->findChild<QLineEdit *>(QStringLiteral("AdvEditNazwa"))->setText(QStringLiteral("Stary 2"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonZapisz")), Qt::LeftButton);
        });
        Form->EdycjaPliku();
    }
    EXPECT_TRUE(locked);
    // Only the first four columns are compared; the stored path is left out.
    EXPECT_EQ(Row(Documents(), 0).mid(0, 4), (QStringList{"Stary 2", gMultimediaFolder + "stary.pdf", "", "L"}));
    Documents()->setCurrentItem(Documents()->topLevelItem(1));
    {
        // Differs from "/dane/Opis.pdf" only in letter case, so it counts as the same file and the
        // marker stays empty.
        std::unique_ptr<ModalScript> script(FillDocument(QStringLiteral("Opis"), QStringLiteral("/DANE/OPIS.PDF")));
        Form->EdycjaPliku();
    }
    EXPECT_EQ(Row(Documents(), 1).value(3), "");
    {
        // Really another path, so the row is marked "N" and the next save would treat it as a new
        // document.
        std::unique_ptr<ModalScript> script(FillDocument(QStringLiteral("Opis"), QStringLiteral("/dane/inny.pdf")));
        Form->EdycjaPliku();
    }
    EXPECT_EQ(Row(Documents(), 1).value(3), "N");

    // "Pokaż" on a file that is not there says so and opens nothing
    RecordingShell shell;
    Prompts->clear();
    Form->ButtonUruchomClick();
    EXPECT_TRUE(shell.opened().isEmpty());
    EXPECT_EQ(Prompts->texts(), QStringList{"Nie znaleziono pliku:\n\n/dane/inny.pdf"});

    // "Usuń" asks; the row before the deleted one is selected
    {
        // Answers the question with "Tak"; the check on ran() proves that the question was asked
        // at all.
        ModalScript script([](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonTak")), Qt::LeftButton);
        });
        // Row 1 is still current from the edits above, so "Opis" goes and "Stary 2" remains,
        // selected.
        Form->ButtonUsunClick();
        EXPECT_TRUE(script.ran());
    }
    ASSERT_EQ(Documents()->topLevelItemCount(), 1);
    EXPECT_EQ(Documents()->selectedItems().value(0), Documents()->topLevelItem(0));
    EXPECT_EQ(TabText("TabSheetDokumenty"), "Dokumenty/ Strony WWW (1)");
    EXPECT_EQ(object->Documents.size(), 2u) << "nothing is stored before Zapisz";
}

TEST_F(RecordWindowMediaTest, TilesAndTheViewer)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Złoty")}});
    const QStringList colours{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")};
    for (const QString &colour : colours) {
        // Each picture is one solid colour, so a single pixel is enough to tell which one was
        // drawn.
        PictureFiles::write(Media.filePath(colour + QStringLiteral(".png")), 300, 200, QColor(colour));
        object->Pictures.push_back({QStringLiteral("#") + colour + QStringLiteral(".png"), colour, QStringLiteral("1")});
    }
    Open(object);
    auto *tiles = Find<QListWidget>(QStringLiteral("ListView1"));
    ASSERT_EQ(tiles->count(), 3);
    EXPECT_TRUE(Button("BitBtnPowieksz")->isEnabled());
    EXPECT_TRUE(Button("BitBtn4")->isEnabled());
    // No tile has been chosen yet, and these three commands act on a chosen one.
    for (const char *name : {"BitBtnUsun", "SpeedButtonGora", "SpeedButtonDol"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    // with three pictures the tiles leave room for the scroll bar
    EXPECT_EQ(Form->PictureTileSize(), QSize(tiles->width() - 17 - 10, tiles->height() / 2 - 20));

    // the second tile chosen: the viewer shows it large, with the title
    tiles->setCurrentRow(1);
    Form->Powieksz();
    ASSERT_TRUE(FormPwiekszenie->isVisible());
    // Counted from zero: the viewer receives all three pictures and starts at the chosen tile, not
    // at the first.
    EXPECT_EQ(FormPwiekszenie->CurrentIndex, 1);
    EXPECT_EQ(FormPwiekszenie->PicturePaths.size(), 3u);
    // The viewer is given resolved file paths, not the "#" form held by the object.
    EXPECT_EQ(FormPwiekszenie->PicturePaths[0], Media.filePath(QStringLiteral("red.png")));
    EXPECT_EQ(FormPwiekszenie->findChild<QLabel *>(QStringLiteral("PanelTytul"))->text(), "Złoty");
    FormPwiekszenie->hide();

    // the tile picture is drawn: green where the second tile is
    const QImage shot = tiles->viewport()->grab().toImage();
    // The rectangle is in viewport coordinates, like the grabbed image, so its points can be used
    // on the image directly.
    const QRect second = tiles->visualItemRect(tiles->item(1));
    // Samples the middle of the tile's width, 36 pixels below its top, which lies inside the
    // picture.
    EXPECT_EQ(shot.pixelColor(second.center().x(), second.top() + 16 + 20), QColor(QStringLiteral("green")));
}
