// The person picker: loading at activation, the list with its search and filters, sorting by
// column, choosing, and the picture with its caption.
#include "genealogy/ListaOsobSlownikQUIZ.h"

#include "ui_ListaOsobSlownikQUIZ.h"

#include "core/Wyszukiwanie.h"
#include "genealogy/_gedcom.h"
#include "platform/PathCase.h"
#include "platform/Prompt.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/Rotate.h"
#include "widgets/WaitCursor.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

TFormListaOsobGQ *FormListaOsobGQ = nullptr;

namespace {

const QString kLoadError =
    QStringLiteral("Wystąpił błąd podczas wczytywania danych. Proszę wybrać inny plik z danymi!");
// Where ZnajdzDane stops collecting rows while AdvOfficeCheckBoxShowOnyl200 is checked.
constexpr int kRowLimit = 200;
// At most this many lines of damaged records in the one message after a load.
constexpr int kShownLoadErrors = 20;

// The width of the longest text KWData::Format can make in this font: every qualifier, alone and
// with a range, with every month, the widest day and the widest year.
int LongestDateTextWidth(const QFontMetrics &metrics)
{
    // Needs a list with at least one text, since the result of max_element is dereferenced. Of
    // equally wide texts the first is returned.
    const auto widest = [&metrics](const QStringList &texts) {
        return *std::max_element(texts.begin(), texts.end(), [&metrics](const QString &a, const QString &b) {
            return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
        });
    };
    QStringList digits;
    // Zero is left out because the digit found is repeated four times to make the year, and there
    // is no year 0 in QDate. If 8 is the widest, the year is 8888.
    for (char digit = '1'; digit <= '9'; ++digit)
        digits << QString(QLatin1Char(digit));
    const QString widestDigit = widest(digits);
    const int year = QString(4, widestDigit.front()).toInt();
    int width = 0;
    for (int month = 1; month <= 12; ++month) {
        KWDatePart part;
        QStringList days;
        for (int day = 1; day <= QDate(year, month, 1).daysInMonth(); ++day) {
            part.Day = day;
            part.Month = month;
            part.Year = year;
            part.Value = QDate(year, month, day);
            days << part.DayText();
        }
        // The list starts with day 1 at index 0, hence the plus one: the text at index 27 belongs
        // to day 28. The part still holds the month's last day from the loop, so Day and Value are
        // both set back to the widest.
        const int day = int(days.indexOf(widest(days))) + 1;
        part.Day = day;
        part.Value = QDate(year, month, day);
        // Each qualifier is measured with a single date and then with both ends of a range, and
        // the larger width is kept.
        for (const char qualifier : {'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', '0'}) {
            KWData date;
            date.Qualifier = qualifier;
            date.First = part;
            width = std::max(width, metrics.horizontalAdvance(date.Format()));
            date.Second = part;
            width = std::max(width, metrics.horizontalAdvance(date.Format()));
        }
    }
    return width;
}

// The message of a failed load; with the cause when the GEDCOM reader refused the file.
QString LoadFailureText(const QString &path)
{
    // The reader's file name is compared so that an error left from an earlier GEDCOM file is not
    // attached to this one.
    if (gGedcom && gGedcom->FileName == path && !gGedcom->LoadError.isEmpty())
        return kLoadError + QLatin1Char('\n') + gGedcom->LoadError;
    return kLoadError;
}

// Sort arrows of the header: image 13 ascending, 12 descending.
constexpr int kArrowAscending = 13;
constexpr int kArrowDescending = 12;

// One column of the list. The tag is the kind handed to SortPersons when the header is clicked;
// tags 0 and 1 do not sort.
struct ColumnInfo {
    const char *caption;
    int width; // -1: the list's default
    Qt::Alignment alignment;
    int tag;
};

// The index is the column number that Text, data and the header code use, so a column moved here
// must be moved in Text's switch and in the places that name columns 2, 6 and 8. A width of 0
// keeps a column in the model but out of sight.
const ColumnInfo kColumns[TPersonListModel::ColumnCount] = {
    {"", 0, Qt::AlignLeft, 1},
    {"LP", -1, Qt::AlignRight, 1},
    {"Nazwisko i imię", 150, Qt::AlignLeft, 2},
    {"Rodowe", 0, Qt::AlignLeft, 20},
    {"Płeć", 40, Qt::AlignHCenter, 6},
    {"ID", 70, Qt::AlignRight, 5},
    {"Data ur.", 100, Qt::AlignRight, 3},
    {"Miejsce ur.", 80, Qt::AlignLeft, 10},
    {"Data zg.", 100, Qt::AlignRight, 4},
    {"Miejsce zg.", 100, Qt::AlignLeft, 11},
    {"Plik", 200, Qt::AlignLeft, 0},
};

} // namespace

// ---- TPersonListModel

TPersonListModel::TPersonListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Columns outside the table give 0, which includes the -1 that stands for no sort arrow.
int TPersonListModel::ColumnTag(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[column].tag : 0;
}

// The model owns its copy of the persons, so sorting or reloading the database does not change the
// shown rows until this is called again. The reset also drops the view's selection, and the
// picture index is made anew at its next use.
void TPersonListModel::SetRows(std::vector<KW_Osoba> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    pictures_.reset();
    endResetModel();
}

// Keeps the pointer, not a copy: the data has to outlive its use here. No signal is sent to the
// view, so SetRows has to follow for the Plik column to be read again.
void TPersonListModel::SetPictures(const KW_Baza *data)
{
    data_ = data;
    pictures_.reset();
}

int TPersonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TPersonListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TPersonListModel::Text(const KW_Osoba &person, int row, int column) const
{
    switch (column) {
    case 1:
        // The place in the list as filtered and sorted now, counted from 1; it is not an id.
        return QString::number(row + 1);
    case 2:
        return GetPersonDisplayName(person, 3);
    case 3:
        return person.MaidenName;
    case 4:
        return person.Sex == 0 ? QStringLiteral("K") : person.Sex == 1 ? QStringLiteral("M") : QStringLiteral("?");
    case 5:
        return person.Identifier;
    case 6:
        return person.BirthDate.Format();
    case 7:
        return person.BirthPlace;
    case 8: {
        // A person with Deceased 0 shows no date even if one is stored. For the others an empty
        // date text becomes "+", so the death stays visible without a date.
        if (person.Deceased == 0)
            return QString();
        const QString date = person.DeathDate.Format();
        return date.isEmpty() ? QStringLiteral("+") : date;
    }
    case 9:
        return person.Deceased != 0 ? person.DeathPlace : QString();
    case 10: {
        if (!data_)
            return QString();
        // The index is built when a file name is first asked for and then serves the following
        // cells. It refers to Pictures as they were, which is why SetRows and SetPictures drop it.
        if (!pictures_)
            pictures_ = std::make_unique<PictureIndex>(data_->Pictures);
        const qsizetype entry = pictures_->Find(person.DefaultPictureId);
        return entry < 0 ? QString() : data_->Pictures[size_t(entry)].File;
    }
    default:
        return QString();
    }
}

QVariant TPersonListModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row, so the cast to size_t is exact. Checking against rows_
    // guards the element access below.
    if (!index.isValid() || size_t(index.row()) >= rows_.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return Text(rows_[size_t(index.row())], index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumns[index.column()].alignment | Qt::AlignVCenter);
    return QVariant();
}

QVariant TPersonListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kColumns[section].caption);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumns[section].alignment | Qt::AlignVCenter);
    return QVariant();
}

// ---- TFormListaOsobGQ

TFormListaOsobGQ::TFormListaOsobGQ(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFormListaOsobGQ>())
{
    // The order matters: the widgets exist after setupUi, and the view gets its selection model
    // from setModel, so the connections come last.
    ui->setupUi(this);
    resize(973, 661);
    model_ = new TPersonListModel(this);
    ui->ListViewOsoby->setModel(model_);
    QHeaderView *header = ui->ListViewOsoby->horizontalHeader();
    // Without this the style's minimum width would keep the columns of width 0 visible.
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setHighlightSections(false);
    // a whole date fits its column, the longest the date texts can be included
    const int dateWidth = LongestDateTextWidth(ui->ListViewOsoby->fontMetrics()) + 12;
    for (int column = 0; column < TPersonListModel::ColumnCount; ++column) {
        int width = kColumns[column].width;
        // Columns 6 and 8 hold the dates. If the longest date measures 180 with its margin, they
        // get 180 and not the 100 of the table; with a small font the 100 stays.
        if (column == 6 || column == 8)
            width = std::max(width, dateWidth);
        if (width >= 0)
            header->resizeSection(column, width);
    }
    ui->ListViewOsoby->verticalHeader()->hide();
    ui->ListViewOsoby->verticalHeader()->setDefaultSectionSize(ui->ListViewOsoby->fontMetrics().height() + 6);
    // the selected row keeps its colour while the list has no focus
    QPalette palette = ui->ListViewOsoby->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    ui->ListViewOsoby->setPalette(palette);

    pictureTimer_ = new QTimer(this);
    pictureTimer_->setObjectName(QStringLiteral("TimerPokazZdjecie"));
    // Each change of selection restarts the 250 ms, so running through the list with a key held
    // draws the picture of the row where it stops, not of those passed on the way.
    pictureTimer_->setSingleShot(true);
    pictureTimer_->setInterval(250);
    connect(pictureTimer_, &QTimer::timeout, this, &TFormListaOsobGQ::TimerPokazZdjecieTimer);

    // Held in a member that can be replaced; TimerPokazZdjecieTimer tests it before calling.
    DrawPicture = [](QPainter &painter, const QRect &rect, const QString &path) {
        return DrawPictureFitted(nullptr, &painter, rect, 15, true, path, TColor(0xFFFFFF), true, nullptr, nullptr,
                                 nullptr, false, true, true, path, false);
    };
    ChooseDataFile = [this] {
        QFileDialog dialog(this, QStringLiteral("Wskaż plik z danym genealogicznymi"));
        // Qt's own dialog, as everywhere in the program: the same under any desktop, by keys alone
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilter(QStringLiteral("Plik w formacie KW (*.kw8 *.kw)"));
        // at the file the list shows, if any
        FileDialogFolders::startAt(dialog, TFileKind::Genealogy, LoadedPath);
        // Without a chosen file value(0) gives an empty string, which ZmienPlikDanych takes as no
        // choice.
        return FileDialogFolders::exec(dialog, TFileKind::Genealogy).value(0);
    };

    // Typing and toggling a filter both rebuild the whole list, so code that changes several of
    // them at once has to block their signals, as wyczyscfiltr does.
    connect(ui->EditSzukaj, &QLineEdit::textChanged, this, &TFormListaOsobGQ::ZnajdzDane);
    for (QCheckBox *box : {ui->CheckBoxKobiety, ui->CheckBoxMezczyzni, ui->CheckBoxZyjace, ui->CheckBoxZmarle,
                           ui->AdvOfficeCheckBoxZdjecieDomyslne, ui->AdvOfficeCheckBoxShowOnyl200})
        connect(box, &QCheckBox::toggled, this, &TFormListaOsobGQ::ZnajdzDane);
    connect(ui->AdvGlowButtonWyczysc, &QPushButton::clicked, this, &TFormListaOsobGQ::wyczyscfiltr);
    connect(ui->AdvGlowButtonZnajdz, &QPushButton::clicked, this, &TFormListaOsobGQ::ZnajdzDane);
    connect(ui->AdvGlowButton4, &QPushButton::clicked, this, &TFormListaOsobGQ::wybierzOsobe);
    connect(ui->AdvGlowButton3, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->AdvGlowButton6, &QPushButton::clicked, this, &TFormListaOsobGQ::ZmienPlikDanych);
    connect(ui->ListViewOsoby, &QAbstractItemView::doubleClicked, this, &TFormListaOsobGQ::wybierzOsobe);
    connect(header, &QHeaderView::sectionClicked, this, &TFormListaOsobGQ::ListViewOsobyColumnClick);
    // Tied to the present selection model: a later setModel on the view would give it another one,
    // and this connection would have to be made again.
    connect(ui->ListViewOsoby->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { pictureTimer_->start(); });
    // F2 and F10 wherever the focus is
    auto *find = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // Goes through the button's click, so the key does nothing while the button is disabled.
    connect(find, &QShortcut::activated, ui->AdvGlowButtonZnajdz, &QPushButton::click);
    auto *clear = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(clear, &QShortcut::activated, ui->AdvGlowButtonWyczysc, &QPushButton::click);
    ui->EditSzukaj->installEventFilter(this);
    ui->ListViewOsoby->installEventFilter(this);
    ui->PaintBoxZdjecie->installEventFilter(this);
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
TFormListaOsobGQ::~TFormListaOsobGQ() = default;

// Notes what is wanted and loads nothing; FormActivate does the work once the window is shown.
// FileChanged is judged against the last file this dialog loaded successfully, so asking for the
// same file again leads at most to a refresh.
void TFormListaOsobGQ::SetDataFile(const QString &path, bool refresh)
{
    WorkPending = true;
    // paths of this system are told apart by every letter
    FileChanged = path != LoadedPath;
    RefreshOnActivate = refresh;
    RequestedPath = path;
}

void TFormListaOsobGQ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first show fills the list from the data present, before the queued FormActivate loads a
    // requested file.
    if (FirstShow) {
        FirstShow = false;
        ZnajdzDane();
    }
    // Emptied at every show, so after a cancelled dialog the caller does not find the choice of an
    // earlier one.
    ChosenIds.clear();
    ui->ListViewOsoby->setSelectionMode(SingleSelection ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
    // the load runs once the window is up, whatever the window manager does with activation
    QMetaObject::invokeMethod(this, &TFormListaOsobGQ::FormActivate, Qt::QueuedConnection);
}

void TFormListaOsobGQ::FormActivate()
{
    if (!WorkPending)
        return;
    // cleared first: a failed load is reported once, not again at the next activation
    WorkPending = false;
    if (FileChanged) {
        // Compared before loading, while LoadedFileName still tells which file the data came from.
        // If the file is already the one held, its errors are not shown a second time.
        const bool reads = RequestedPath != gGenealogyData->LoadedFileName;
        bool loaded = false;
        {
            // The inner block ends the wait cursor before a message box can open.
            TWaitCursor wait;
            loaded = LoadGenealogyFile(*gGenealogyData, RequestedPath, true);
        }
        // LoadedPath moves on after a success alone. After a failure it keeps naming the last good
        // file, and FileChanged stays set.
        if (loaded) {
            ui->AdvEditPlikDane->setText(RequestedPath);
            LoadedPath = RequestedPath;
            FileChanged = false;
            if (reads)
                ShowLoadErrors();
        } else {
            Prompt::information(LoadFailureText(RequestedPath));
        }
        // Freshly read persons are not in the order the header shows, so the last sort is
        // repeated. Kind -1 means nothing has been sorted yet; ZnajdzDane then makes the first
        // sort itself.
        if (gPersonSortKind != -1)
            SortPersons(*gGenealogyData, gPersonSortKind, gPersonSortAscending);
        // A new file starts with the filters open; this also rebuilds the list, so no separate
        // ZnajdzDane is needed.
        wyczyscfiltr();
    } else if (RefreshOnActivate) {
        ZnajdzDane();
    }
}

void TFormListaOsobGQ::ShowLoadErrors()
{
    // gGedcom may be null or still hold an earlier file, and its messages belong to this load just
    // when the names agree. The comparison uses RequestedPath, so the method fits after a load
    // started by FormActivate.
    if (!gGedcom || gGedcom->FileName != RequestedPath) {
        // the genealogy program's database: only how its characters were read is told
        if (!gGenealogyData->DecodingText.isEmpty())
            Prompt::warning(gGenealogyData->DecodingText);
        return;
    }
    const QStringList &errors = gGedcom->Errors;
    QStringList shown;
    const QString decoding = gGedcom->DecodingMessage();
    if (!decoding.isEmpty())
        shown << decoding;
    const QString dates = gGedcom->DatesMessage();
    if (!dates.isEmpty())
        shown << dates;
    // The decoding and date messages come first and do not count towards the limit. With 27
    // errors, 20 are listed and the last line says that 7 more remain.
    shown << errors.mid(0, kShownLoadErrors);
    if (errors.size() > kShownLoadErrors)
        shown << QStringLiteral("… (jeszcze %1)").arg(errors.size() - kShownLoadErrors);
    if (shown.isEmpty())
        return;
    Prompt::warning(shown.join(QLatin1Char('\n')));
}

void TFormListaOsobGQ::ZnajdzDane()
{
    if (!gGenealogyData)
        return;
    // SortPersons stores the kind, so this default sort by display name runs until a first sort
    // has been made and not again after it.
    if (gPersonSortKind == -1) {
        SortPersons(*gGenealogyData, 2, gPersonSortAscending);
        SetSortArrow(2, true);
    }
    // Each word becomes a mask of its own: "kow  jan" gives KOW* and JAN*, the doubled blank
    // making no empty word. A person passes when every mask matches the surname, the given names
    // or the identifier, not necessarily the same one. Without words there are no masks and
    // everybody passes.
    std::vector<TWildcardMask> masks;
    for (const QString &word : ui->EditSzukaj->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        masks.emplace_back(word.toUpper() + QLatin1Char('*'));
    const bool women = ui->CheckBoxKobiety->isChecked();
    const bool men = ui->CheckBoxMezczyzni->isChecked();
    const bool living = ui->CheckBoxZyjace->isChecked();
    const bool deceased = ui->CheckBoxZmarle->isChecked();
    const bool withPicture = ui->AdvOfficeCheckBoxZdjecieDomyslne->isChecked();
    const bool limited = ui->AdvOfficeCheckBoxShowOnyl200->isChecked();
    const int count = gGenealogyData->PersonCount();
    std::vector<KW_Osoba> rows;
    rows.reserve(size_t(limited ? std::min(count, kRowLimit) : count));
    for (int i = 0; i < count; ++i) {
        const KW_Osoba &person = gGenealogyData->PersonAt(i);
        // the mask matches letters in any case: no capitals need to be made of the texts
        const bool found = std::all_of(masks.begin(), masks.end(), [&](const TWildcardMask &mask) {
            return mask.Matches(person.Surname) || mask.Matches(person.GivenNames) || mask.Matches(person.Identifier);
        });
        if (!found)
            continue;
        // The boxes exclude by exact value, so a Sex or Deceased other than 0 and 1 passes
        // whatever is checked: a person with Sex 2, shown as "?", stays when both sex boxes are
        // clear. A DefaultPictureId of -1 counts as having no picture.
        if ((!deceased && person.Deceased == 1) || (!living && person.Deceased == 0)
            || (withPicture && person.DefaultPictureId == -1) || (!women && person.Sex == 0)
            || (!men && person.Sex == 1))
            continue;
        rows.push_back(person);
        // Persons are walked in their sorted order, so a limited list holds the first 200 matches
        // of the current sort, and another sort can bring in other persons.
        if (limited && int(rows.size()) == kRowLimit)
            break;
    }
    // The pictures come before the rows because the reset in SetRows is what makes the view read
    // again.
    model_->SetPictures(gGenealogyData);
    model_->SetRows(std::move(rows));
    ui->LabelIlosc->setText(QStringLiteral("Liczba osób spełniających kryteria: %1 z %2")
                                .arg(model_->rowCount())
                                .arg(count));
    // the rows went with the old list: the picture follows
    pictureTimer_->start();
}

void TFormListaOsobGQ::wyczyscfiltr()
{
    // The setters below would otherwise each start ZnajdzDane through their signals; blocked, the
    // list is built once at the end. The 200-row box is left as the user set it.
    const QSignalBlocker blockSearch(ui->EditSzukaj);
    const QSignalBlocker blockWomen(ui->CheckBoxKobiety);
    const QSignalBlocker blockMen(ui->CheckBoxMezczyzni);
    const QSignalBlocker blockLiving(ui->CheckBoxZyjace);
    const QSignalBlocker blockDeceased(ui->CheckBoxZmarle);
    const QSignalBlocker blockPicture(ui->AdvOfficeCheckBoxZdjecieDomyslne);
    ui->CheckBoxMezczyzni->setChecked(true);
    ui->CheckBoxKobiety->setChecked(true);
    ui->CheckBoxZmarle->setChecked(true);
    ui->CheckBoxZyjace->setChecked(true);
    ui->AdvOfficeCheckBoxZdjecieDomyslne->setChecked(false);
    ui->EditSzukaj->clear();
    ZnajdzDane();
}

// Shows the arrow and remembers its column for the next click; it sorts nothing. Column -1 takes
// the arrow away.
void TFormListaOsobGQ::SetSortArrow(int column, bool ascending)
{
    arrowColumn_ = column;
    ui->ListViewOsoby->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder
                                                                               : Qt::DescendingOrder);
}

void TFormListaOsobGQ::ListViewOsobyColumnClick(int column)
{
    const int tag = TPersonListModel::ColumnTag(column);
    // Has to be worked out before the next line clears arrowColumn_. A click on column 2 with the
    // arrow there and SortAscending true turns it to false; a click on column 6, tag 3, then finds
    // another tag and starts ascending.
    const bool sorted = arrowColumn_ >= 2 && TPersonListModel::ColumnTag(arrowColumn_) == tag;
    SetSortArrow(-1, true);
    SortAscending = sorted ? !SortAscending : true;
    // LP (tag 1) and Plik (tag 0) stop here: the arrow is gone, but the persons keep the order
    // they had.
    if (tag > 1 && gGenealogyData) {
        SetSortArrow(column, SortAscending);
        // This reorders the shared database itself, not the model's copies, so the ZnajdzDane
        // below is needed for the list to follow.
        SortPersons(*gGenealogyData, tag, SortAscending);
    }
    ZnajdzDane();
}

void TFormListaOsobGQ::wybierzOsobe()
{
    ChosenIds.clear();
    QModelIndexList selected = ui->ListViewOsoby->selectionModel()->selectedRows();
    // selectedRows follows the selection and not the list; sorting by row makes ChosenIds run from
    // top to bottom whatever order the rows were clicked in.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &index : selected) {
        const int id = model_->Rows()[size_t(index.row())].Id;
        // a person without an id could not be found again by the caller
        if (id != -1)
            ChosenIds.push_back(id);
    }
    // The dialog is accepted even with nothing selected, so a caller has to expect an empty
    // ChosenIds.
    accept();
}

QString TFormListaOsobGQ::PicturePath(const QString &stored) const
{
    if (!stored.startsWith(QLatin1String("[#]")))
        return stored;
    // Drops the three characters of the mark and the one after it. With LoadedPath "/d/x.kw8", the
    // text "[#]\foto\a.jpg" becomes "foto/a.jpg" and then "/d/multimedia/foto/a.jpg". A text
    // without the mark was returned as it stands.
    QString relative = stored.mid(4);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = LoadedPath.isEmpty() ? QString() : QFileInfo(LoadedPath).absolutePath() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("multimedia/") + relative;
    if (QFileInfo::exists(path))
        return path;
    // Tried when the exact path does not exist, as names written on Windows may differ in case
    // from the files on disk. If this finds nothing either, the composed path is returned, so the
    // result does not prove that the file exists.
    const QString found = Paths::findIgnoringCase(path);
    return found.isEmpty() ? path : found;
}

QString TFormListaOsobGQ::CaptionOf(const KW_Osoba &person) const
{
    QStringList lines;
    // The caption is rich text, so names are escaped: a "<" in one would otherwise be read as the
    // start of a tag.
    lines << person.GivenNames.toHtmlEscaped() << person.Surname.toHtmlEscaped();
    // The maiden name gets a line when it is given and differs from the surname, so the same name
    // does not appear twice.
    if (!person.MaidenName.isEmpty() && person.MaidenName != person.Surname)
        lines << QStringLiteral("z d.") + person.MaidenName.toHtmlEscaped();
    lines << FormatBirthLine(person, QString(), QStringLiteral("<BR>"), QStringLiteral("*")).toHtmlEscaped();
    lines << FormatDeathLine(person, QString(), QStringLiteral("<BR>"), QStringLiteral("+")).toHtmlEscaped();
    return QStringLiteral("<p align=\"center\">") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

void TFormListaOsobGQ::TimerPokazZdjecieTimer()
{
    // After a timeout the single-shot timer has stopped already; this matters when the method is
    // called directly while a run is pending.
    pictureTimer_->stop();
    const QRect box = ui->PaintBoxZdjecie->rect();
    // Created at the first drawing. Until then the bitmap is null and eventFilter paints nothing
    // into the box.
    if (PictureBitmap.isNull()) {
        PictureBitmap = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        PictureBitmap.fill(Qt::white);
    }
    // Cleared ahead of the branches, so an empty selection leaves no caption from the person shown
    // before.
    ui->HTMLStaticText1->clear();
    QModelIndexList selected = ui->ListViewOsoby->selectionModel()->selectedRows();
    // With several rows selected, the topmost one supplies the picture and the caption.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QPainter painter(&PictureBitmap);
    if (!selected.isEmpty()) {
        const KW_Osoba &person = model_->Rows()[size_t(selected.first().row())];
        const QString path = PicturePath(gGenealogyData ? gGenealogyData->GetPictureFile(person.DefaultPictureId) : QString());
        if (DrawPicture)
            DrawPicture(painter, box, path);
        ui->HTMLStaticText1->setText(CaptionOf(person));
    } else {
        painter.setBrush(Qt::white);
        painter.setPen(QColor(128, 128, 128));
        // A one-pixel outline reaches one pixel past the given width and height, so the rectangle
        // is made smaller by one: in a box 100 wide the right edge falls on pixel 99 and stays
        // visible.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    // The painter must let go of the bitmap before it is drawn into the box; update then asks for
    // the paint event that eventFilter answers.
    painter.end();
    ui->PaintBoxZdjecie->update();
}

// Loads straight away, without the WorkPending path of SetDataFile and FormActivate, and keeps the
// filters as they are.
void TFormListaOsobGQ::ZmienPlikDanych()
{
    const QString path = ChooseDataFile ? ChooseDataFile() : QString();
    if (path.isEmpty())
        return;
    ui->AdvEditPlikDane->setText(path);
    bool loaded = false;
    {
        TWaitCursor wait;
        loaded = LoadGenealogyFile(*gGenealogyData, path, true);
    }
    ZnajdzDane();
    // Makes the simulated click sort ascending by name in both cases. If the arrow is on column 2,
    // the click turns false into true; if it is elsewhere, the click starts with true. The click
    // also rebuilds the list.
    SortAscending = false;
    ListViewOsobyColumnClick(2);
    // Set after the list is rebuilt, yet in time for the picture: that is drawn from the timer
    // later, and PicturePath then finds the new folder.
    if (loaded)
        LoadedPath = path;
    else
        Prompt::information(LoadFailureText(path));
}

bool TFormListaOsobGQ::eventFilter(QObject *watched, QEvent *event)
{
    // The box has no drawing of its own: its paint events are answered here with the ready bitmap,
    // and returning true keeps them from the widget.
    if (watched == ui->PaintBoxZdjecie && event->type() == QEvent::Paint) {
        if (!PictureBitmap.isNull()) {
            QPainter painter(ui->PaintBoxZdjecie);
            painter.drawImage(0, 0, PictureBitmap);
        }
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool hasRows = model_->rowCount() > 0;
    // An arrow key in the search field moves the focus to the list. If nothing is selected the
    // first row becomes current, through column 2, because column 0 has no width. The key is used
    // up by this, so an existing selection does not move on the first press.
    if (watched == ui->EditSzukaj && (key == Qt::Key_Up || key == Qt::Key_Down) && hasRows) {
        QAbstractItemView *list = ui->ListViewOsoby;
        if (list->isEnabled() && list->isVisible()) {
            list->setFocus(Qt::OtherFocusReason);
            if (!list->selectionModel()->hasSelection())
                list->setCurrentIndex(model_->index(0, 2));
        }
        return true;
    }
    // Returning true keeps the same key press from also reaching the dialog, where Enter can press
    // a default button. With an empty list the key goes its normal way.
    if (watched == ui->ListViewOsoby && (key == Qt::Key_Return || key == Qt::Key_Enter) && hasRows) {
        wybierzOsobe();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
