// The record window's picture commands: files dropped or chosen, the refusals, deleting and
// moving tiles, and "Szukaj" reading the editor the user was in.
#include "RecordWindowFixture.h"

#include "support/ModalScript.h"
#include "support/PictureFiles.h"
#include "support/RecordingShell.h"

#include "core/MediaFiles.h"
#include "editors/UZnajdzZdjecie.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Drives the record window's picture commands through sent Qt events and direct calls, then
// compares the working picture list, the tiles, the prompts and the changed flag. Picture() makes
// source files in Outside, and Media is the folder that copies go into, so a test can tell a
// copied file from a linked one. A command that opens a modal dialog blocks until it closes, so
// the ModalScript that answers it is built before the call. Tests that depend on the copy option
// set gAutoCopyMultimedia themselves before acting.
class RecordWindowPicturesTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        // Form comes from the base fixture and is dereferenced at the end of this method, so the
        // base set-up has to run first.
        RecordWindowTest::SetUp();
        ASSERT_TRUE(Media.isValid());
        // QTemporaryDir::path() has no slash at the end. It is added here so that a file name can
        // be appended directly, and the copy failure message below expects the folder with it.
        gMultimediaFolder = Media.path() + u'/';
        gReportsFolder = Reports.path() + u'/';
        Search = std::make_unique<TFormZnajdzZdjecie>();
        FormZnajdzZdjecie = Search.get();
        // Requests for the settings window are only recorded, so a test can check both that one
        // was made and with which mode.
        Form->OnShowSettings = [this](int mode) { SettingsAsked.push_back(mode); };
    }
    void TearDown() override
    {
        // The global is a plain pointer to the window that Search owns. It is cleared before the
        // window is destroyed, so it does not dangle while the base tear-down runs.
        FormZnajdzZdjecie = nullptr;
        Search.reset();
        RecordWindowTest::TearDown();
    }

    QListWidget *Tiles() const { return Find<QListWidget>(QStringLiteral("ListView1")); }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(QLatin1String(name)); }
    // The format is given apart from the file name, so a PNG can be written under the name
    // "skan.tif". The 4 by 3 size is what the copies are recognised by later.
    QString Picture(const QString &name, const char *format = "PNG", const QColor &colour = Qt::red)
    {
        return PictureFiles::write(Outside.filePath(name), 4, 3, colour, format);
    }
    // Joins name and print flag, so one list comparison covers order, names and flags: "A=1" is a
    // picture with flag 1, "B=" one with an empty flag.
    QStringList Names() const
    {
        QStringList names;
        for (const TPlikM &picture : Form->WorkPictures)
            names << picture.Name + u'=' + picture.PrintFlag;
        return names;
    }
    // Row of the first selected tile, or -1 when none is selected.
    int SelectedTile() const
    {
        const QList<QListWidgetItem *> selected = Tiles()->selectedItems();
        return selected.isEmpty() ? -1 : Tiles()->row(selected.first());
    }
    // A drag of the files onto the tiles, then the drop; whether the drag was accepted.
    bool Drop(const QStringList &files)
    {
        // Both events keep only a pointer to this object, so it has to outlive them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        mime.setUrls(urls);
        // A list widget is a scroll area, and its drag and drop events arrive at the viewport, not
        // at the widget itself.
        QWidget *viewport = Tiles()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so the accepted flags are final when they are read below.
        // The drop is sent even after a refused drag; the result needs both to be accepted.
        QApplication::sendEvent(viewport, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
    // "Szukaj" with the search window closed at once; the query it was given.
    QString SearchQuery(bool *shown = nullptr)
    {
        RecordingShell shell;
        QString query;
        ModalScript script([&query](QDialog *dialog) {
            // The cast is unchecked, so the search window must be the only dialog this command
            // opens. The query is copied out before the dialog is closed.
            query = static_cast<TFormZnajdzZdjecie *>(dialog)->Query;
            dialog->reject();
        });
        Form->InternetSearch();
        // When no dialog opened, the script never ran and the returned query is still a null
        // string.
        if (shown)
            *shown = script.ran();
        return query;
    }

    QTemporaryDir Media;
    QTemporaryDir Reports;
    // Source files live apart from Media, so Media can be checked for being empty after refusals.
    QTemporaryDir Outside;
    std::unique_ptr<TFormZnajdzZdjecie> Search;
    std::vector<int> SettingsAsked;
};

TEST_F(RecordWindowPicturesTest, DroppedFilesAreCopiedInWithTheirNames)
{
    gAutoCopyMultimedia = true;
    // a name with Polish letters and blanks, deep enough that the whole path passes 260 characters
    const QString deep = QStringLiteral("bardzo długi folder ze zdjęciami kolekcji monet i banknotów/").repeated(5);
    const QStringList files{Picture(QStringLiteral("awers.jpg"), "JPG"),
                            Picture(deep + QStringLiteral("Złota moneta ąęść 1924.png")),
                            Picture(QStringLiteral("rewers.BMP"), "BMP")};
    // The folder text has 60 characters and is repeated five times, which makes 300 before the
    // temporary folder and the file name are added. The check guards the test's own premise.
    ASSERT_GT(files[1].size(), 300);
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    ASSERT_FALSE(Form->IsChanged());

    EXPECT_TRUE(Drop(files));

    ASSERT_EQ(Form->WorkPictures.size(), 3u);
    // The name is the file name without its extension, the flag starts as 1, and the order is that
    // of the dropped files.
    EXPECT_EQ(Names(), (QStringList{"awers=1", "Złota moneta ąęść 1924=1", "rewers=1"}));
    // A copy is stored as "#", an upper-case GUID in braces and the extension in its original
    // case, hence "BMP" beside "jpg". Two dropped files of the same name therefore do not meet in
    // the folder.
    const QRegularExpression stored(QStringLiteral("^#\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\\.(jpg|png|BMP)$"));
    for (const TPlikM &picture : Form->WorkPictures) {
        SCOPED_TRACE(picture.Path.toStdString());
        EXPECT_TRUE(stored.match(picture.Path).hasMatch());
        // An image that cannot be loaded has size 0 by 0, so this proves that the stored path
        // resolves to a readable copy.
        EXPECT_EQ(QImage(ResolveMediaPath(picture.Path, true)).size(), QSize(4, 3));
    }
    EXPECT_TRUE(Form->IsChanged());
    EXPECT_EQ(Tiles()->count(), 3);
    // The last of the three added pictures ends up selected, at row 2.
    EXPECT_EQ(SelectedTile(), 2);
    EXPECT_TRUE(SettingsAsked.empty());
    EXPECT_TRUE(Prompts->texts().isEmpty());

    // a drag of something that is not a file is not taken
    QMimeData text;
    text.setText(QStringLiteral("tekst"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tiles()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(RecordWindowPicturesTest, RefusedFilesAddNothing)
{
    // This file is never created, so the copy itself has to fail although the extension is
    // accepted.
    const QString missing = Outside.filePath(QStringLiteral("brak.jpg"));
    // One row per reason for refusal. In "no extension" the whole file name is "jpg" without a
    // dot, which must not count as an extension.
    const struct {
        const char *Case;
        bool Copy;
        QString File;
        QString Message;   // followed by the reason when the copy failed
        bool SettingsShown;
    } cases[] = {
        {"tif", true, Picture(QStringLiteral("skan.tif"), "PNG"),
         "Program umożliwia wstawienie tylko plików z rozszerzeniem (jpg, jpeg, gif, bmp, png)!", false},
        {"no extension", true, Picture(QStringLiteral("jpg"), "PNG"),
         "Program umożliwia wstawienie tylko plików z rozszerzeniem (jpg, jpeg, gif, bmp, png)!", false},
        {"copy off", false, Picture(QStringLiteral("awers.jpg"), "JPG"),
         "Aby użyć tej funkcji, należy włączyć opcję Automatycznie kopiuj zdjęcia do folderu na zdjęcia!", true},
        {"unreadable", true, missing, "Nie można skopiować pliku: " + missing + " do folderu: " + gMultimediaFolder, false},
    };
    // The window is opened once for all rows, so each refusal must leave it as it was or the next
    // row fails too.
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        gAutoCopyMultimedia = c.Copy;
        // The old prompt is destroyed before the new one is built. Assigning directly would build
        // the new one while the old one still exists.
        Prompts.reset();
        Prompts = std::make_unique<ScriptedPrompt>();
        SettingsAsked.clear();
        EXPECT_FALSE(Form->AddPictureFile(c.File));
        ASSERT_EQ(Prompts->texts().size(), 1);
        // The reason after the blank line varies with the system, so only the fixed beginning is
        // compared; the other messages must match whole.
        if (c.Message.startsWith(QStringLiteral("Nie można skopiować")))
            EXPECT_TRUE(Prompts->texts().front().startsWith(c.Message + QStringLiteral("\n\n"))) << Prompts->texts().front().toStdString();
        else
            EXPECT_EQ(Prompts->texts().front(), c.Message);
        // Only the refusal for the switched-off copy option leads the user to the settings, with
        // mode 1.
        EXPECT_EQ(SettingsAsked, c.SettingsShown ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_TRUE(Form->WorkPictures.empty());
        EXPECT_EQ(Tiles()->count(), 0);
        EXPECT_FALSE(Form->IsChanged());
    }
    // Checked after all rows: a refused or failed file leaves nothing behind in the folder, not
    // even a partial copy.
    EXPECT_TRUE(QDir(Media.path()).isEmpty());
}

TEST_F(RecordWindowPicturesTest, ChosenFilesAndDeletingTheOnlyPicture)
{
    gAutoCopyMultimedia = false;
    const QStringList files{Picture(QStringLiteral("a.png")), Picture(QStringLiteral("b.bmp"), "BMP")};
    QString filter;
    QStringList chosen;
    // Stands in for the file dialog. It captures by reference, so the test changes the answer
    // between clicks by assigning to chosen; the empty list it starts with means a cancelled
    // dialog.
    Form->ChoosePictureFiles = [&](QWidget *, const QString &given) {
        filter = given;
        return chosen;
    };
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));

    // cancelled: nothing
    Form->BitBtn4Click();
    EXPECT_FALSE(Form->IsChanged());
    // the kinds named in Polish, every picture kind first
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Wszystkie obrazy (*.jpg *.jpeg *.bmp *.png *.gif);;Obrazy JPEG (*.jpg *.jpeg)")))
        << filter.toStdString();

    chosen = files;
    Form->BitBtn4Click();
    ASSERT_EQ(Form->WorkPictures.size(), 2u);
    // with the copy option off the files stay where they are
    EXPECT_EQ(Form->WorkPictures[0].Path, files[0]);
    EXPECT_EQ(Names(), (QStringList{"a=1", "b=1"}));
    EXPECT_TRUE(Form->IsChanged());
    // Both files were added and the last one is selected, so it can move up but not down.
    EXPECT_EQ(SelectedTile(), 1);
    EXPECT_TRUE(Button("BitBtnUsun")->isEnabled());
    EXPECT_TRUE(Button("SpeedButtonGora")->isEnabled());
    EXPECT_FALSE(Button("SpeedButtonDol")->isEnabled());

    // "Usuń" asks; No keeps the picture, Yes removes it and leaves the file
    for (const char *answer : {"ButtonNie", "ButtonTak", "ButtonTak"}) {
        // Each round needs its own script, built before the blocking call. The picture count goes
        // from 2 to 2 after No, then to 1 and to 0 after the two Yes answers.
        ModalScript script([answer](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QLatin1String(answer)), Qt::LeftButton);
        });
        Form->BitBtnUsunClick();
        EXPECT_TRUE(script.ran());
    }
    EXPECT_TRUE(Form->WorkPictures.empty());
    EXPECT_EQ(Tiles()->count(), 0);
    EXPECT_FALSE(Button("BitBtnPowieksz")->isEnabled());
    EXPECT_FALSE(Button("BitBtnUsun")->isEnabled());
    EXPECT_TRUE(QFileInfo::exists(files[0]) && QFileInfo::exists(files[1]));
}

TEST_F(RecordWindowPicturesTest, MovesTakeTheirPrintFlagAlong)
{
    // Every row starts from A=1, B=, C=1. Only B lacks the flag, so a flag left behind by a move
    // shows at once: moving row 1 up must give B=, A=1, C=1 with row 0 selected.
    const struct {
        int Selected;
        bool Up;
        QStringList Order;
        int SelectedAfter;
    } cases[] = {
        {1, true, {"B=", "A=1", "C=1"}, 0},
        {0, false, {"B=", "A=1", "C=1"}, 1},
        {1, false, {"A=1", "C=1", "B="}, 2},
        {2, true, {"A=1", "C=1", "B="}, 1},
        {0, true, {"A=1", "B=", "C=1"}, 0},   // the first cannot go up
        {2, false, {"A=1", "B=", "C=1"}, 2},  // the last cannot go down
    };
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Selected).arg(c.Up ? "up" : "down").toStdString());
        // The pictures are set anew and the window reopened, so no row inherits the order left by
        // the one before.
        object->Pictures = {{QStringLiteral("/a.png"), QStringLiteral("A"), QStringLiteral("1")},
                            {QStringLiteral("/b.png"), QStringLiteral("B"), QString()},
                            {QStringLiteral("/c.png"), QStringLiteral("C"), QStringLiteral("1")}};
        Form->hide();
        Open(object);
        Tiles()->setCurrentRow(c.Selected);
        EXPECT_EQ(Button("SpeedButtonGora")->isEnabled(), c.Selected > 0);
        EXPECT_EQ(Button("SpeedButtonDol")->isEnabled(), c.Selected < 2);
        // The commands are called directly, past the disabled buttons, so the two edge rows show
        // that the commands themselves stop at the ends.
        if (c.Up)
            Form->SpeedButtonGoraClick();
        else
            Form->SpeedButtonDolClick();
        EXPECT_EQ(Names(), c.Order);
        EXPECT_EQ(SelectedTile(), c.SelectedAfter);
        // A move that was stopped at an end must not mark the record as changed.
        EXPECT_EQ(Form->IsChanged(), c.Order != QStringList({"A=1", "B=", "C=1"}));
        // The path has to travel with the name: "/b.png" gives "b" at position 1, in upper case
        // "B", which is the first letter of "B=".
        EXPECT_EQ(Form->WorkPictures[size_t(c.SelectedAfter)].Path.mid(1, 1).toUpper(),
                  c.Order[c.SelectedAfter].left(1));
    }
}

TEST_F(RecordWindowPicturesTest, SearchTakesTheTextOfTheLastEditor)
{
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat lwowski")},
                                           {Mix::Kraj, QStringLiteral("Polska Ludowa")},
                                           {Mix::Notatki, QStringLiteral("pierwsza linia\ndruga linia")}}));
    // The casts give null when an editor is missing or of another kind, which the assertion below
    // catches before they are used.
    auto *name = qobject_cast<QLineEdit *>(Form->FindEditor(Attr(FixedAttr::Nazwa)));
    auto *country = qobject_cast<QComboBox *>(Form->FindEditor(Attr(Mix::Kraj)));
    auto *notes = qobject_cast<QPlainTextEdit *>(Form->FindEditor(Attr(Mix::Notatki)));
    ASSERT_TRUE(name && country && notes);
    ASSERT_TRUE(country->isEditable());

    name->setFocus();
    // Seven characters from position 6 of "Dukat lwowski" are "lwowski". Only the selection goes
    // into the query, with "Okaz" added.
    name->setSelection(6, 7);
    EXPECT_EQ(SearchQuery(), "lwowski+Okaz");
    // Without a selection the whole text of the editor is taken, blanks turned into plus signs.
    name->deselect();
    EXPECT_EQ(SearchQuery(), "Dukat+lwowski+Okaz");

    country->setFocus();
    // An editable combo box keeps its selection in its inner line edit, so the search has to look
    // there.
    country->lineEdit()->setSelection(0, 6);
    EXPECT_EQ(SearchQuery(), "Polska+Okaz");

    notes->setFocus();
    QTextCursor cursor = notes->textCursor();
    // Positions 9 to 20 cover "linia", the line break and "druga". Qt reports that break in
    // selected text as a paragraph separator, and it too must become a plus sign.
    cursor.setPosition(9);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    EXPECT_EQ(SearchQuery(), "linia+druga+Okaz");

    // the button takes no focus away from the editor
    EXPECT_EQ(Button("SpeedButton2")->focusPolicy(), Qt::NoFocus);

    // nothing focused in an editor: the title
    Tiles()->setFocus();
    EXPECT_EQ(SearchQuery(), "Dukat+lwowski+Okaz");
    EXPECT_TRUE(Prompts->texts().isEmpty());
}

TEST_F(RecordWindowPicturesTest, SearchWithNothingAtAllAsksForText)
{
    // The object has no name, so the fallback to the title finds nothing either.
    Open(AddObject(QStringLiteral("MIX")));
    Tiles()->setFocus();
    // Starts as true, so the check below proves that SearchQuery really reported no dialog.
    bool shown = true;
    EXPECT_EQ(SearchQuery(&shown), QString());
    EXPECT_FALSE(shown);
    EXPECT_EQ(Prompts->texts(), QStringList{"Zaznacz dowolny tekst i ponownie wybierz funkcję!"});
}

TEST_F(RecordWindowPicturesTest, PictureFromTheSearchRefreshesTheTiles)
{
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    QImage copied(3, 2, QImage::Format_RGB32);
    copied.fill(Qt::blue);
    // The image has to be on the clipboard before the search window opens, as the click on its
    // button inserts from there.
    QGuiApplication::clipboard()->setImage(copied);
    RecordingShell shell;
    ModalScript script([](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        dialog->reject();
    });
    Form->InternetSearch();
    ASSERT_TRUE(script.ran());
    ASSERT_EQ(Form->WorkPictures.size(), 1u);
    EXPECT_EQ(Tiles()->count(), 1);
    // Here the tiles are refreshed without a selection, unlike after a drop or a choice of files,
    // where the last one added is selected.
    EXPECT_EQ(SelectedTile(), -1);
    EXPECT_TRUE(Form->IsChanged());
    EXPECT_EQ(Prompts->texts(), QStringList{"Zdjęcie zostało wstawione."});
}
