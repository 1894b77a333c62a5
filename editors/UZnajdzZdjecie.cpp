/*
 * Brings a picture from a web search into a list of pictures by way of the clipboard. The caller
 * gives the search text and the list to SetQuery and then shows the window, which at once opens
 * the first search page outside the program. The user copies a picture there, and WstawZdjecie
 * stores it as a BMP in the multimedia folder and appends an entry to the list. The list is not
 * owned here and must live as long as the window may insert; PictureInserted says whether anything
 * was added since SetQuery.
 */
#include "editors/UZnajdzZdjecie.h"

#include "ui_UZnajdzZdjecie.h"

#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QShowEvent>

TFormZnajdzZdjecie *FormZnajdzZdjecie = nullptr;

// The index is the site number: 0 belongs to Button3 and to the page opened on showing, 1 to
// Button2. Each Path ends with the equals sign of its query parameter, because SearchAddress
// appends the encoded text directly.
const TFormZnajdzZdjecie::SearchSite TFormZnajdzZdjecie::kSearchSites[2] = {
    {"Google", "www.google.com", "/search?site=imghp&tbm=isch&q="},
    {"Bing", "www.bing.com", "/images/search?q="},
};

const QString TFormZnajdzZdjecie::kNoPictureText = QStringLiteral(
    "Żaden obraz nie został skopiowany do schowka systemowego.\n\nKliknij prawym klawiszem myszy na wybranym "
    "zdjęciu i z menu podręcznego wybierz funkcję Kopiuj.\nNastępnie użyj ponownie tej funkcji.");

TFormZnajdzZdjecie::TFormZnajdzZdjecie(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormZnajdzZdjecie>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->Button3->setText(QStringLiteral("Wyszukiwarka ") + QLatin1String(kSearchSites[0].Name));
    ui->Button2->setText(QStringLiteral("Wyszukiwarka ") + QLatin1String(kSearchSites[1].Name));
    // where a browser window would be: how to bring a picture over from the real browser
    ui->WebBrowser1->setText(QStringLiteral(
        "Strona wyszukiwania otworzy się w przeglądarce internetowej.\n\n"
        "1. Otwórz stronę wyszukiwarki (przyciski poniżej).\n"
        "2. Kliknij prawym klawiszem myszy na wybranym zdjęciu i wybierz „Kopiuj obraz”.\n"
        "3. Wróć do tego okna i naciśnij „Wstaw skopiowane zdjęcie”."));
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(ui->Button3, &QPushButton::clicked, this, &TFormZnajdzZdjecie::Button3Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormZnajdzZdjecie::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormZnajdzZdjecie::WstawZdjecie);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

TFormZnajdzZdjecie::~TFormZnajdzZdjecie() = default;

void TFormZnajdzZdjecie::SetQuery(const QString &text, std::vector<TPlikM> *target)
{
    PictureInserted = false;
    TargetPictures = target;
    Query = EncodeQuery(text);
}

// Works on UTF-8 bytes, so a letter outside ASCII becomes several escapes: "żuk 1" gives
// "%C5%BCuk+1".
QString TFormZnajdzZdjecie::EncodeQuery(const QString &text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte such as 0xC5 would be negative, and b
        // >> 4 would index outside hex.
        const auto b = uchar(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.'
            || b == '_' || b == '~' || b == '+') {
            out.append(QLatin1Char(char(b)));
        } else if (b == ' ') {
            out.append(QLatin1Char('+'));
        } else {
            out.append(QLatin1Char('%'));
            out.append(QLatin1Char(hex[b >> 4]));
            out.append(QLatin1Char(hex[b & 15]));
        }
    }
    return out;
}

QString TFormZnajdzZdjecie::SearchAddress(int site) const
{
    // A site other than 1 falls back to 0, so the index stays inside the array.
    const SearchSite &s = kSearchSites[site == 1 ? 1 : 0];
    return QStringLiteral("https://") + QLatin1String(s.Host) + QLatin1String(s.Path) + Query;
}

void TFormZnajdzZdjecie::OpenSearchPage(int site)
{
    Shell::openOrTell(SearchAddress(site));
}

void TFormZnajdzZdjecie::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // once a showing: coming back from the browser must not open another page
    if (!event->spontaneous())
        OpenSearchPage(0);
}

void TFormZnajdzZdjecie::Button3Click()
{
    OpenSearchPage(0);
}

void TFormZnajdzZdjecie::Button2Click()
{
    OpenSearchPage(1);
}

void TFormZnajdzZdjecie::WstawZdjecie()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    QImage picture;
    if (data && data->hasImage())
        picture = qvariant_cast<QImage>(data->imageData());
    if (picture.isNull() || !TargetPictures) {
        Prompt::information(kNoPictureText);
        return;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    buffer.close();
    const QString temporary = gReportsFolder + QStringLiteral("tempFile.bmp");
    QDir().mkpath(gReportsFolder);
    QString why;
    // An encoding that produced nothing leaves bytes empty and is reported here like a failed
    // write.
    if (bytes.isEmpty() || !SafeFile::WriteAll(temporary, bytes, &why)) {
        Prompt::error(QStringLiteral("Nie można zapisać zdjęcia ze schowka: ") + temporary + QStringLiteral("\n\n") + why);
        return;
    }
    // a file of its own in the multimedia folder, whatever the copy option says: the next
    // insertion overwrites the temporary file
    const QString name = NewGuidString() + QStringLiteral(".bmp");
    QString folder = gMultimediaFolder;
    // An empty folder setting stays empty, because a lone slash would mean the root of the file
    // system; the test below then reports it.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder.append(QLatin1Char('/'));
    const QString target = folder + name;
    bool copied = false;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        why = QStringLiteral("Nie można utworzyć folderu [%1].").arg(folder);
    else
        copied = SafeFile::Copy(temporary, target, &why);
    if (!copied) {
        Prompt::error(QStringLiteral("Nie można zapisać zdjęcia ze schowka: ") + target + QStringLiteral("\n\n") + why);
        return;
    }
    // Cleared only once the file is in place: after a failure the user can press the button again,
    // and after a success a second press does not insert the same picture twice.
    clipboard->clear();
    // The entry holds the marker and the bare file name, not the full path. push_back may move the
    // vector's elements, so pointers and iterators the caller holds into the list can become
    // invalid.
    TargetPictures->push_back({HashMarker() + name, QStringLiteral("Zdjęcie"), QStringLiteral("1")});
    PictureInserted = true;
    Prompt::information(QStringLiteral("Zdjęcie zostało wstawione."));
}
