// The scanner window over SANE's test backend: a scan turned into a JPEG, turning, naming and
// "Wstaw", the failures, a cancelled slow scan, and the record window taking the scan over as a
// picture or as an A4 PDF document.
#include "RecordWindowFixture.h"

#include "bench/support/PhotoGenerator.h"
#include "support/ModalScript.h"
#include "support/ReadOnlyFolder.h"
#include "support/SaneTestBackend.h"

#include "core/MediaFiles.h"
#include "editors/USkanowanie.h"
#include "editors/USkanuj.h"
#include "platform/Shell.h"
#include "reports/PrzygotujWydruk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Runs the scanner window against a simulated device and follows a scan from the dialog to the
// temporary JPEG, through turning and naming, to the record that takes it over. ScannerWindowTest
// supplies the window, temporary folders and a callback that logs what the window reports; its
// Scan and Insert helpers press the same controls a user would. Tests of the whole path swap that
// callback for the record window's own by opening the scanner from there. PDF results are examined
// with command-line tools started by RunTool, which returns an empty string when a tool fails or
// takes over a minute.
QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in;
// inside a helper they would leave only the helper and the test would run on. A missing tool fails
// the run where CI is "true" and skips the test elsewhere.
#define REQUIRE_POPPLER()                                                                                              \
    do {                                                                                                               \
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {                                     \
            if (qgetenv("CI") == "true")                                                                               \
                FAIL() << "pdfinfo is missing (scripts/install-deps installs poppler-utils)";                         \
            GTEST_SKIP() << "pdfinfo is missing";                                                                      \
        }                                                                                                              \
    } while (false)

// The picture as the window shows it: the box around its red, green and blue quarters (the white
// one lies on the white mat), cut from a shot of the picture area.
QImage ShownPicture(QWidget *area)
{
    // The picture is scaled and placed by the widget, so its position is found from the colours
    // and not computed.
    const QImage shot = area->grab().toImage();
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            for (int q = 0; q < 3; ++q) {
                // All three channels must lie within 60 of a quarter's colour, which tolerates
                // JPEG and scaling noise.
                const QColor &k = PhotoGenerator::kQuarters[q];
                if (std::abs(c.red() - k.red()) < 60 && std::abs(c.green() - k.green()) < 60
                    && std::abs(c.blue() - k.blue()) < 60)
                    box |= QRect(x, y, 1, 1);
            }
        }
    // If no pixel matched, the box is still null and copy() returns the whole shot, so the
    // callers' checks of shape and colour then work on the full area.
    return shot.copy(box);
}

} // namespace

// Adds a scanner window to the record window fixture. Calls collects what the window passes to its
// callback: the pair given to SetCallback on an insert, and a null pointer with -1 after a scan
// ends or is cancelled.
class ScannerWindowTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        ASSERT_TRUE(Media.isValid() && Reports.isValid());
        // Ends in a slash because file names are appended directly, as the failure text in the
        // copy test shows.
        gMultimediaFolder = Media.path() + u'/';
        gReportsFolder = Reports.path() + u'/';
        SaneTestBackend::Configure();
        // Built on the record window, which is why TearDown destroys it before the base fixture is
        // taken down.
        Window = std::make_unique<TFormSkanuj>(Form.get());
        FormSkanuj = Window.get();
        // Form and 7 are arbitrary markers to be recognised when the window hands them back; the
        // callback only logs them and returns -1.
        Window->SetCallback([this](QWidget *data, int value) {
            Calls.push_back({data, value});
            return -1;
        }, Form.get(), 7);
    }
    void TearDown() override
    {
        FormSkanuj = nullptr;
        Window.reset();
        RecordWindowTest::TearDown();
    }

    // Reads the folder anew on each call, sorted by name, so a test can compare the files before
    // and after a step.
    QStringList TempFiles() const
    {
        return QDir(TFormSkanuj::TempFolder()).entryList(QDir::Files, QDir::Name);
    }
    // Looks a control up by object name and gives null when the name or the type does not match;
    // callers use the result unchecked.
    template <class T = QWidget>
    T *Control(const char *name) const
    {
        return Window->findChild<T *>(QLatin1String(name));
    }
    // "Rozpocznij skanowanie", then "Skanuj" in the scan window.
    bool Scan()
    {
        // Must exist before Button3Click, which returns only after the scan dialog has closed. The
        // result is false when no dialog came up within the limit.
        ModalScript script([](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonSkanuj")), Qt::LeftButton);
        }, 30000);
        Window->Button3Click();
        return script.ran();
    }
    // Types the name and confirms it as "Wstaw" does; the choice between picture and A4 document
    // has to be made before this call.
    void Insert(const QString &name)
    {
        Control<QLineEdit>("AdvEditNazwaDookumentu")->setText(name);
        Window->SpeedButtonZatwierdzClick();
    }

    QTemporaryDir Media;
    QTemporaryDir Reports;
    std::unique_ptr<TFormSkanuj> Window;
    std::vector<std::pair<QWidget *, int>> Calls;
};

TEST_F(ScannerWindowTest, ScanTurnAndInsert)
{
    REQUIRE_SANE_TEST_BACKEND();
    // A patterned picture, because the brightness probe after four turns would prove nothing on a
    // plain one.
    SaneTestBackend::Configure({"test-picture \"Color pattern\""});
    Window->Reset();
    Window->show();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Skaner"));
    EXPECT_FALSE(Control("SpeedButtonZatwierdz")->isVisibleTo(Window.get()));
    EXPECT_FALSE(Control("AdvGroupBoxObrot")->isVisibleTo(Window.get()));

    ASSERT_TRUE(Scan());
    EXPECT_TRUE(Prompts->texts().isEmpty());
    // the converted JPEG alone is left
    const QStringList files = TempFiles();
    ASSERT_EQ(files.size(), 1);
    // The temporary name is a GUID in braces with upper-case digits, so successive files do not
    // collide.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F-]{36}\\}\\.jpeg$")).match(files[0]).hasMatch());
    EXPECT_EQ(Window->CurrentPicturePath, TFormSkanuj::TempFolder() + files[0]);
    QImageReader reader(Window->CurrentPicturePath);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage first = reader.read();
    EXPECT_EQ(first.size(), QSize(Window->PictureWidth, Window->PictureHeight));
    // Taller than wide, so that a quarter turn is visible in the size alone.
    EXPECT_GT(Window->PictureHeight, Window->PictureWidth);
    for (const char *shown : {"SpeedButtonZatwierdz", "AdvGroupBoxObrot", "AdvEditNazwaDookumentu", "DokumentJakoZdjecie",
                              "DokumentJakoA4Pionowo"})
        EXPECT_TRUE(Control(shown)->isVisibleTo(Window.get())) << shown;
    // A finished scan reports null and -1, not the registered pair; that pair is kept for the
    // insert.
    EXPECT_EQ(Calls, (std::vector<std::pair<QWidget *, int>>{{nullptr, -1}}));

    // four turns to the right: the first orientation again, one file each time
    for (int turn = 1; turn <= 4; ++turn) {
        QTest::mouseClick(Control<QPushButton>("SpeedButton1"), Qt::LeftButton);
        EXPECT_EQ(TempFiles().size(), 1);
        const QSize size(Window->PictureWidth, Window->PictureHeight);
        // Odd turns swap width and height and even turns restore them, so after the fourth the
        // size is the first one again.
        EXPECT_EQ(size, turn % 2 ? first.size().transposed() : first.size());
        EXPECT_EQ(QImage(Window->CurrentPicturePath).size(), size);
    }
    const QImage back(Window->CurrentPicturePath);
    // Away from the centre, since the middle of a picture stays in place even when it is upside
    // down. The tolerance of 40 grey levels allows for the loss of saving a JPEG again on each
    // turn.
    const QPoint probe(first.width() / 4, first.height() / 3);
    EXPECT_LT(std::abs(qGray(back.pixel(probe)) - qGray(first.pixel(probe))), 40);
    // a turn that fails keeps the picture and its size
    const QString current = Window->CurrentPicturePath;
    // Moving the file away makes the turn fail on reading. It is moved back afterwards because the
    // inserts below need it.
    QFile::rename(current, current + QStringLiteral(".away"));
    Window->SpeedButton1Click(1);
    EXPECT_EQ(Window->CurrentPicturePath, current);
    EXPECT_EQ(QSize(Window->PictureWidth, Window->PictureHeight), first.size());
    QFile::rename(current + QStringLiteral(".away"), current);

    // "Wstaw": a name is needed; forbidden characters become "_"; a taken name gets a number
    Calls.clear();
    Insert(QString());
    EXPECT_EQ(Prompts->texts(), QStringList{"Podaj nazwę pliku!"});
    EXPECT_TRUE(Calls.empty());
    Insert(QStringLiteral("a/b:c"));
    EXPECT_EQ(Window->CurrentPicturePath, TFormSkanuj::TempFolder() + QStringLiteral("a_b_c.jpeg"));
    // The typed name is kept as it is for the record; only the file name has its characters
    // replaced.
    EXPECT_EQ(Window->DocumentName, QStringLiteral("a/b:c"));
    Insert(QStringLiteral("a/b:c"));
    // The second insert starts from a_b_c.jpeg itself, finds that name taken and moves on to
    // "(2)", leaving the earlier file where it was.
    EXPECT_EQ(Window->CurrentPicturePath, TFormSkanuj::TempFolder() + QStringLiteral("a_b_c (2).jpeg"));
    EXPECT_TRUE(TempFiles().contains(QStringLiteral("a_b_c.jpeg")));
    EXPECT_EQ(Calls, (std::vector<std::pair<QWidget *, int>>{{Form.get(), 7}, {Form.get(), 7}}));
    // Kind 1 is the picture and 2 the A4 document, which follows the radio button.
    EXPECT_EQ(Window->GetInsertKind(), 1);
    Control<QRadioButton>("DokumentJakoA4Pionowo")->setChecked(true);
    EXPECT_EQ(Window->GetInsertKind(), 2);
}

TEST_F(ScannerWindowTest, ScannerFailures)
{
    REQUIRE_SANE_TEST_BACKEND();
    // Separates three endings: a device error opens the dialog and gives a message, a missing
    // device gives the message without a dialog, and a cancel from the device is no error, so it
    // gives no message but still calls back once.
    const struct {
        const char *Case;
        QStringList Lines;
        bool Backend;
        bool DialogShown;
        QStringList Messages;
        size_t Callbacks;
    } cases[] = {
        {"device error", {"read-status-code \"SANE_STATUS_IO_ERROR\""}, true, true, {"Nie można połączyć się ze skanerem!"}, 0},
        {"no device", {}, false, false, {"Nie można połączyć się ze skanerem!"}, 0},
        {"cancelled by the device", {"read-status-code \"SANE_STATUS_CANCELLED\""}, true, true, {}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        SaneTestBackend::Configure(c.Lines, c.Backend);
        // Cleared first so that the old object is gone before the new one is built; a plain
        // assignment would construct the new one while the old still lived.
        Prompts.reset();
        Prompts = std::make_unique<ScriptedPrompt>();
        Calls.clear();
        Window->Reset();
        // Scan() waits for a dialog, so the case that must not open one presses the button
        // directly.
        if (c.DialogShown)
            EXPECT_TRUE(Scan());
        else
            Window->Button3Click();
        EXPECT_EQ(Prompts->texts(), c.Messages);
        EXPECT_EQ(Calls.size(), c.Callbacks);
        EXPECT_TRUE(Window->CurrentPicturePath.isEmpty());
        EXPECT_TRUE(TempFiles().isEmpty());
        EXPECT_FALSE(Control("SpeedButtonZatwierdz")->isVisibleTo(Window.get()));
    }
}

TEST_F(ScannerWindowTest, CancelEndsASlowScanWithTheWindowAnswering)
{
    REQUIRE_SANE_TEST_BACKEND();
    // Delayed reads of small blocks stretch the scan well past the 400 ms after which it is
    // cancelled.
    SaneTestBackend::Configure({"read-delay true", "read-delay-duration 200000", "read-limit true", "read-limit-size 64"});
    int ticks = 0;
    QTimer answering;
    // Counts turns of the event loop; a scan that blocked the thread would keep the count from
    // growing.
    QObject::connect(&answering, &QTimer::timeout, [&ticks] { ++ticks; });
    answering.start(20);
    QElapsedTimer sinceCancel;
    ModalScript script([&](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonSkanuj")), Qt::LeftButton);
        // Runs inside the dialog's own event loop while the scan is under way. With the dialog as
        // its context, the timer is dropped if the dialog goes away first.
        QTimer::singleShot(400, dialog, [dialog, &sinceCancel] {
            // Proves that there is still a scan to stop; a cancel after the end would test
            // nothing.
            EXPECT_TRUE(static_cast<TFormSkanowanie *>(dialog)->IsScanning());
            sinceCancel.start();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonAnuluj")), Qt::LeftButton);
        });
    }, 10000);
    Window->Button3Click();
    ASSERT_TRUE(script.ran());
    // The clock starts only in the delayed step, and elapsed() has no meaning on a timer that was
    // never started.
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 1000);
    // about 20 ticks in the 400 ms before the cancel; a loop blocked by the scan fires a missed
    // timer once, so a handful proves it ran even on a machine too busy to keep the pace
    EXPECT_GE(ticks, 4) << "the event loop ran while the scan did";
    // A cancelled scan reports the same null and -1 as a finished one, so the callback alone does
    // not tell them apart; here the empty folder does.
    EXPECT_EQ(Calls, (std::vector<std::pair<QWidget *, int>>{{nullptr, -1}}));
    EXPECT_TRUE(Prompts->texts().isEmpty());
    EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ScannerWindowTest, ClosingTheWindowStopsARunningScan)
{
    REQUIRE_SANE_TEST_BACKEND();
    SaneTestBackend::Configure({"read-delay true", "read-delay-duration 200000", "read-limit true", "read-limit-size 64"});
    Window->show();
    QElapsedTimer sinceClose;
    ModalScript script([&](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonSkanuj")), Qt::LeftButton);
        // Closes the scanner window and not the dialog, which must stop the scan and let the
        // blocked Button3Click return.
        QTimer::singleShot(300, Window.get(), [this, &sinceClose] {
            sinceClose.start();
            Window->close();
        });
    }, 10000);
    Window->Button3Click();
    ASSERT_TRUE(script.ran());
    EXPECT_LT(sinceClose.elapsed(), 1000);
    // The dialog object can still be reached after closing, so its state can be asked directly.
    EXPECT_FALSE(Window->ScanDialog()->IsScanning());
    EXPECT_TRUE(Window->CurrentPicturePath.isEmpty());
}

TEST_F(ScannerWindowTest, RecordWindowTakesTheScanOver)
{
    REQUIRE_SANE_TEST_BACKEND();
    REQUIRE_POPPLER();
    // With copying on, the inserted file is stored under the multimedia folder and the record
    // keeps a path that starts with "#".
    gAutoCopyMultimedia = true;
    const struct {
        const char *Case;
        bool Document;
        int Turns;
        const char *PageSize;
    } cases[] = {
        {"picture", false, 0, nullptr},
        {"tall document", true, 0, "595 x 842 pts (A4)"},
        {"wide document", true, 1, "842 x 595 pts (A4)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        Prompts->clear();
        TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
        Form->hide();
        Open(object);
        SaneTestBackend::Configure();
        // the record window's own callback this time
        Form->BitBtn1Click();
        ASSERT_TRUE(Window->isVisible());
        ASSERT_TRUE(Scan());
        EXPECT_TRUE(Window->isVisible()) << "brought forward after the scan";
        for (int turn = 0; turn < c.Turns; ++turn)
            Window->SpeedButton1Click(1);
        if (c.Document)
            Control<QRadioButton>("DokumentJakoA4Pionowo")->setChecked(true);
        // Hands the scan to the record window, which is expected to take it and leave the scanner
        // window hidden.
        Insert(QStringLiteral("Skan 1"));
        EXPECT_FALSE(Window->isVisible());
        EXPECT_TRUE(Form->IsChanged());
        // The stored form is "#", a GUID in braces and the extension; the typed name "Skan 1" is
        // not part of it.
        const QRegularExpression stored(QStringLiteral("^#\\{[0-9A-F-]{36}\\}\\.(jpeg|pdf)$"));
        if (!c.Document) {
            ASSERT_EQ(Form->WorkPictures.size(), 1u);
            EXPECT_EQ(Form->WorkPictures[0].Name, QStringLiteral("Skan 1"));
            EXPECT_EQ(Form->WorkPictures[0].PrintFlag, QStringLiteral("1"));
            EXPECT_TRUE(stored.match(Form->WorkPictures[0].Path).hasMatch());
            // The stored path has to be resolved before the file can be opened. Its size is
            // compared with the scanner window's fields, which keep their values after the window
            // is hidden.
            EXPECT_EQ(QImage(ResolveMediaPath(Form->WorkPictures[0].Path, true)).size(),
                      QSize(Window->PictureWidth, Window->PictureHeight));
            EXPECT_EQ(Find<QListWidget>(QStringLiteral("ListView1"))->count(), 1);
            EXPECT_TRUE(Prompts->texts().isEmpty());
            continue;
        }
        auto *documents = Find<QTreeWidget>(QStringLiteral("ListViewPlikiDodatkowe"));
        // Fatal, because the row is dereferenced right after it.
        ASSERT_EQ(documents->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = documents->topLevelItem(0);
        EXPECT_EQ(row->text(0), QStringLiteral("Skan 1"));
        EXPECT_EQ(row->text(3), QStringLiteral("L"));
        EXPECT_TRUE(stored.match(row->text(4)).hasMatch()) << row->text(4).toStdString();
        EXPECT_TRUE(row->text(4).endsWith(QStringLiteral(".pdf")));
        // Column 4 holds the stored short path and column 1 the full path it resolves to.
        EXPECT_EQ(row->text(1), ResolveMediaPath(row->text(4), true));
        EXPECT_TRUE(row->isSelected());
        EXPECT_EQ(TabText("TabSheetDokumenty"), QStringLiteral("Dokumenty/ Strony WWW (1)"));
        const QString pdf = row->text(1);
        // the PDF asked for says where it went
        EXPECT_EQ(Prompts->texts(), QStringList{Shell::writtenText(pdf)});
        // pdfinfo pads its values with spaces after the colon; removing them lets the checks use
        // fixed strings.
        const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf}).replace(QRegularExpression(QStringLiteral(":\\s+")), QStringLiteral(":"));
        // The line break in the pattern keeps a count such as 12 from passing as 1.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Page size:") + QLatin1String(c.PageSize))) << info.toStdString();
        // the scan (solid black) covers the page's centre
        const QString png = Reports.filePath(QStringLiteral("strona"));
        // With -singlefile the tool adds only ".png" to the given name and no page number. Its
        // result is not looked at here, as a failure shows up as a null image below.
        RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, png});
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_LT(qGray(page.pixel(page.width() / 2, page.height() / 2)), 40);
    }
}

// A scan that cannot be copied into "Multimedia", as a picture or as a PDF document: told with
// the reason, and nothing links the scanner's own temporary file.
TEST_F(ScannerWindowTest, AScanThatCannotBeCopiedInIsToldAndLinksNothing)
{
    REQUIRE_SANE_TEST_BACKEND();
    gAutoCopyMultimedia = true;
    for (const bool document : {false, true}) {
        SCOPED_TRACE(document ? "document" : "picture");
        TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
        Form->hide();
        Open(object);
        // Cleared after Open, so the single message counted below can only come from the scan or
        // the insert.
        Prompts->clear();
        SaneTestBackend::Configure();
        Form->BitBtn1Click();
        ASSERT_TRUE(Scan());
        if (document)
            Control<QRadioButton>("DokumentJakoA4Pionowo")->setChecked(true);
        {
            // Locked only now, since the scan must succeed first and only the copy may fail. The
            // guard ends with this block, before the folder is inspected.
            ReadOnlyFolder readOnly(Media.path());
            // Some accounts, such as root, can write despite the permissions, and then the failure
            // cannot be provoked.
            if (readOnly.writable())
                GTEST_SKIP() << "the folder cannot be made read-only here";
            Insert(QStringLiteral("Skan 1"));
        }
        ASSERT_EQ(Prompts->texts().size(), 1) << Prompts->texts().join(u'|').toStdString();
        const QString head = QStringLiteral("Nie można skopiować pliku: ");
        // Built from the global because the message names the target folder exactly as it is set,
        // closing slash included.
        const QString into = QStringLiteral(" do folderu: ") + gMultimediaFolder + QStringLiteral("\n\n");
        const QString told = Prompts->texts().front();
        EXPECT_TRUE(told.startsWith(head) && told.contains(into)) << told.toStdString();
        EXPECT_TRUE(told.contains(document ? QStringLiteral(".pdf") : QStringLiteral(".jpeg"))) << told.toStdString();
        // Counts what follows the fixed part of the message: more than five characters must
        // remain, which is where the reason stands.
        EXPECT_GT(told.size() - told.indexOf(into), into.size() + 5) << "no reason given";
        EXPECT_TRUE(Form->WorkPictures.empty());
        EXPECT_EQ(Find<QTreeWidget>(QStringLiteral("ListViewPlikiDodatkowe"))->topLevelItemCount(), 0);
        // A failed insert must leave no trace: no picture, no document row, no change flag and no
        // partly written file.
        EXPECT_FALSE(Form->IsChanged());
        EXPECT_TRUE(QDir(Media.path()).isEmpty());
    }
}

// Fails once on the source and once on the target folder, then succeeds with the same picture,
// which shows that the refusals came from the paths and not from the other arguments.
TEST_F(ScannerWindowTest, PdfOfAPictureThatCannotBeReadIsNotWritten)
{
    const QString pdf = Reports.filePath(QStringLiteral("a.pdf"));
    EXPECT_FALSE(ImageFileToPdf(Reports.filePath(QStringLiteral("brak.jpeg")), pdf, 2, 10, 10));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString source = Reports.filePath(QStringLiteral("a.png"));
    picture.save(source);
    EXPECT_FALSE(ImageFileToPdf(source, Reports.filePath(QStringLiteral("brak/folder/a.pdf")), 2, 20, 10));
    EXPECT_TRUE(ImageFileToPdf(source, pdf, 2, 20, 10));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// A phone's portrait shot, stored on its side with its orientation tag, shows upright; "W prawo
// o 90°" turns what the user sees and leaves a file upright with no tag left to apply.
TEST_F(ScannerWindowTest, TurningAPortraitShotTurnsWhatIsShown)
{
    // The folder is made here because no scan runs in this test to create it.
    QDir().mkpath(TFormSkanuj::TempFolder());
    Window->resize(700, 600);
    Window->show();
    // Orientations 6 and 8 are the two quarter turns, in opposite directions, so a turn applied
    // the wrong way round would show in one of them.
    for (int orientation : {6, 8}) {
        SCOPED_TRACE(orientation);
        const QString photo = TFormSkanuj::TempFolder() + QStringLiteral("portret%1.jpeg").arg(orientation);
        ASSERT_TRUE(PhotoGenerator::WritePhoto(photo, QSize(300, 400), orientation));
        // Fills in by hand what a scan would have set. The size is the one seen upright, 300 x
        // 400, whatever way the pixels are stored.
        Window->CurrentPicturePath = photo;
        Window->PictureWidth = 300;
        Window->PictureHeight = 400;
        QWidget *area = Control("PaintBoxGlowneZdjecie");
        const QImage before = ShownPicture(area);
        EXPECT_GT(before.height(), before.width());
        EXPECT_TRUE(PhotoGenerator::LooksUpright(before));

        // the turning buttons show once a scan is in; the photo here did not come from one
        Control<QPushButton>("SpeedButton1")->click();
        // The turned picture goes into a new file and the old one is deleted.
        ASSERT_NE(Window->CurrentPicturePath, photo);
        EXPECT_FALSE(QFileInfo::exists(photo));
        EXPECT_EQ(QSize(Window->PictureWidth, Window->PictureHeight), QSize(400, 300));
        QImageReader stored(Window->CurrentPicturePath);
        // Without this setting fixed, the reader could apply a leftover tag and hide it; size()
        // must speak of the pixels as stored.
        stored.setAutoTransform(false);
        EXPECT_EQ(stored.transformation(), QImageIOHandler::TransformationNone);
        EXPECT_EQ(stored.size(), QSize(400, 300));
        // the left half's quarters, red over blue, now lie along the top: blue, red
        const QImage after = ShownPicture(area);
        EXPECT_GT(after.width(), after.height());
        // The numbers index kQuarters: 0 red, 1 green, 2 blue. A turn to the right moves bottom
        // left to top left (blue), top left to top right (red) and top right to bottom right
        // (green).
        EXPECT_EQ(PhotoGenerator::QuarterAt(after, 0.25, 0.25), 2);
        EXPECT_EQ(PhotoGenerator::QuarterAt(after, 0.75, 0.25), 0);
        EXPECT_EQ(PhotoGenerator::QuarterAt(after, 0.75, 0.75), 1);
        QFile::remove(Window->CurrentPicturePath);
    }
}
