// One huge value in a catalogue: an object with 10 MB in "Nazwa", another with 10 MB in "Opis" and
// a third with a document named by 10 MB, among ordinary ones. Times, on the real main window
// (offscreen), how long it takes from the start of the catalogue's load until the window answers
// (its content revealed, painted, and a posted event back; the load, the reveal timer's wait and
// the rest counted apart); then the same after selecting each huge object in the list and in the
// tiles, after Ctrl+S, after opening the record window on each (the document's too) and after
// closing it again, for the window that shows the whole name (F2 in its field), and for "Generuj
// PDF" of "Lista obiektów" with the huge name in the list and with an ordinary name in its place.
// Then the dictionary windows with one entry of 2 MB and of 50 MB among short ones: "Wybierz ze
// słownika" opened, the long entry clicked, "Edytuj słownik..." opened, the entry's whole value
// opened there (F2) and closed, the editor's "Zapisz" until the list answers again, and "Wybierz";
// and the preview of "Raport szczegóły" of one object with 50 MB in its name, and with 10 MB and
// 50 MB in its "Opis", from the request until its first page is painted and until all its pages
// are laid out. Every figure should stay under 2 s (closing the record window under 1 s), the list
// with the huge name within 3x the list without it, the first page of a preview under 10 s. Each
// step runs once: the first activation happens once per process.
#include "support/MainWindowBench.h"

#include <benchmark/benchmark.h>

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/MonetyFormularz.h"
#include "platform/Shell.h"
#include "reports/PreviewFrm.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RaportListaObiektow.h"
#include "shell/ListaObiektowModel.h"
#include "shell/USlownikDrzew.h"
#include "widgets/USlownikEdycja.h"
#include "widgets/USlownikWybor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextBlock>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr qsizetype kHugeSize = 10 * 1024 * 1024;
constexpr qsizetype kMegabyte = 1024 * 1024;
// an ordinary object, given a huge value for the detail report's preview
constexpr int kPreviewObject = 100020;
constexpr int kNameObject = 100004;
constexpr int kDescriptionObject = 100008;
constexpr int kDocumentObject = 100012;

// Words with blanks (and, for the description, line breaks) up to the given size, as a hand-made
// or foreign file holds them.
QString HugeText(bool lines, qsizetype size = kHugeSize)
{
    static const char *const words[] = {"moneta", "srebrna", "złota", "kolekcja", "rzadka", "egzemplarz"};
    QString text;
    text.reserve(size + 16);
    for (int k = 0; text.size() < size; ++k) {
        text += QString::fromUtf8(words[k % 6]);
        text += lines && k % 12 == 11 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

QString Attribute(const QString &value)
{
    return value.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("&#10;"));
}

bool WriteCatalogue(const QString &path)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database ID=\"100030\"><Types>"
                                 "<Type Code=\"MON\" Name=\"Monety\" NameSingle=\"Moneta\" Countable=\"1\" Markable=\"1\" "
                                 "Buy=\"1\" Sell=\"1\" Value=\"1\"><Attributes Number=\"1\">"
                                 "<Item ID=\"1001\" Name=\"Kraj\" Group=\"\" Type=\"TEXT\" Precision=\"0\" Width=\"110\" "
                                 "OnList=\"1\" Align=\"L\" Lookup=\"0\" Dictionary=\"0\" Common=\"0\" SubTitle=\"1\"/>"
                                 "</Attributes></Type></Types><Objects Number=\"30\">\n");
    for (int id = 100001; id <= 100030; ++id) {
        const QString name = id == kNameObject ? HugeText(false) : QStringLiteral("Moneta %1").arg(id - 100000);
        const QString description = id == kDescriptionObject ? HugeText(true) : QStringLiteral("Opis %1").arg(id);
        xml += QStringLiteral("<Item ID=\"%1\" KOD=\"MON\" F_1=\"").arg(id) + Attribute(name)
               + QStringLiteral("\" F_1001=\"Polska\" F_3=\"") + Attribute(description)
               + QStringLiteral("\" ZDJ=\"0\"");
        xml += id == kDocumentObject ? QStringLiteral(" DOK=\"1\" DOKN_1=\"") + Attribute(HugeText(false))
                                           + QStringLiteral("\" DOKP_1=\"umowa.pdf\" DOKS_1=\"\"/>\n")
                                     : QStringLiteral(" DOK=\"0\"/>\n");
    }
    xml += QStringLiteral("</Objects><Groups/></Database>\n");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(xml.toUtf8()) > 0;
}

// Runs the event loop until a posted event comes back.
void RoundTrip()
{
    bool answered = false;
    QTimer::singleShot(0, qApp, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Until the window answers: pending events handled, the window painted as the screen would
// ask for it, and a posted event back.
void WaitForAnswer(QWidget *window)
{
    RoundTrip();
    benchmark::DoNotOptimize(window->grab());
    RoundTrip();
}

// One timed step, once.
void Step(const char *name, std::function<void()> run)
{
    benchmark::RegisterBenchmark(name, [run](benchmark::State &state) {
        for (auto _ : state)
            run();
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

QAbstractItemView *View(const char *name)
{
    return FormSlownikDrzew->findChild<QAbstractItemView *>(QLatin1String(name));
}

void Select(const char *viewName, int id)
{
    QAbstractItemView *view = View(viewName);
    TListaObiektowModel *model = FormSlownikDrzew->ListModel;
    view->setCurrentIndex(model->index(model->RowOfId(id), 1));
    WaitForAnswer(FormSlownikDrzew);
}

void OpenRecordWindow(int id)
{
    TObiektSK *object = gCatalogue->Objects->FindByID(id);
    FormDMonety->EditObject(object, false, true);
    FormDMonety->show();
    WaitForAnswer(FormDMonety);
}

// "Zamknij" on an unchanged record, until the main window answers again.
void CloseRecordWindow()
{
    FormDMonety->reject();
    WaitForAnswer(FormSlownikDrzew);
}

// F2 on the record window's cut name: the window with the whole value until it answers
// (open_ms), then closed unchanged (close_ms).
void WholeValueWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto *name = FormDMonety->findChild<QLineEdit *>(QStringLiteral("ATR_1"));
        QElapsedTimer clock;
        qint64 shown = 0;
        QTimer::singleShot(0, qApp, [&] {
            QWidget *window = QApplication::activeModalWidget();
            if (!window)
                return;
            benchmark::DoNotOptimize(window->grab());
            shown = clock.elapsed();
            static_cast<QDialog *>(window)->reject();
        });
        clock.start();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(name, &f2);
        state.counters["open_ms"] = double(shown);
        state.counters["close_ms"] = double(clock.elapsed() - shown);
    }
}

// A shell that opens nothing: the list's PDF is only written.
class QuietShell : public Shell
{
public:
    bool open(const QString &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
};

// "Lista obiektów" of the module, "Generuj PDF" with the dialog's own columns; the file's pages
// counted.
void ListPdf(benchmark::State &state)
{
    QuietShell shell;
    Shell *previous = Shell::install(&shell);
    for (auto _ : state) {
        FormRaportListaObiektow->Prepare(true, QString(), QStringLiteral("MON"));
        FormRaportListaObiektow->SetSelectedOnly(false);
        FormRaportListaObiektow->BitBtnRaportListaClick(2);
    }
    Shell::install(previous);
    const RaportStatystyka &request = FormRaportListaObiektow->Request;
    QFile file(gReportsFolder + SanitizeFileName(request.Title) + QStringLiteral(".pdf"));
    const QByteArray pdf = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    state.counters["pages"] = double(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/"));
    state.counters["columns"] = double(request.Items.size());
}

// The same list with ordinary values in the huge ones' places: the name's alone, or both.
void ListPdfWithout(benchmark::State &state, std::initializer_list<std::pair<int, int>> replaced)
{
    struct Kept {
        TObiektSK *Object;
        int AttrId;
        QString Value;
    };
    std::vector<Kept> kept;
    for (const auto &[id, attrId] : replaced) {
        TObiektSK *object = gCatalogue->Objects->FindByID(id);
        kept.push_back({object, attrId, object->GetRawValue(attrId)});
        object->SetValue(attrId, QStringLiteral("Zwykła wartość %1").arg(id), true, 0);
    }
    ListPdf(state);
    for (const Kept &value : kept)
        value.Object->SetValue(value.AttrId, value.Value, true, 0);
}


// Sends a left click to the middle of the rectangle of the widget.
void ClickAt(QWidget *widget, const QPoint &at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

void PressKey(QWidget *widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The dictionary of "Kraj" with one entry of the given size among short ones: the windows that
// show it, each until it answers (milliseconds): the list opened, the long entry clicked, the
// editor opened, the entry's whole value opened there by F2 and closed, the editor's "Zapisz" of a
// change until the list answers again, "Wybierz" until the main window answers. "whole" is 1 when
// the choice gave the entry whole; "copy_ms", the floor of any step that makes a text of the entry
// (a field's text, a choice of two entries), is one copy of it made in the same run.
void DictionaryWindows(benchmark::State &state, qsizetype size)
{
    TOpisAtr *country = gCatalogue->FindAttr(QStringLiteral("MON"), 1001);
    const QString entry = HugeText(false, size);
    country->Dictionary = 1;
    country->DictionaryValue = {QStringLiteral("Niemcy"), entry, QStringLiteral("Polska")};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            QString copy(entry.constData(), entry.size());
            benchmark::DoNotOptimize(copy.data());
        }
        state.counters["copy_ms"] = double(clock.elapsed());
        clock.restart();
        FormSlownikWybor->Prepare(QStringLiteral("Monety: Kraj"), &country->DictionaryValue, QStringLiteral("Polska"), false);
        FormSlownikWybor->show();
        WaitForAnswer(FormSlownikWybor);
        state.counters["open_ms"] = double(clock.elapsed());

        auto *list = FormSlownikWybor->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        clock.restart();
        ClickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
        WaitForAnswer(FormSlownikWybor);
        state.counters["click_ms"] = double(clock.elapsed());

        qint64 editorShown = 0;
        qint64 wholeShown = 0;
        qint64 wholeClosed = 0;
        qint64 saveClicked = 0;
        QTimer::singleShot(0, qApp, [&] {
            WaitForAnswer(FormSlownikEdycja);
            editorShown = clock.elapsed();
            auto *memo = FormSlownikEdycja->findChild<TDictionaryMemo *>(QStringLiteral("MemoLista"));
            QTextCursor cursor(memo->document()->findBlockByNumber(1));
            memo->setTextCursor(cursor);
            QTimer::singleShot(0, qApp, [&] {
                QWidget *window = QApplication::activeModalWidget();
                WaitForAnswer(window);
                wholeShown = clock.elapsed();
                static_cast<QDialog *>(window)->reject();
            });
            const qint64 asked = clock.elapsed();
            PressKey(memo, Qt::Key_F2);
            wholeClosed = clock.elapsed() - wholeShown;
            wholeShown -= asked;
            // a short entry added, so that "Zapisz" stores and the list is made again
            memo->moveCursor(QTextCursor::End);
            memo->insertPlainText(QStringLiteral("\nCzechy"));
            saveClicked = clock.elapsed();
            FormSlownikEdycja->ButtonZapiszClick();
        });
        clock.restart();
        FormSlownikWybor->ButtonEdytujSlownikClick();
        WaitForAnswer(FormSlownikWybor);
        state.counters["editor_open_ms"] = double(editorShown);
        state.counters["editor_whole_open_ms"] = double(wholeShown);
        state.counters["editor_whole_close_ms"] = double(wholeClosed);
        state.counters["editor_save_ms"] = double(clock.elapsed() - saveClicked);

        // the long entry stayed where it was
        list->clearSelection();
        list->item(1)->setSelected(true);
        clock.restart();
        FormSlownikWybor->ButtonWybierzClick();
        const QString choice = FormSlownikWybor->GetChoice(false);
        WaitForAnswer(FormSlownikDrzew);
        state.counters["choose_ms"] = double(clock.elapsed());
        state.counters["whole"] = choice == entry ? 1 : 0;
    }
    country->Dictionary = 0;
    country->DictionaryValue.clear();
}

// "Raport szczegóły" of one object previewed with a value of the given size in the attribute:
// from the request until the preview's first page is painted, and until all its pages are laid
// out (milliseconds).
void DetailPreview(benchmark::State &state, int attrId, qsizetype size)
{
    TObiektSK *object = gCatalogue->Objects->FindByID(kPreviewObject);
    const QString kept = object->GetRawValue(attrId);
    object->SetValue(attrId, HugeText(attrId != FixedAttr::Nazwa, size), true, 0);
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 firstPage = -1;
        qint64 allPages = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!frmPreview || !frmPreview->isVisible())
                return;
            if (firstPage < 0) {
                benchmark::DoNotOptimize(frmPreview->grab());
                firstPage = clock.elapsed();
            }
            if (QApplication::activeModalWidget() == frmPreview && FormCreateWydruk->RVPrint1.PagesComplete()) {
                allPages = clock.elapsed();
                state.counters["pages"] = FormCreateWydruk->RVPrint1.PageCount();
                frmPreview->reject();
            }
        });
        watch.start(5);
        clock.start();
        FormRaportListaObiektow->SelectedIds = {kPreviewObject};
        FormRaportListaObiektow->Prepare(false, QString(), QStringLiteral("MON"));
        FormRaportListaObiektow->SetSelectedOnly(true);
        FormRaportListaObiektow->BitBtnRaportListaClick(1);
        watch.stop();
        state.counters["first_page_ms"] = double(firstPage);
        state.counters["all_pages_ms"] = double(allPages);
    }
    object->SetValue(attrId, kept, true, 0);
}

void RegisterSteps()
{
    benchmark::RegisterBenchmark("LoadUntilAnswer", [](benchmark::State &state) {
        for (auto _ : state) {
            QElapsedTimer clock;
            clock.start();
            FormSlownikDrzew->FormActivate();
            const qint64 loaded = clock.elapsed();
            // the content is revealed by a timer after the first activation
            QWidget *content = FormSlownikDrzew->findChild<QWidget *>(QStringLiteral("Panel4"));
            while (content && content->isHidden())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const qint64 revealed = clock.elapsed();
            WaitForAnswer(FormSlownikDrzew);
            state.counters["load_ms"] = double(loaded);
            state.counters["reveal_ms"] = double(revealed - loaded);
            state.counters["answer_after_reveal_ms"] = double(clock.elapsed() - revealed);
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    Step("SelectHugeName", [] { Select("ListViewOsoby", kNameObject); });
    Step("SelectHugeDescription", [] { Select("ListViewOsoby", kDescriptionObject); });
    Step("SaveCtrlS", [] {
        FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Zapisz1"))->trigger();
        WaitForAnswer(FormSlownikDrzew);
    });
    Step("TilesWithHugeName", [] {
        FormSlownikDrzew->SBLVListaClick(10);
        Select("ListViewOsobyKafelki", kNameObject);
    });
    Step("RecordWindowHugeNameOpen", [] { OpenRecordWindow(kNameObject); });
    benchmark::RegisterBenchmark("WholeValueWindowHugeName", WholeValueWindow)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    Step("RecordWindowHugeNameClose", [] { CloseRecordWindow(); });
    Step("RecordWindowHugeDescriptionOpen", [] { OpenRecordWindow(kDescriptionObject); });
    Step("RecordWindowHugeDescriptionClose", [] { CloseRecordWindow(); });
    Step("RecordWindowHugeDocumentNameOpen", [] { OpenRecordWindow(kDocumentObject); });
    Step("RecordWindowHugeDocumentNameClose", [] { CloseRecordWindow(); });
    benchmark::RegisterBenchmark("ListPdfWithHugeValues", ListPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("ListPdfWithoutHugeName", [](benchmark::State &state) {
        ListPdfWithout(state, {{kNameObject, FixedAttr::Nazwa}});
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::RegisterBenchmark("ListPdfWithoutHugeValues", [](benchmark::State &state) {
        ListPdfWithout(state, {{kNameObject, FixedAttr::Nazwa}, {kDescriptionObject, FixedAttr::Opis}});
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    for (const qsizetype megabytes : {2, 50}) {
        const std::string name = "DictionaryWindows/" + std::to_string(megabytes) + "MB";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [megabytes](benchmark::State &state) { DictionaryWindows(state, megabytes * kMegabyte); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
    const std::pair<const char *, std::pair<int, qsizetype>> previews[] = {
        {"DetailPreview/Name50MB", {FixedAttr::Nazwa, 50 * kMegabyte}},
        {"DetailPreview/Description10MB", {FixedAttr::Opis, 10 * kMegabyte}},
        {"DetailPreview/Description50MB", {FixedAttr::Opis, 50 * kMegabyte}},
    };
    for (const auto &[name, value] : previews) {
        benchmark::RegisterBenchmark(name, [value](benchmark::State &state) { DetailPreview(state, value.first, value.second); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    TMainWindowBenchSetup setup;
    // the details page needs the shipped templates
    setup.ProgramFolder = QStringLiteral(TROVANTA_DATA_DIR);
    // the catalogue is written first: its load is what the steps measure
    setup.Activate = false;
    setup.BeforeRun = [] {
        if (!WriteCatalogue(gDatabaseFolder + QStringLiteral("baza.xml"))) {
            std::fprintf(stderr, "huge_value_bench: cannot write the catalogue\n");
            return false;
        }
        RegisterSteps();
        return true;
    };
    return RunMainWindowBenchmarks(argc, argv, setup);
}
