/*
 * Runs the dialog that turns catalogue objects into a list report, a detail report or a CSV file.
 * Prepare must come first: it picks the module and fills the attribute lists that the export
 * handlers read. ObjectsInScope then chooses the objects by module and scope, CollectRows groups
 * them for the print builder, and WriteCsv streams them as quoted lines. The shared state is
 * CurrentModule, ListMode and Request, and Request takes its selected ids before any objects are
 * gathered. PreviewObjectWithSet skips the gathering and shows one given object with a named
 * attribute set.
 */
#include "reports/RaportListaObiektow.h"
#include "ui_RaportListaObiektow.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "platform/TextCodec.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/StatisticsRows.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/FillAttributeCombo.h"
#include "widgets/USortujOsoby.h"
#include "widgets/WaitCursor.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <optional>

// Starts null, so the dialog has to be created and assigned before anyone goes through this
// pointer.
TFormRaportListaObiektow *FormRaportListaObiektow = nullptr;

namespace {
const QString kSection = QStringLiteral("RaportDetail");
// The label doubles as the encoding key: BitBtnCSVClick compares the chosen filter with this text,
// so the text offered and the text compared must stay the same constant.
const QString kFilterAnsi = QStringLiteral("Plik CSV [Windows 1250] (*.csv)");
const QString kFilterUtf8 = QStringLiteral("Plik CSV [UTF-8] (*.csv)");

// One call serves both directions, so loading and saving can't drift apart in key names. On a read
// the incoming value is also the default, so a missing key leaves it as it was.
void Exchange(IniFile &ini, bool read, const QString &key, bool &value)
{
    if (read)
        value = ini.ReadBool(kSection, key, value);
    else
        ini.WriteBool(kSection, key, value);
}

void Exchange(IniFile &ini, bool read, const QString &key, int &value)
{
    if (read)
        value = ini.ReadInteger(kSection, key, value);
    else
        ini.WriteInteger(kSection, key, value);
}

// A CSV field appended: quoted, a quote inside doubled.
void AppendQuoted(QString &line, const QString &text)
{
    // Every field is quoted, even a plain one, so separators and line breaks inside a value can't
    // split it. For example a"b goes out as "a""b".
    line += QLatin1Char('"');
    if (text.contains(QLatin1Char('"')))
        line += QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    else
        line += text;
    line += QLatin1Char('"');
}

// Surrounding spaces are accepted, so " 12 " passes, while an empty text, "12.5" or a number too
// large for int fails. Callers that store the text therefore trim it themselves.
bool IsInteger(const QString &text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

// Returns the chosen path, or an empty string when the dialog is cancelled. selectedFilter goes in
// as the preselected filter and is changed only when a file was chosen, so a cancel leaves the
// caller's value alone.
QString QtSaveDialog(QWidget *parent, const QString &title, const QString &startPath, const QStringList &filters,
                     QString &selectedFilter)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selectedFilter);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogFolders::startAt(dialog, TFileKind::Export, startPath);
    const QString chosen = FileDialogFolders::exec(dialog, TFileKind::Export).value(0);
    if (!chosen.isEmpty())
        selectedFilter = dialog.selectedNameFilter();
    return chosen;
}
} // namespace

// The chooser is a replaceable static, so the save dialog can be exchanged without touching the
// export. BitBtnCSVClick treats an empty chooser like a cancelled dialog.
TFormRaportListaObiektow::CsvChooser TFormRaportListaObiektow::SaveDialog1 = QtSaveDialog;

void ApplyDetailOptions(const TDetailReportOptions &options, RaportStatystyka &request)
{
    // The sense is reversed here: the box means "take attributes from the set", while the request
    // flag means "take all of them". A checked box gives AllAttributes = false.
    request.AllAttributes = !options.CheckBoxUzyjZZestawu;
    request.TwoColumns = options.CheckBoxPokazAtrDwieKolumny;
    request.TableBorders = options.CheckBoxPokazKrawedzie;
    request.AutoSubtitle = options.CheckBoxGenerujPodtytul;
    request.ListPictures = options.CheckBoxDrukujZdjecia;
    request.MainPictureLayout = options.AdvComboBoxZdjecieGlowneForma;
    request.TwoMainPictures = options.CheckBoxZdjecieGlowneMultiple;
    request.PictureMaxHeight = options.AdvEditImageMaxH;
    request.ListDocuments = options.CheckBoxDrukujDokumenty;
    request.NumberInTitle = options.CheckBoxDolaczNumer;
    request.PagePerObject = options.CheckBoxNowaStrona;
}

// Returns the matching objects in catalogue order. The pointers are borrowed from the catalogue,
// which keeps ownership, so the result must not outlive those objects. Without a catalogue the
// result is empty, which callers see as nothing to report.
std::vector<TObiektSK *> ObjectsInScope(const QString &moduleCode, TReportScope scope, const TSelectedIds &selected)
{
    std::vector<TObiektSK *> taken;
    if (!gCatalogue || !gCatalogue->Objects)
        return taken;
    // The special code kAllModulesCode switches the module test off; the scope test below still
    // applies.
    const bool everyModule = moduleCode == kAllModulesCode;
    for (const auto &object : gCatalogue->Objects->Items) {
        if (!everyModule && object->KOD != moduleCode)
            continue;
        // The ids matter for the Selected scope alone. The visibility test matters for Filtered
        // alone, and All passes both tests.
        if (scope == TReportScope::Selected && !selected.contains(object->ID))
            continue;
        if (scope == TReportScope::Filtered && !object->IsVisible(false))
            continue;
        taken.push_back(object.get());
    }
    return taken;
}

// Writes a header line and then one line per object, all with the same number of fields. Returns
// false once a write comes up short. If replaced is given, it tells whether the Windows 1250
// encoding lacked some character; with UTF-8 it stays false.
bool WriteCsv(QIODevice &out, const std::vector<TCsvColumn> &columns, const std::vector<TObiektSK *> &objects,
              const TCsvOptions &options, bool *replaced)
{
    // The widest object sets the number of document and picture columns for the whole file. With
    // objects holding 2, 0 and 1 documents, each line gets 2 pairs of document fields, and the
    // missing ones are filled with empty fields so that the columns stay aligned.
    size_t documents = 0;
    size_t pictures = 0;
    for (const TObiektSK *object : objects) {
        documents = std::max(documents, object->Documents.size());
        pictures = std::max(pictures, object->Pictures.size());
    }
    // Zeroing the count drops the header fields and the data fields together, since both loops run
    // up to it.
    if (!options.Documents)
        documents = 0;
    if (!options.Pictures)
        pictures = 0;

    const QChar separator = options.Separator;
    const QLatin1String lineEnd("\r\n");
    // the lines go out in pieces: a long list never stands in memory whole
    constexpr qsizetype kPiece = 1 << 16;
    QString text;
    text.reserve(kPiece + 4096);
    bool anyReplaced = false;
    // The three bytes are the UTF-8 byte order mark, which lets a reading program recognise the
    // encoding. They must precede the header, and a failed write here already makes the result
    // false.
    bool written = !options.Utf8 || out.write("\xEF\xBB\xBF", 3) == 3;
    // Encodes the collected text, sends it out and empties the buffer. It runs only between
    // complete lines, so a piece never ends inside a character or a field.
    auto flush = [&] {
        bool lacking = false;
        const QByteArray bytes = options.Utf8 ? text.toUtf8() : TextCodec::encodeWindows1250(text, &lacking);
        anyReplaced = anyReplaced || lacking;
        // The short circuit stops further output after the first failure, so later pieces can't
        // land behind a gap. The loop over the objects still runs to its end.
        written = written && out.write(bytes) == bytes.size();
        // resize(0) keeps the reserved memory for the next piece, where clear() would give it up.
        text.resize(0);
    };
    // a field after the first of its line gets the separator first
    bool first = true;
    auto field = [&](const QString &value) {
        if (!first)
            text += separator;
        first = false;
        AppendQuoted(text, value);
    };
    for (const TCsvColumn &column : columns)
        field(column.Caption);
    // Header numbers count from 1 for the reader, while the data loops below count from 0. Both
    // make the same number of passes, and each pass adds two fields, a name and a file.
    for (size_t n = 1; n <= documents; ++n) {
        field(QStringLiteral("Dokument #%1 - nazwa").arg(n));
        field(QStringLiteral("Dokument #%1 - plik").arg(n));
    }
    for (size_t n = 1; n <= pictures; ++n) {
        field(QStringLiteral("Zdjęcie #%1 - nazwa").arg(n));
        field(QStringLiteral("Zdjęcie #%1 - plik").arg(n));
    }
    text += lineEnd;

    int number = 0;
    const QString none;
    for (const TObiektSK *object : objects) {
        ++number;
        // Each line has to start afresh, otherwise its first field would get a leading separator
        // and shift the columns.
        first = true;
        // Attribute id -1 stands for the running number, which counts the written objects from 1
        // and is not the object's own ID.
        for (const TCsvColumn &column : columns)
            field(column.AttributeId == -1 ? QString::number(number)
                                           : object->GetValueText(column.AttributeId, nullptr, 0));
        for (size_t n = 0; n < documents; ++n) {
            // Checked before the lookup, because n runs to the widest object's count and may pass
            // the end of this one's list.
            const bool present = n < object->Documents.size();
            field(present ? object->GetDocumentInfo(int(n), 1) : none);
            field(present ? object->GetDocumentInfo(int(n), 2) : none);
        }
        for (size_t n = 0; n < pictures; ++n) {
            const bool present = n < object->Pictures.size();
            field(present ? object->GetPictureInfo(int(n), 1) : none);
            field(present ? object->GetPictureInfo(int(n), 2) : none);
        }
        text += lineEnd;
        // The test comes after a whole line, so the buffer can exceed 65536 characters by the tail
        // of one line; the extra 4096 reserved above usually absorbs that without a reallocation.
        if (text.size() >= kPiece)
            flush();
    }
    // Sends the remainder, which for a short list is the whole file. With no objects at all, the
    // header alone goes out here.
    flush();
    if (replaced)
        *replaced = anyReplaced;
    return written;
}

// Runs the same writer into memory, so its bytes match what the file export would produce for the
// same input. The whole result is held at once, unlike with a file.
QByteArray BuildCsv(const std::vector<TCsvColumn> &columns, const std::vector<TObiektSK *> &objects,
                    const TCsvOptions &options, bool *replaced)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    WriteCsv(buffer, columns, objects, options, replaced);
    return bytes;
}

TFormRaportListaObiektow::TFormRaportListaObiektow(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormRaportListaObiektow>())
{
    ui->setupUi(this);
    ui->ComboBoxTypyObiektow->setVisible(false);
    // The hidden column carries the attribute id of each row as text. The report and the CSV
    // export read it back from there, so it must be filled even though the user doesn't see it.
    ui->ListViewPolaLista->setColumnHidden(CodeColumn, true);
    ui->ListViewPolaLista->setColumnWidth(CaptionColumn, 200);
    ui->ListViewPolaLista->setColumnWidth(WidthColumn, 100);
    ui->BitBtnRaportLista->setProperty("Tag", 1);
    ui->BitBtnPDF->setProperty("Tag", 2);
    connect(ui->BitBtnRaportLista, &QPushButton::clicked, this, [this] { BitBtnRaportListaClick(1); });
    connect(ui->BitBtnPDF, &QPushButton::clicked, this, [this] { BitBtnRaportListaClick(2); });
    connect(ui->BitBtnCSV, &QPushButton::clicked, this, [this] { BitBtnCSVClick(); });
    connect(ui->ButtonEdytujZestaw, &QPushButton::clicked, this, [this] { ButtonEdytujZestawClick(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { SortowanieZmien(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the combos in code doesn't trigger a rebuild each time. Code that changes a selection must
    // therefore call the matching update itself.
    for (QComboBox *combo : {ui->AdvComboBoxSchematLista, ui->AdvComboBoxAtrybutTytul, ui->AdvComboBoxZdjecieGlowneForma,
                             ui->AdvComboBoxGrupowanie, ui->AdvComboBoxUklad})
        connect(combo, &QComboBox::activated, this, [this] { AdvComboBoxSchematListaChange(); });
    for (QCheckBox *box : {ui->CheckBoxUzyjZZestawu, ui->CheckBoxPokazAtrDwieKolumny, ui->CheckBoxPokazKrawedzie})
        connect(box, &QCheckBox::toggled, this, [this] { CheckBoxUzyjZZestawuClick(); });
}

TFormRaportListaObiektow::~TFormRaportListaObiektow() = default;

// Has to run before the dialog is shown or a report is started. It switches the widgets between
// list and detail mode, finds the module and refills the lists. If no module has the given code,
// CurrentModule stays null and the report, CSV and set editing handlers return without doing
// anything.
void TFormRaportListaObiektow::Prepare(bool listMode, const QString &setName, const QString &moduleCode)
{
    CsvSeparator = gCsvExportSeparator == 1 ? QStringLiteral(",") : QStringLiteral(";");
    ListMode = listMode;
    ui->LabelRaportName->setVisible(listMode);
    ui->LabeledEditRaportName->setVisible(listMode);
    ui->CheckBoxTytul->setVisible(listMode);
    ui->PanelRaportSzczegoly->setVisible(!listMode);
    ui->PanelRaportLista->setVisible(listMode);
    setWindowTitle(listMode ? QStringLiteral("Raport lista") : QStringLiteral("Raport szczegóły"));
    ui->BitBtnCSV->setVisible(listMode);
    ui->BitBtnPDF->setVisible(true);
    ui->BitBtnRaportLista->setVisible(!listMode);
    ui->BitBtnPDF->setDefault(listMode);
    ui->BitBtnRaportLista->setDefault(!listMode);

    QComboBox *modules = ui->ComboBoxTypyObiektow;
    modules->clear();
    // Cleared before the search, so a module from an earlier call can't remain when the new code
    // matches nothing.
    CurrentModule = nullptr;
    for (int k = 0; gCatalogue && k < gCatalogue->ModuleCount(); ++k) {
        KWModulItem *module = gCatalogue->GetModule(k);
        modules->addItem(module->Name, module->Code);
        // The first match wins. The combo was emptied and gets one entry per module, so index k in
        // the combo is module k.
        if (!CurrentModule && module->Code == moduleCode) {
            CurrentModule = module;
            modules->setCurrentIndex(k);
        }
    }
    modules->setEnabled(false);
    ui->LabeledEditZbiorName->setText(CurrentModule ? CurrentModule->Name : QString());
    ui->LabeledEditSortowanie->setText(gCatalogue ? gCatalogue->GetSortDescription() : QString());
    // Depends on CurrentModule being set above, as the attributes and the sets offered are those
    // of that module.
    FillAttributeLists(setName);
    // Called directly because toggled fires only on a change, and the enabled state has to be
    // right even when the box keeps its value.
    CheckBoxUzyjZZestawuClick();
}

// With selectedOnly the choice is fixed to the marked objects by disabling the other two scopes,
// and numbering is switched off as a starting value. Otherwise all three are available and the
// filter is preselected.
void TFormRaportListaObiektow::SetSelectedOnly(bool selectedOnly)
{
    if (selectedOnly) {
        ui->RadioButtonZaznaczone->setChecked(true);
        ui->RadioButtonZbiorczeFiltr->setEnabled(false);
        ui->RadioButtonZbiorczyWszystko->setEnabled(false);
        ui->CheckBoxDolaczNumer->setChecked(false);
    } else {
        ui->RadioButtonZbiorczeFiltr->setEnabled(true);
        ui->RadioButtonZbiorczyWszystko->setEnabled(true);
        ui->RadioButtonZbiorczeFiltr->setChecked(true);
    }
    ui->RadioButtonZaznaczone->setEnabled(true);
}

// Refills the grouping, title and set combos for the current module, then rebuilds the column
// list. setName is selected if it is still offered; otherwise the first set is taken.
void TFormRaportListaObiektow::FillAttributeLists(const QString &setName)
{
    QComboBox *grouping = ui->AdvComboBoxGrupowanie;
    grouping->clear();
    // The entry at index 0 with data 0 means no grouping. GroupingAttributeId relies on this
    // position, so it must be added before the attributes.
    grouping->addItem(QStringLiteral("Bez grupowania"), 0);
    FillAttributeCombo(CurrentModule, grouping, false, true, false, -1, -1, false);
    grouping->setCurrentIndex(0);
    // A negative result means no title attribute was found to preselect; then the first entry is
    // used, or -1 when the combo is empty.
    const int titleIndex =
        FillAttributeCombo(CurrentModule, ui->AdvComboBoxAtrybutTytul, true, true, false, -1, 1, false);
    ui->AdvComboBoxAtrybutTytul->setCurrentIndex(
        titleIndex >= 0 ? titleIndex : (ui->AdvComboBoxAtrybutTytul->count() > 0 ? 0 : -1));

    QComboBox *sets = ui->AdvComboBoxSchematLista;
    sets->clear();
    const QStringList offered =
        CurrentModule ? TAttributeSetFile(CurrentModule->Code).OfferedSets() : QStringList{QStringLiteral("*")};
    sets->addItems(offered);
    const int chosen = offered.indexOf(setName);
    sets->setCurrentIndex(chosen >= 0 ? chosen : 0);
    // Needed because setCurrentIndex doesn't emit activated, so the columns would still show the
    // previous set.
    AdvComboBoxSchematListaChange();
}

// Rebuilds the column list from the chosen set. The combos for title, grouping, picture form and
// layout end up here too, mainly to reach the dependency update at the end. The tree owns its
// items, so clear() deletes the old ones and no pointer to them may be kept.
void TFormRaportListaObiektow::AdvComboBoxSchematListaChange()
{
    QTreeWidget *columns = ui->ListViewPolaLista;
    columns->clear();
    if (CurrentModule) {
        const TAttributeSetFile file(CurrentModule->Code);
        const QString set = ui->AdvComboBoxSchematLista->currentText();
        for (const TAttributeSetEntry &entry :
             file.Entries(set, QStringLiteral("?"), QStringLiteral("100"), QStringLiteral("-1"))) {
            // an entry without an attribute, or with a code that is no number, is no column
            if (entry.Code == QLatin1String("-1") || !IsInteger(entry.Code))
                continue;
            auto *item = new QTreeWidgetItem(columns);
            item->setText(CaptionColumn, entry.Name);
            // A width that isn't a whole number, such as "abc" or an empty text, becomes 100, so
            // the later toInt gets a usable number.
            item->setText(WidthColumn, IsInteger(entry.Width) ? entry.Width.trimmed() : QStringLiteral("100"));
            item->setText(CodeColumn, entry.Code.trimmed());
        }
        // A set that yields no usable column falls back to the module's own attribute rows, so the
        // list isn't left empty while the module has attributes to offer.
        if (columns->topLevelItemCount() == 0) {
            QList<QStringList> rows;
            CurrentModule->FillAttributeListView(rows, true);
            for (const QStringList &row : rows) {
                auto *item = new QTreeWidgetItem(columns);
                item->setText(CaptionColumn, row.value(0));
                item->setText(WidthColumn, row.value(1));
                item->setText(CodeColumn, row.value(2));
            }
        }
    }
    UpdateOptionDependencies();
}

// Ties three options to the picture form's index. Index 0 leaves two columns available and the
// other two disabled; index 1 allows multiple pictures but neither two columns nor a maximum
// height; index 2 enables all three. Disabled widgets keep their values.
void TFormRaportListaObiektow::UpdateOptionDependencies()
{
    const int layout = ui->AdvComboBoxZdjecieGlowneForma->currentIndex();
    ui->CheckBoxZdjecieGlowneMultiple->setEnabled(layout > 0);
    ui->CheckBoxPokazAtrDwieKolumny->setEnabled(layout != 1);
    ui->AdvEditImageMaxH->setEnabled(layout == 2);
}

void TFormRaportListaObiektow::CheckBoxUzyjZZestawuClick()
{
    const bool fromSet = ui->CheckBoxUzyjZZestawu->isChecked();
    ui->ListViewPolaLista->setEnabled(fromSet);
    ui->AdvComboBoxSchematLista->setEnabled(fromSet);
    ui->ButtonEdytujZestaw->setEnabled(fromSet);
}

// Takes a snapshot of the widgets, including disabled ones, whose stored values still reach the
// request and the settings.
TDetailReportOptions TFormRaportListaObiektow::DetailOptions() const
{
    TDetailReportOptions o;
    o.CheckBoxUzyjZZestawu = ui->CheckBoxUzyjZZestawu->isChecked();
    o.CheckBoxPokazAtrDwieKolumny = ui->CheckBoxPokazAtrDwieKolumny->isChecked();
    o.CheckBoxGenerujPodtytul = ui->CheckBoxGenerujPodtytul->isChecked();
    o.CheckBoxDrukujZdjecia = ui->CheckBoxDrukujZdjecia->isChecked();
    o.AdvComboBoxZdjecieGlowneForma = ui->AdvComboBoxZdjecieGlowneForma->currentIndex();
    o.CheckBoxZdjecieGlowneMultiple = ui->CheckBoxZdjecieGlowneMultiple->isChecked();
    o.AdvEditImageMaxH = ui->AdvEditImageMaxH->value();
    o.CheckBoxDrukujDokumenty = ui->CheckBoxDrukujDokumenty->isChecked();
    o.CheckBoxDolaczNumer = ui->CheckBoxDolaczNumer->isChecked();
    o.CheckBoxNowaStrona = ui->CheckBoxNowaStrona->isChecked();
    o.CheckBoxPokazKrawedzie = ui->CheckBoxPokazKrawedzie->isChecked();
    return o;
}

void TFormRaportListaObiektow::SetDetailOptions(const TDetailReportOptions &o)
{
    ui->CheckBoxUzyjZZestawu->setChecked(o.CheckBoxUzyjZZestawu);
    ui->CheckBoxPokazAtrDwieKolumny->setChecked(o.CheckBoxPokazAtrDwieKolumny);
    ui->CheckBoxGenerujPodtytul->setChecked(o.CheckBoxGenerujPodtytul);
    ui->CheckBoxDrukujZdjecia->setChecked(o.CheckBoxDrukujZdjecia);
    const int layouts = ui->AdvComboBoxZdjecieGlowneForma->count();
    // A stored index outside the combo's entries becomes 1. With three entries, for example, 2 is
    // kept while 3 and -1 both turn into 1.
    ui->AdvComboBoxZdjecieGlowneForma->setCurrentIndex(
        o.AdvComboBoxZdjecieGlowneForma >= 0 && o.AdvComboBoxZdjecieGlowneForma < layouts ? o.AdvComboBoxZdjecieGlowneForma
                                                                                          : 1);
    ui->CheckBoxZdjecieGlowneMultiple->setChecked(o.CheckBoxZdjecieGlowneMultiple);
    ui->AdvEditImageMaxH->setValue(o.AdvEditImageMaxH);
    ui->CheckBoxDrukujDokumenty->setChecked(o.CheckBoxDrukujDokumenty);
    ui->CheckBoxDolaczNumer->setChecked(o.CheckBoxDolaczNumer);
    ui->CheckBoxNowaStrona->setChecked(o.CheckBoxNowaStrona);
    ui->CheckBoxPokazKrawedzie->setChecked(o.CheckBoxPokazKrawedzie);
    // Both updates are called by hand: an unchanged check box emits no toggled, and setting the
    // combo from code emits no activated.
    CheckBoxUzyjZZestawuClick();
    UpdateOptionDependencies();
}

// Moves the detail options between the widgets and the ini file. The key texts are what ties saved
// values to options, so changing one makes a saved value unreachable and the default is used
// instead.
void TFormRaportListaObiektow::ReadWriteDetailSettings(IniFile &ini, bool read)
{
    // a read starts from the defaults, so a missing key never keeps an earlier value
    TDetailReportOptions o = read ? TDetailReportOptions() : DetailOptions();
    Exchange(ini, read, QStringLiteral("CheckBoxUzyjZZestawu"), o.CheckBoxUzyjZZestawu);
    Exchange(ini, read, QStringLiteral("CheckBoxPokazAtrDwieKolumny"), o.CheckBoxPokazAtrDwieKolumny);
    Exchange(ini, read, QStringLiteral("CheckBoxGenerujPodtytul"), o.CheckBoxGenerujPodtytul);
    Exchange(ini, read, QStringLiteral("CheckBoxDrukujZdjecia"), o.CheckBoxDrukujZdjecia);
    Exchange(ini, read, QStringLiteral("AdvComboBoxZdjecieGlowneForma"), o.AdvComboBoxZdjecieGlowneForma);
    Exchange(ini, read, QStringLiteral("CheckBoxZdjecieGlowneMultiple"), o.CheckBoxZdjecieGlowneMultiple);
    Exchange(ini, read, QStringLiteral("AdvEditImageMaxH"), o.AdvEditImageMaxH);
    Exchange(ini, read, QStringLiteral("CheckBoxDrukujDokumenty"), o.CheckBoxDrukujDokumenty);
    Exchange(ini, read, QStringLiteral("CheckBoxDolaczNumer"), o.CheckBoxDolaczNumer);
    Exchange(ini, read, QStringLiteral("CheckBoxNowaStrona"), o.CheckBoxNowaStrona);
    Exchange(ini, read, QStringLiteral("CheckBoxPokazKrawedzie"), o.CheckBoxPokazKrawedzie);
    // The widgets are set once, after all the keys are read, so the dependent states are worked
    // out from the complete set of options.
    if (read)
        SetDetailOptions(o);
}

// Returns 0 for no grouping, which callers test for. Detail mode gives 0 whatever the hidden combo
// holds; index -1, an empty combo, gives 0 as well.
int TFormRaportListaObiektow::GroupingAttributeId() const
{
    if (!ListMode || ui->AdvComboBoxGrupowanie->currentIndex() <= 0)
        return 0;
    return ui->AdvComboBoxGrupowanie->currentData().toInt();
}

// Besides returning the title, this overwrites the name field when the automatic title is on. A
// module named Drogi grouped by Gmina gives "Lista obiektów: Drogi grupowanie wg. pola [Gmina]".
// With the box off, the user's text is used untouched.
QString TFormRaportListaObiektow::RunTitle()
{
    if (!ui->CheckBoxTytul->isChecked())
        return ui->LabeledEditRaportName->text();
    QString title = QStringLiteral("Lista obiektów: ") + (CurrentModule ? CurrentModule->Name : QString());
    if (GroupingAttributeId() != 0)
        title += QStringLiteral(" grupowanie wg. pola [") + ui->AdvComboBoxGrupowanie->currentText() + QStringLiteral("]");
    ui->LabeledEditRaportName->setText(title);
    return title;
}

TReportScope TFormRaportListaObiektow::Scope() const
{
    if (ui->RadioButtonZaznaczone->isChecked())
        return TReportScope::Selected;
    if (ui->RadioButtonZbiorczeFiltr->isChecked())
        return TReportScope::Filtered;
    return TReportScope::All;
}

// Reads the selected ids from Request, so they must be copied there first. Leaves rows untouched
// when there is no module.
void TFormRaportListaObiektow::CollectRows(TStatisticsRows &rows) const
{
    if (!CurrentModule)
        return;
    const int groupBy = GroupingAttributeId();
    const QString none;
    for (TObiektSK *object : ObjectsInScope(CurrentModule->Code, Scope(), Request.SelectedIds)) {
        // Without grouping every object gets the same empty key and so lands in a single row: five
        // objects give one row with ObjectCount 5. With grouping, objects lacking a value share
        // the empty key.
        const QString key = groupBy != 0 ? object->GetValueText(groupBy, nullptr, 0) : none;
        TObStat &row = rows.Row(key, key);
        row.ObjectCount += 1;
        row.AddID(object->ID);
    }
}

// Adds the running number, marked by attribute id -1, ahead of the listed columns, and works out
// the width handed to the preview. Listed widths of 100 and 150 give 30 + 100 + 150 = 280. It
// appends to Request, so Request must have been reset before.
void TFormRaportListaObiektow::FillRequestColumns(int &contentWidth)
{
    Request.AddItem(QStringLiteral("LP"), -1, 40);
    contentWidth = 30;
    for (int r = 0; r < ui->ListViewPolaLista->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = ui->ListViewPolaLista->topLevelItem(r);
        const int width = item->text(WidthColumn).toInt();
        Request.AddItem(item->text(CaptionColumn), item->text(CodeColumn).toInt(), width);
        contentWidth += width;
    }
}

// Builds the report: tag 2 makes a PDF, and other values open the preview. For tag 2, ListMode
// decides between the list report and the detail report. Nothing is built if no object falls
// within the scope.
void TFormRaportListaObiektow::BitBtnRaportListaClick(int tag)
{
    TFormCreateWydruk *builder = FormCreateWydruk;
    // a module code that names no module leaves nothing to report
    if (!CurrentModule || !builder)
        return;
    const QString title = RunTitle();
    // Must come before the lines that fill Request, so that columns from the previous run aren't
    // kept in front of the new ones.
    Request.Reset();
    // Held in an optional so the wait cursor can be ended early with reset(); on the PDF paths it
    // ends by itself when the function returns.
    std::optional<TWaitCursor> wait(std::in_place);
    builder->ReportTitle = title;
    Request.SelectedIds = SelectedIds;
    Request.Title = title;
    const TDetailReportOptions options = DetailOptions();
    ApplyDetailOptions(options, Request);
    int contentWidth = 0;
    FillRequestColumns(contentWidth);

    TStatisticsRows rows;
    CollectRows(rows);
    if (rows.size() == 0) {
        // The cursor is restored first, so the message doesn't appear under an hourglass.
        wait.reset();
        Prompt::information(QStringLiteral("Brak obiektów spełniających wybrane warunki!"));
        return;
    }
    // The group entries refer to TObStat objects by pointer, so rows has to stay alive until the
    // builder is done with groups.
    const TReportGroupList groups = rows.Ordered();
    Request.TitleAttributeId = ui->AdvComboBoxAtrybutTytul->currentData().toInt();

    if (tag == 2 && ListMode) {
        builder->ListReportToPdf(Request, groups, GroupingAttributeId() != 0,
                                 ui->AdvComboBoxUklad->currentIndex() == 0);
        return;
    }
    if (tag == 2) {
        builder->BuildDetailReport(nullptr, Request, groups, false);
        // The title can't serve as a file name as it stands: the automatic one contains a colon,
        // which Windows doesn't allow there, and the user may type anything.
        const QString pdf = gReportsFolder + SanitizeFileName(title) + QStringLiteral(".pdf");
        builder->ExportDetailReportToPdf(pdf, true);
        return;
    }
    // the hourglass ends where the preview, a window of its own, begins
    wait.reset();
    // Set to true to get the first pass. Nothing in the loop clears it, so the builder has to do
    // so; if it is set again when the preview returns, the report is built once more from the same
    // Request and groups.
    builder->RebuildRequested = true;
    while (builder->RebuildRequested) {
        builder->BuildDetailReport(nullptr, Request, groups, false);
        builder->ShowPreview(contentWidth);
    }
}

// Asks for a file, then writes the listed columns of the objects in scope. The grouping affects
// just the proposed name; the lines themselves come out in catalogue order.
void TFormRaportListaObiektow::BitBtnCSVClick()
{
    if (!CurrentModule)
        return;
    QString name;
    if (ui->CheckBoxTytul->isChecked()) {
        name = QStringLiteral("Lista obiektów ") + CurrentModule->Name;
        if (GroupingAttributeId() != 0)
            name += QStringLiteral(" grupowanie wg. pola - ") + ui->AdvComboBoxGrupowanie->currentText();
        ui->LabeledEditRaportName->setText(name);
    } else {
        name = ui->LabeledEditRaportName->text();
    }
    // Works on a copy, so the remembered filter changes only after a path has been chosen.
    QString filter = m_lastCsvFilter;
    QString path = SaveDialog1 ? SaveDialog1(this, QStringLiteral("Zapisz plik z danymi w formacie CSV"),
                                             gReportsFolder + SanitizeFileName(name), {kFilterAnsi, kFilterUtf8}, filter)
                               : QString();
    if (path.isEmpty())
        return;
    // Covers a chooser that returns a bare name. "raport" becomes "raport.csv", while "raport.txt"
    // keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    m_lastCsvFilter = filter;

    std::optional<TWaitCursor> wait(std::in_place);
    // ObjectsInScope below reads the ids from Request, so the current selection must be copied
    // there first; otherwise the ids of an earlier report would be used.
    Request.SelectedIds = SelectedIds;
    std::vector<TCsvColumn> columns;
    for (int r = 0; r < ui->ListViewPolaLista->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = ui->ListViewPolaLista->topLevelItem(r);
        columns.push_back({item->text(CaptionColumn), item->text(CodeColumn).toInt()});
    }
    TCsvOptions options;
    // Prepare sets the separator; the semicolon covers an empty text, on which at(0) would not be
    // valid.
    options.Separator = CsvSeparator.isEmpty() ? QLatin1Char(';') : CsvSeparator.at(0);
    options.Documents = gCsvExportDocuments;
    options.Pictures = gCsvExportPictures;
    // Anything other than the Windows 1250 label, an empty filter included, means UTF-8.
    options.Utf8 = filter != kFilterAnsi;
    bool replaced = false;
    SafeFile file(path);
    // The chain stops at the first failure, so Commit is reached only when the file opened and the
    // writer reported every piece as written. Any failure leads to Cancel instead.
    const bool written =
        file.Open()
        && WriteCsv(*file.Device(), columns, ObjectsInScope(CurrentModule->Code, Scope(), Request.SelectedIds), options,
                    &replaced)
        && file.Commit();
    if (!written)
        file.Cancel();
    // Ends the hourglass before either message is shown.
    wait.reset();
    if (!written) {
        Prompt::error(WriteFailureMessage(QStringLiteral("Nie udało się zapisać pliku [") + path + QStringLiteral("]."),
                                          file.ErrorString()));
        return;
    }
    Shell::tellWrittenAndOpen(
        path, replaced ? QStringLiteral("Znaki, których nie ma w kodowaniu Windows 1250, zastąpiono znakiem „?”.") : QString());
}

// Remembers the set's name before the editor opens, because the lists are refilled afterwards to
// pick up changes. If that set is no longer offered, the first one gets selected.
void TFormRaportListaObiektow::ButtonEdytujZestawClick()
{
    if (!CurrentModule || !FormEdycjaZestawu)
        return;
    const QString set = ui->AdvComboBoxSchematLista->currentText();
    FormEdycjaZestawu->LoadSetList(0, CurrentModule, set);
    FormEdycjaZestawu->exec();
    FillAttributeLists(set);
}

void TFormRaportListaObiektow::BitBtn1Click()
{
    TFormCreateWydruk *builder = FormCreateWydruk;
    if (builder && TFormCreateWydruk::PrinterSetupDialog1)
        TFormCreateWydruk::PrinterSetupDialog1(builder->Printer());
}

// Hands the current sort settings to the sort dialog and re-reads the description afterwards,
// whether or not the dialog was shown, so the field agrees with the catalogue.
void TFormRaportListaObiektow::SortowanieZmien()
{
    if (FormSortujOsoby && gCatalogue && gCatalogue->Objects) {
        FormSortujOsoby->SetSort(gCatalogue->Objects->SortSpec);
        FormSortujOsoby->exec();
    }
    ui->LabeledEditSortowanie->setText(gCatalogue ? gCatalogue->GetSortDescription() : QString());
}

void TFormRaportListaObiektow::FormActivate()
{
    // The name field is hidden in detail mode, so focus is moved there only when it can be used.
    if (ui->LabeledEditRaportName->isVisibleTo(this) && ui->LabeledEditRaportName->isEnabled())
        ui->LabeledEditRaportName->setFocus();
    ui->CheckBoxZdjecieGlowneMultiple->setEnabled(ui->AdvComboBoxZdjecieGlowneForma->currentIndex() > 0);
}

void TFormRaportListaObiektow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Previews one object with the named set, independent of the dialog's module and column list.
// Returns 0 when there is no module or the set doesn't exist, so the caller can tell that nothing
// was shown. Returns 1 otherwise, even when there is no builder to show it.
int TFormRaportListaObiektow::PreviewObjectWithSet(KWModulItem *module, TObiektSK *object, int objectId,
                                                   const QString &setName)
{
    if (!module)
        return 0;
    const TAttributeSetFile file(module->Code);
    if (!file.HasSection(setName))
        return 0;
    Request.Reset();
    std::optional<TWaitCursor> wait(std::in_place);
    // one object: this preview's, not the ids of earlier ones
    Request.SelectedIds = std::vector<int>{objectId};
    Request.Title = QString();
    Request.TitleAttributeId = 1;
    // The attributes come from the named set whatever the check box says, and the subtitle is
    // forced on. That is why the options are copied one by one below instead of through
    // ApplyDetailOptions, which would overwrite both.
    Request.AllAttributes = false;
    Request.TwoColumns = ui->CheckBoxPokazAtrDwieKolumny->isChecked();
    Request.TableBorders = ui->CheckBoxPokazKrawedzie->isChecked();
    Request.AutoSubtitle = true;
    for (const TAttributeSetEntry &entry : file.Entries(setName, QString(), QStringLiteral("100"), QStringLiteral("-1"))) {
        bool ok = false;
        const int code = entry.Code.trimmed().toInt(&ok);
        // Entries whose code isn't a number are left out, as is -1, the default passed above for
        // an entry without a code.
        if (ok && code != -1)
            Request.AddItem(entry.Name, code, 100);
    }
    TObStat row;
    row.ObjectCount = 1;
    row.AddID(objectId);
    // The single group has an empty key and points at the local row, so row must live until the
    // last preview pass ends.
    const TReportGroupList groups{{QString(), &row}};
    const TDetailReportOptions options = DetailOptions();
    Request.ListPictures = options.CheckBoxDrukujZdjecia;
    Request.MainPictureLayout = options.AdvComboBoxZdjecieGlowneForma;
    Request.TwoMainPictures = options.CheckBoxZdjecieGlowneMultiple;
    Request.PictureMaxHeight = options.AdvEditImageMaxH;
    Request.ListDocuments = options.CheckBoxDrukujDokumenty;
    Request.NumberInTitle = options.CheckBoxDolaczNumer;
    Request.PagePerObject = options.CheckBoxNowaStrona;

    TFormCreateWydruk *builder = FormCreateWydruk;
    if (!builder)
        return 1;
    // the print job is named after the object
    const TObiektSK *shown = gCatalogue && gCatalogue->Objects ? gCatalogue->Objects->FindByID(objectId) : nullptr;
    if (!shown)
        shown = object;
    builder->ReportTitle = shown ? shown->GetValueText(1, nullptr, 0) : QString();
    // As in the ordinary report, the cursor is released before the preview window and the loop
    // repeats while the builder asks for a rebuild. Here the object itself is passed along too.
    wait.reset();
    builder->RebuildRequested = true;
    while (builder->RebuildRequested) {
        builder->BuildDetailReport(object, Request, groups, true);
        builder->ShowPreview(100);
    }
    return 1;
}
