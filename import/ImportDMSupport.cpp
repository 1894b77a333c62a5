/*
 * Carries the steps that readers of XML exports share, from the raw file to the stored objects. A
 * reader parses the file into a pugixml tree that lives inside the caller's byte buffer, then lets
 * a table of import codes pick the wanted attributes of one element after another. Finished
 * objects move to the store in one go, and a failure becomes a message for the user. The picked
 * values are bare pointers into that buffer, so it has to stay alive and unchanged while they are
 * in use.
 */
#include "import/ImportDMSupport.h"

#include "import/ImportDM.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/DMModuleRead.h"
#include "core/XmlSupport.h"
#include "platform/Prompt.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <algorithm>

namespace ImportDM {

namespace {
// Above this many records the loading window shows the progress.
constexpr int kProgressAbove = 5000;
} // namespace

bool LoadDocument(const QString &path, QByteArray &bytes, pugi::xml_document &document)
{
    TextReading.clear();
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll has no way of reporting an error, so a read that broke off is caught here.
    if (file.error() != QFileDevice::NoError)
        return false;
    // a file that declares no code page of its own is read in the one its letters choose
    if (!XmlSupport::PrepareUtf8(bytes, true)
        && !TextCodec::recodeDeclaredUtf8(bytes, XmlSupport::DeclaredEncoding(bytes), TextReading))
        return false;
    // the parser works inside our copy of the file
    return document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
}

QString RefusalMessage(const QString &path, const QString &detail)
{
    QString message = DMRead::BadStructureMessage(path);
    if (!detail.isEmpty())
        message += QLatin1Char('\n') + detail;
    return message;
}

int AddToStore(std::vector<std::unique_ptr<TObiektSK>> &items, TObiektySK &objects)
{
    for (std::unique_ptr<TObiektSK> &item : items) {
        // Kept as a raw pointer because item is null after the move.
        TObiektSK *added = item.get();
        objects.Add(std::move(item));
        // the totals need the object's module and its values as the read left them
        added->UpdateMoneyTotals();
    }
    // The moved-from pointers still occupy their places, so the size is the number handed over.
    const int count = int(items.size());
    items.clear();
    return count;
}

bool ReportFailure(bool read, const QString &failure)
{
    if (!read && !failure.isEmpty())
        Prompt::warning(failure);
    return read;
}

int CountElements(pugi::xml_node node)
{
    int count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            ++count;
    }
    return count;
}

TImportCodes::TImportCodes(const KWModulItem &module)
{
    for (int i = 0; i < module.AttrCount(); ++i) {
        const TOpisAtr *def = module.GetAttr(i);
        if (def->ImportCode.isEmpty())
            continue;
        Defs.push_back(def);
        Codes.push_back(def->ImportCode.toUtf8());
    }
    // Two attributes may share a code, and then both indexes are listed. The keys are views into
    // Codes, which must not change afterwards.
    for (size_t d = 0; d < Codes.size(); ++d)
        ByCode[std::string_view(Codes[d].constData(), size_t(Codes[d].size()))].push_back(d);
    Slots.resize(Defs.size());
}

void TImportCodes::Read(pugi::xml_node element)
{
    // Clears the last element's values, which would otherwise pass for this one's.
    std::fill(Slots.begin(), Slots.end(), nullptr);
    for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute()) {
        const auto found = ByCode.find(std::string_view(attr.name()));
        if (found == ByCode.end())
            continue;
        for (size_t d : found->second) {
            if (!Slots[d])
                Slots[d] = attr.value();
        }
    }
}

TReadProgress::TReadProgress(int total)
    : Total(total)
{
    // 5000 records still run silently, 5001 show the window. Progress left null turns the later
    // calls into no-ops.
    if (DM && total > kProgressAbove)
        Progress = &DM->Progress;
    if (Progress && Progress->Start)
        Progress->Start();
}

TReadProgress::~TReadProgress()
{
    if (Progress && Progress->End)
        Progress->End();
}

void TReadProgress::Step()
{
    ++Position;
    // qint64 keeps Position * 100 from overflowing int. With a total of 6000, positions 60 to 119
    // all give step 1, so the window is called once per 60 records.
    const int step = int(qint64(Position) * 100 / std::max(Total, 1));
    if (Progress && step != Shown && Progress->Step)
        Progress->Step(Position, Total);
    Shown = step;
}

} // namespace ImportDM
