// The record window's picture commands: pictures added from files (chosen or dropped), deleted
// and moved; the web picture search; the scanner and what it hands back.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/MediaFiles.h"
#include "editors/USkanuj.h"
#include "editors/UZnajdzZdjecie.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "reports/PrzygotujWydruk.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/MediaCopy.h"
#include "widgets/UPytanie.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

namespace {

// Local files dragged from the desktop onto the picture tiles.
class TPictureDropFilter : public QObject
{
public:
    TPictureDropFilter(std::function<void(const QStringList &)> dropped, QObject *parent)
        : QObject(parent), Dropped(std::move(dropped))
    {
    }

    // Web links and other addresses are left out. A drag made only of those gives an empty list,
    // and eventFilter then leaves the event to the list widget.
    static QStringList LocalFiles(const QMimeData *data)
    {
        QStringList files;
        if (!data || !data->hasUrls())
            return files;
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
        return files;
    }

protected:
    // True ends the event here, so the list's own drag handling does not see a file drop. False
    // hands it on, which keeps drags without local files as they were.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (LocalFiles(drag->mimeData()).isEmpty())
                return false;
            // The action is fixed to copy, so a source that proposed a move is not told to remove
            // the user's file. acceptProposedAction would bring the proposed action back, hence
            // plain accept.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList files = LocalFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            Dropped(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QStringList &)> Dropped;
};

// Upper case with the dot, the form UpperExtension returns, because AddPictureFile looks for an
// exact match. A type added here belongs in kPictureFilter too, or the file dialog will not offer
// it.
const QStringList kPictureExtensions{QStringLiteral(".JPG"), QStringLiteral(".JPEG"), QStringLiteral(".GIF"),
                                     QStringLiteral(".BMP"), QStringLiteral(".PNG")};

// The extension with its dot, ASCII letters upper-cased; "" without one.
QString UpperExtension(const QString &path)
{
    // Only the name is searched, so a dot in a folder is no extension: photos.old/scan gives an
    // empty text, photos/scan.final.jpg gives .JPG.
    const QString name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    QString extension = name.mid(dot);
    for (QChar &c : extension)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return extension;
}

// The selected text of an editor, else its whole text; memo paragraphs joined by blanks.
QString EditorSearchText(QWidget *focus)
{
    // An editable combo keeps its text in an inner line edit, and the search goes on with that
    // one. A combo with a fixed list gives no text.
    if (auto *combo = qobject_cast<QComboBox *>(focus)) {
        if (!combo->isEditable())
            return QString();
        focus = combo->lineEdit();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(focus))
        return edit->hasSelectedText() ? edit->selectedText() : edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(focus)) {
        const QTextCursor cursor = memo->textCursor();
        // selectedText marks paragraph ends with the Unicode separator while toPlainText uses a
        // newline, so the replacements below cover both.
        QString text = cursor.hasSelection() ? cursor.selectedText() : memo->toPlainText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
        text.replace(QChar::LineSeparator, QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    return QString();
}

} // namespace

const QString TFormDMonety::kPictureFilter = QStringLiteral(
    "Wszystkie obrazy (*.jpg *.jpeg *.bmp *.png *.gif);;Obrazy JPEG (*.jpg *.jpeg);;Mapy bitowe BMP (*.bmp);;Obrazy PNG (*.png);;Obrazy GIF (*.gif)");

// Connects the picture buttons, sets the default file chooser and makes the tiles accept drops. It
// is to run once for a window: a second run would connect each button again, and one click would
// then act twice.
void TFormDMonety::SetUpPictureCommands()
{
    ui->SpeedButtonGora->setEnabled(false);
    ui->SpeedButtonDol->setEnabled(false);
    for (QPushButton *button : {ui->BitBtn4, ui->SpeedButton2, ui->BitBtn1})
        button->setEnabled(true);
    // reached from the keyboard as well: Alt+U and Alt+K
    ui->SpeedButton2->setText(QStringLiteral("Sz&ukaj"));
    ui->BitBtn1->setText(QStringLiteral("S&kanuj"));
    connect(ui->BitBtn4, &QPushButton::clicked, this, &TFormDMonety::BitBtn4Click);
    connect(ui->BitBtnUsun, &QPushButton::clicked, this, &TFormDMonety::BitBtnUsunClick);
    connect(ui->SpeedButtonGora, &QPushButton::clicked, this, &TFormDMonety::SpeedButtonGoraClick);
    connect(ui->SpeedButtonDol, &QPushButton::clicked, this, &TFormDMonety::SpeedButtonDolClick);
    // the search reads the editor that had the focus: its button must not take it
    ui->SpeedButton2->setFocusPolicy(Qt::NoFocus);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TFormDMonety::InternetSearch);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormDMonety::BitBtn1Click);

    // Held as a function that can be exchanged. BitBtn4Click uses whatever is set and takes an
    // unset one as no files chosen.
    ChoosePictureFiles = [](QWidget *parent, const QString &filter) {
        QFileDialog dialog(parent);
        // Qt's own dialog, as everywhere in the program: the same under any desktop, by keys alone
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(filter);
        FileDialogFolders::startAt(dialog, TFileKind::Picture);
        return FileDialogFolders::exec(dialog, TFileKind::Picture);
    };
    QListWidget *list = ui->ListView1;
    list->setAcceptDrops(true);
    list->viewport()->setAcceptDrops(true);
    // Drag events of an item view arrive at its viewport, so the filter has to sit there. The list
    // is its parent and deletes it.
    list->viewport()->installEventFilter(new TPictureDropFilter(
        [this](const QStringList &files) {
            // A file that is refused does not hold up the ones after it, unlike in BitBtn4Click,
            // where the first failed copy ends the loop.
            for (const QString &file : files)
                AddPictureFile(file);
        },
        list));
}

// Adds a picture at the end and passes its index to the refresh. With always false the window is
// not marked changed during loading; a scan passes true, as it comes from the user in any case.
void TFormDMonety::AppendPicture(const TPlikM &picture, bool always)
{
    WorkPictures.push_back(picture);
    RefreshMediaLists(int(WorkPictures.size()) - 1, false, true);
    if (always || !Loading)
        SetChanged(true);
}

void TFormDMonety::BitBtn4Click()
{
    const QStringList files = ChoosePictureFiles ? ChoosePictureFiles(this, kPictureFilter) : QStringList();
    if (files.isEmpty())
        return;
    // The count shows afterwards whether anything was added. If the second of three copies fails,
    // one picture stays and the window is changed; if the first fails, nothing is marked or
    // refreshed.
    const size_t before = WorkPictures.size();
    for (const QString &file : files) {
        TPlikM picture;
        // a copy that failed is told and ends the loop; the pictures added so far stay
        if (!StoreMediaFileOrTell(picture.Path, file))
            break;
        picture.Name = FileBaseName(file);
        picture.PrintFlag = QStringLiteral("1");
        WorkPictures.push_back(picture);
    }
    if (WorkPictures.size() == before)
        return;
    if (!Loading)
        SetChanged(true);
    RefreshMediaLists(int(WorkPictures.size()) - 1, false, true);
}

// Takes the picture out of the working copy only. Its file is not touched here, and the object
// keeps the picture until a save.
void TFormDMonety::BitBtnUsunClick()
{
    const int selected = SelectedPicture();
    if (selected < 0 || !FormPytanie || !FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wybrany plik?")))
        return;
    WorkPictures.erase(WorkPictures.begin() + selected);
    if (!Loading)
        SetChanged(true);
    // The index before the deleted one is passed on: deleting 3 gives 2, deleting 0 stays at 0.
    RefreshMediaLists(std::max(0, selected - 1), false, true);
}

// Swaps the picture with the one before it. Index 0 and a negative index for no selection do
// nothing. The refresh gets the new index, so repeated clicks carry the same picture further.
void TFormDMonety::SpeedButtonGoraClick()
{
    const int selected = SelectedPicture();
    if (selected <= 0)
        return;
    // the print flag goes with its picture
    std::swap(WorkPictures[size_t(selected)], WorkPictures[size_t(selected - 1)]);
    if (!Loading)
        SetChanged(true);
    RefreshMediaLists(selected - 1, false, true);
}

void TFormDMonety::SpeedButtonDolClick()
{
    const int selected = SelectedPicture();
    // With 4 pictures index 3 is the last, since 3 + 1 reaches the size. The negative test has to
    // stand first: size_t(-1) + 1 wraps to 0 and would pass the second one.
    if (selected < 0 || size_t(selected) + 1 >= WorkPictures.size())
        return;
    std::swap(WorkPictures[size_t(selected)], WorkPictures[size_t(selected + 1)]);
    if (!Loading)
        SetChanged(true);
    RefreshMediaLists(selected + 1, false, true);
}

// Takes one dropped file through its tests, each telling the user why it refuses. Apart from an
// empty path, which is passed over silently, false has been explained by then; true means the
// picture is in the working list.
bool TFormDMonety::AddPictureFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (!gAutoCopyMultimedia) {
        Prompt::information(QStringLiteral(
            "Aby użyć tej funkcji, należy włączyć opcję Automatycznie kopiuj zdjęcia do folderu na zdjęcia!"));
        if (OnShowSettings)
            OnShowSettings(1);
        return false;
    }
    if (!kPictureExtensions.contains(UpperExtension(path))) {
        Prompt::information(QStringLiteral("Program umożliwia wstawienie tylko plików z rozszerzeniem (jpg, jpeg, gif, bmp, png)!"));
        return false;
    }
    TPlikM picture;
    // The file is stored before the list is touched, so a failed copy leaves no entry without a
    // file.
    if (!StoreMediaFileOrTell(picture.Path, path))
        return false;
    picture.Name = FileBaseName(path);
    picture.PrintFlag = QStringLiteral("1");
    AppendPicture(picture, false);
    return true;
}

// The query comes from the first source that has text: the selection or content of the focused
// editor, then the title panel. The module's singular name follows after a plus sign, so "5 1934"
// in a module named Moneta becomes "5 1934+Moneta".
void TFormDMonety::InternetSearch()
{
    QString text = EditorSearchText(focusWidget());
    if (text.isEmpty())
        text = ui->PanelTytul->text().trimmed();
    if (text.isEmpty()) {
        Prompt::information(QStringLiteral("Zaznacz dowolny tekst i ponownie wybierz funkcję!"));
        return;
    }
    if (CurrentObject && gCatalogue) {
        if (const KWModulItem *module = gCatalogue->FindModule(CurrentObject->KOD))
            text += QLatin1Char('+') + module->NameSingle;
    }
    if (!FormZnajdzZdjecie)
        return;
    // The search window gets a pointer to the working pictures and can add to them directly. That
    // is why only a refresh and the changed flag follow here, and only when it reports an
    // insertion.
    FormZnajdzZdjecie->SetQuery(text, &WorkPictures);
    FormZnajdzZdjecie->exec();
    if (FormZnajdzZdjecie->PictureInserted) {
        RefreshMediaLists(-1, false, true);
        SetChanged(true);
    }
}

// The scanner window is reset and given its callback only while it is not visible. A further click
// during a scan just shows it again and leaves its state alone.
void TFormDMonety::BitBtn1Click()
{
    if (!FormSkanuj)
        return;
    if (!FormSkanuj->isVisible()) {
        FormSkanuj->Reset();
        FormSkanuj->SetCallback(&TFormDMonety::ScanFinished, this, 1);
    }
    FormSkanuj->ShowFor(this);
}

// The callback handed to the scanner, with the record window as its argument. If that is not a
// record window, nothing is inserted, a visible scanner is brought to the front and -1 is
// returned.
int TFormDMonety::ScanFinished(QWidget *window, int)
{
    if (auto *form = qobject_cast<TFormDMonety *>(window))
        return form->InsertScan();
    if (FormSkanuj && FormSkanuj->isVisible()) {
        FormSkanuj->raise();
        FormSkanuj->activateWindow();
    }
    return -1;
}

// Takes the scan as a PDF document for insert kind 2 and as a picture for the others. It returns 0
// when something was added and -1 when not.
int TFormDMonety::InsertScan()
{
    if (!FormSkanuj)
        return -1;
    // The path, name and sizes are read from the scanner after it has closed, so closing it must
    // not clear them.
    FormSkanuj->close();
    if (!isVisible())
        return -1;
    const QString scan = FormSkanuj->CurrentPicturePath;
    if (FormSkanuj->GetInsertKind() != 2) {
        TPlikM picture;
        if (!StoreMediaFileOrTell(picture.Path, scan))
            return -1;
        picture.Name = FormSkanuj->DocumentName;
        picture.PrintFlag = QStringLiteral("1");
        AppendPicture(picture, true);
        return 0;
    }
    const QFileInfo info(scan);
    // The PDF lies beside the scan. completeBaseName cuts only the last extension, so scan.01.png
    // becomes scan.01.pdf.
    const QString pdf = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
    // An empty or absent file counts as a failure even when the conversion reports success.
    if (!ImageFileToPdf(scan, pdf, 2, FormSkanuj->PictureWidth, FormSkanuj->PictureHeight) || QFileInfo(pdf).size() <= 0) {
        Prompt::error(QStringLiteral("Nie można zapisać pliku: ") + pdf);
        return -1;
    }
    QString stored;
    if (!StoreMediaFileOrTell(stored, pdf))
        return -1;
    const bool inMedia = IsMediaFolderPath(stored);
    QTreeWidget *list = ui->ListViewPlikiDodatkowe;
    // Passing the list as parent appends the row at once. A file in the media folder gets L and
    // its stored path in the last two columns; for one elsewhere both stay empty and only the
    // resolved path in column 1 tells where it is.
    auto *row = new QTreeWidgetItem(list, QStringList{FormSkanuj->DocumentName, ResolveMediaPath(stored, true), QString(),
                                                      inMedia ? QStringLiteral("L") : QString(),
                                                      inMedia ? stored : QString()});
    // Earlier selections are cleared so that the new document is the only one selected when the
    // selection handler runs.
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    ListViewPlikiDodatkoweSelectItem();
    // The caption counts the rows, so the new one has to be in the list already.
    UpdatePageCaptions();
    SetChanged(true);
    // the user asked for a PDF file: where it went, as for every file written on request
    Prompt::information(Shell::writtenText(row->text(1)));
    return 0;
}

// Accepting, rejecting and closing the dialog all hide it, so handling the event here covers each
// of these ways out.
void TFormDMonety::hideEvent(QHideEvent *event)
{
    // the scanner belongs to this window: a running scan ends with it
    if (FormSkanuj && FormSkanuj->isVisible())
        FormSkanuj->close();
    QDialog::hideEvent(event);
}
