// The hidden commands of the main window: delete every listed object, move picture files from
// the documents to the pictures, the download and relink dialogs, the share upload and the layout
// test. Their menu items stay hidden; the dialogs they open are made here with the other forms.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "editors/UDokumentyDownload.h"
#include "editors/UListaFolderowNaZdjecia.h"
#include "platform/Http.h"
#include "platform/Prompt.h"
#include "shell/ListaObiektowModel.h"
#include "shell/SzczegolyPanel.h"
#include "shell/UDodawanieMonet.h"
#include "widgets/UPytanie.h"
#include "widgets/WaitCursor.h"

#include <QFileInfo>
#include <QLayout>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Owns the three dialogs. The global Form... pointers only borrow them, so they are valid just as
// long as gHiddenForms holds this object.
struct THiddenCommandForms {
    std::unique_ptr<TFormDokumentyDownload> DokumentyDownload;
    std::unique_ptr<TFormListaFolderowNaZdjecia> ListaFolderowNaZdjecia;
    std::unique_ptr<TFormDodawanieMonet> DodawanieMonet;
};

std::unique_ptr<THiddenCommandForms> gHiddenForms;

bool IsPictureFile(const QString &path)
{
    static const QStringList kinds = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("bmp"), QStringLiteral("gif")};
    // The suffix is what follows the last dot, in any letter case: "a.b.JPG" counts. It is
    // compared first, so the disk is asked only about names that can match, and a missing file or
    // a folder is no picture.
    const QFileInfo info(path);
    return kinds.contains(info.suffix().toLower()) && info.isFile();
}

} // namespace

void CreateHiddenCommandForms(TFormSlownikDrzew *mainWindow)
{
    // A second call changes nothing: the dialogs, the upload address and the coin list are set up
    // once, until DestroyHiddenCommandForms lets the forms go.
    if (gHiddenForms)
        return;
    gHiddenForms = std::make_unique<THiddenCommandForms>();
    Http::SetProgramVersion(gVersionText);
    const QUrl site(gShopPageUrl);
    // Only the scheme and the host come from the shop page; its path and query are dropped and the
    // fixed upload path takes their place.
    mainWindow->ShareUploadUrl = site.scheme() + QStringLiteral("://") + site.host() + QStringLiteral("/share/receiveUpload.php");
    mainWindow->CoinList = ShippedCoinList();

    gHiddenForms->DokumentyDownload = std::make_unique<TFormDokumentyDownload>(mainWindow);
    FormDokumentyDownload = gHiddenForms->DokumentyDownload.get();
    // Asks the global at the moment of the call instead of keeping mainWindow, so a change
    // reported with no main window there does nothing.
    FormDokumentyDownload->OnCatalogueChanged = [] {
        if (FormSlownikDrzew)
            FormSlownikDrzew->UpdateCaption();
    };
    gHiddenForms->ListaFolderowNaZdjecia = std::make_unique<TFormListaFolderowNaZdjecia>(mainWindow);
    FormListaFolderowNaZdjecia = gHiddenForms->ListaFolderowNaZdjecia.get();
    gHiddenForms->DodawanieMonet = std::make_unique<TFormDodawanieMonet>(mainWindow);
    FormDodawanieMonet = gHiddenForms->DodawanieMonet.get();
    // every keystroke in a filter box fills the list again
    FormDodawanieMonet->OnFilterChanged = [] {
        if (FormSlownikDrzew)
            FormSlownikDrzew->Dodajmonetyzlistymonetkolek1Click(false);
    };
}

void DestroyHiddenCommandForms()
{
    if (!gHiddenForms)
        return;
    // The borrowed pointers go to null before their owner lets the dialogs go, so the commands
    // that test them never find a destroyed dialog.
    FormDodawanieMonet = nullptr;
    FormListaFolderowNaZdjecia = nullptr;
    FormDokumentyDownload = nullptr;
    gHiddenForms.reset();
}

int DeleteListedObjects(TObiektySK &store)
{
    std::vector<std::unique_ptr<TObiektSK>> &items = store.Items;
    // Moves the objects that are not listed to the front, in their old order, and the listed ones
    // behind them. Of five objects with the second and fourth listed, 1, 3, 5 stay in that order
    // and 2 is returned.
    const auto kept = std::stable_partition(items.begin(), items.end(),
                                            [](const std::unique_ptr<TObiektSK> &object) { return !object->IsVisible(true); });
    // Counted before the erase, which makes the iterator invalid. The erase destroys the objects,
    // so no plain pointer to a listed object may be used after this function.
    const int removed = int(items.end() - kept);
    items.erase(kept, items.end());
    return removed;
}

int MovePictureDocuments(TObiektySK &store)
{
    int moved = 0;
    for (const auto &object : store.Items) {
        if (!object->IsVisible(true))
            continue;
        // The documents are sorted into two places in one pass: pictures go behind those the
        // object already has, the rest is gathered here. Both keep their order, and no entry is
        // erased from the vector being walked.
        std::vector<TPlikM> remaining;
        for (TPlikM &document : object->Documents) {
            // The resolved path serves only the test; the entry itself is moved over to the
            // pictures.
            if (IsPictureFile(ResolveMediaPath(document.Path, true))) {
                object->Pictures.push_back(std::move(document));
                ++moved;
            } else {
                remaining.push_back(std::move(document));
            }
        }
        object->Documents = std::move(remaining);
    }
    return moved;
}

void TFormSlownikDrzew::Usuwszystkiepozycjezlisty1Click()
{
    // The tests run from left to right, so the question appears only with a catalogue and a dialog
    // to ask with. Nothing is deleted before the second question, which names the count, is
    // answered too.
    if (!gCatalogue || !FormPytanie || !FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wszystkie pozycje z listy?")))
        return;
    const int count = gCatalogue->Objects->GetCount(true);
    if (!FormPytanie->Ask(QStringLiteral("Liczba pozycji do usunięcia: ") + QString::number(count)))
        return;
    DeleteAllListed();
}

void TFormSlownikDrzew::DeleteAllListed()
{
    TWaitCursor wait;
    // the list lets go of its rows before any object goes
    ListModel->Clear();
    // An empty list leaves the catalogue unmodified. The steps below run in either case, because
    // the list model has already been cleared and must be filled again.
    if (DeleteListedObjects(*gCatalogue->Objects) > 0)
        gCatalogue->Objects->SetModified(true);
    gCatalogue->RecountModuleObjects();
    RebuildTree();
    UpdateCaption();
    FillList(-1, true);
}

void TFormSlownikDrzew::Przeniezdjciazlistydokumentwdolistyzdj1Click()
{
    if (!gCatalogue)
        return;
    int moved = 0;
    {
        // The wait cursor lives in this block only, so it is gone before either message opens.
        TWaitCursor wait;
        moved = MovePictureDocuments(*gCatalogue->Objects);
    }
    if (moved == 0) {
        Prompt::information(QStringLiteral("Brak zdjęć do przeniesienia."));
        return;
    }
    MarkCatalogueChanged();
    Prompt::information(QStringLiteral("Zdjęcia zostały przeniesione. Liczba przeniesionych zdjęć: ")
                        + QString::number(moved));
}

void TFormSlownikDrzew::Pobierzplikiodnonikwdolokalnegofolderu1Click()
{
    if (FormDokumentyDownload)
        FormDokumentyDownload->exec();
}

void TFormSlownikDrzew::Listafolderwnaplikimultimedialne1Click()
{
    if (!FormListaFolderowNaZdjecia || !gCatalogue)
        return;
    // The dialog is kept between uses, so a true left from an earlier run would mark the catalogue
    // as changed again.
    FormListaFolderowNaZdjecia->Relinked = false;
    FormListaFolderowNaZdjecia->exec();
    if (FormListaFolderowNaZdjecia->Relinked)
        MarkCatalogueChanged();
}

void TFormSlownikDrzew::Facebook1Click()
{
    const QString failure = QStringLiteral("Wystąpił błąd z wysłanie pliku na serwer.\r\n\r\n");
    // A missing catalogue and a missing selection both end in the same message.
    const TObiektSK *object = gCatalogue ? SelectedObject() : nullptr;
    if (!object) {
        Prompt::error(failure + QStringLiteral("Nie wybrano obiektu."));
        return;
    }
    QString error;
    // The leading :: is needed: inside the class the plain name finds the two-argument member and
    // hides this free function. An empty result means failure, with the reason in error.
    const QString page = ::BuildDetailsPage(gProgramFolder + QStringLiteral("Reports/detail.html"),
                                            QStringLiteral("share"), object->ID, nullptr, &error);
    if (page.isEmpty()) {
        Prompt::error(failure + error);
        return;
    }
    Http::Options options;
    // the window waits for the upload as a whole
    options.ExcludeUserInput = true;
    TWaitCursor wait;
    const Http::Result sent = Http::PostFile(ShareUploadUrl, QStringLiteral("fileToUpload"), page, options);
    if (!sent.Ok)
        Prompt::error(failure + sent.Error);
}

void TFormSlownikDrzew::Test1Click()
{
    // Invalidating drops the sizes the layout has remembered, and activating lays the panel out at
    // once instead of at the next event. A panel without a layout gets only the geometry update.
    if (QLayout *layout = ui->PanelGlowny->layout()) {
        layout->invalidate();
        layout->activate();
    }
    ui->PanelGlowny->updateGeometry();
}
