// The reader of the coin files and home-library files: root "Baza" + suffix, "Obiekty" holding one
// "Obiekt" element per record, every datum an XML attribute named by the module's import codes.
#include "import/ImportDM.h"
#include "import/ImportDMSupport.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "core/XmlSupport.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ImportDM {

// Builds catalogue objects from a parsed XML file in two stages, so that a refused file changes
// nothing. ReadBazaFile loads the document, checks the root and passes each "Obiekt" element to
// BazaReader, which gathers finished objects in its own Items list. A TRefusal thrown anywhere
// below stops the loop; the list is then emptied and the numbering put back. Only after the last
// record does AddToStore hand the list to the store. The result variables describe the latest read
// only, so SkippedReport has to be called before another one starts.
int ImportedCount = 0;
TSkipped Skipped;
QStringList TextReading;

namespace {

// Ids the reader writes by number, whatever the module defines.
constexpr int kIssueDate = 1001;
// This id and kIssueDate are only read here: in mode 3 their values are copied to the purchase
// price and date.
constexpr int kIssuePrice = 1004;
constexpr int kDiameter = 1011;
constexpr int kPlace = 1018;
constexpr int kGrade = 1019;
constexpr int kLent = 1020;
constexpr int kTransactionText = 1021;

// Above this many pictures or documents of one record their attributes are indexed first.
constexpr int kIndexedFilesAbove = 16;

// The number is the position among the "Obiekt" elements, counted from 1; other children of
// "Obiekty" do not advance it.
QString RecordLabel(int record)
{
    return QStringLiteral("Obiekt nr ") + QString::number(record) + QStringLiteral(": ");
}

// A whole number, or the record is refused.
int StrictInt(pugi::xml_attribute attr, int record)
{
    int value = 0;
    // The throw is caught only in ReadBazaFile, so one bad number gives up the whole file and not
    // just this record.
    if (!XmlSupport::ParseInt(attr.value(), value))
        throw TRefusal{RecordLabel(record) + QStringLiteral("atrybut ") + XmlSupport::Utf8(attr.name())
                       + QStringLiteral(" nie jest liczbą całkowitą.")};
    return value;
}

// Removes the plain space only; tabs and no-break spaces stay.
QString RemoveBlanks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            result.append(c);
    }
    return result;
}

// How the reader treats one attribute that carries an import code, settled once per file.
struct TFeed {
    // Price takes the text as hundredths, None drops the value, Plain stores it under the
    // attribute's own id unless one of the flags below redirects it.
    enum Kind { Plain, Price, None } How = Plain;
    // Looked at only when How is Price; the two flags below only when How is Plain.
    bool Nominal = false;   // "Nominal_F" of a coin file
    bool Dimension = false; // "Wymiary" of a coin file
    bool InStock = false;   // "nastanie" of a home-library file in mode 1
};

// Lives for one file and takes its records one by one. It keeps references to the module and both
// stores, so these must outlive it. Items owns the objects until AddToStore takes them.
class BazaReader {
public:
    // Owner is the store the objects are created for, Numbers the one that gives out their ids;
    // they may be the same store.
    BazaReader(const KWModulItem &module, bool coinFile, int mode, TObiektySK &owner, TObiektySK &numbers)
        : Module(module), CoinFile(coinFile), Mode(mode), Owner(owner), Numbers(numbers), Codes(module),
          Today(TodayDateText())
    {
        // Feeds gets one entry per definition in the order of Codes, because ReadValues pairs the
        // two by index.
        for (size_t d = 0; d < Codes.Count(); ++d) {
            const TOpisAtr &def = Codes.Def(d);
            TFeed feed;
            // An ImportPrice of "TAK" means a price, an empty one a plain value; any other text
            // keeps the attribute out of the import.
            if (def.ImportPrice == QLatin1String("TAK"))
                feed.How = TFeed::Price;
            else if (!def.ImportPrice.isEmpty())
                feed.How = TFeed::None;
            feed.Nominal = coinFile && def.ImportCode == QLatin1String("Nominal_F");
            feed.Dimension = coinFile && def.ImportCode == QLatin1String("Wymiary");
            feed.InStock = !coinFile && mode == 1 && def.ImportCode == QLatin1String("nastanie");
            Feeds.push_back(feed);
        }
    }

    std::vector<std::unique_ptr<TObiektSK>> Items;

    void ReadObject(pugi::xml_node node, int record)
    {
        auto object = std::make_unique<TObiektSK>(&Owner);
        object->KOD = Module.Code;
        // The number is taken before it is known whether the record gives an object, so a
        // successful read can leave gaps in the numbering.
        object->SetID(Numbers.NextID(), true);
        if (const pugi::xml_attribute kod = node.attribute("KOD"))
            object->KOD_I = XmlSupport::Utf8(kod.value());

        ReadValues(node, *object);
        ReadFiles(node, "ZDJ", "ZDJN_", "ZDJP_", "ZDJS_", record, object->Pictures);
        ReadFiles(node, "DOK", "DOKN_", "DOKP_", "DOKS_", record, object->Documents);
        // In mode 0 each home-library record gets quantity 1 whatever it holds; in mode 1 the
        // quantity is set through "nastanie" in StoreValue instead.
        if (!CoinFile && Mode == 0)
            object->SetValue(FixedAttr::Ilosc, QStringLiteral("1"), true, 0);
        // Today's date is only a fallback for a record that brought no entry date. It is set
        // before ReadTransactions so that the coin is complete when it is cloned.
        if (!object->FindValue(FixedAttr::DataWprowadzenia))
            object->SetValue(FixedAttr::DataWprowadzenia, Today, false, 0);

        if (!CoinFile) {
            Keep(std::move(object));
            return;
        }
        // A coin is replaced by its accepted transactions: statuses 1, 4 and 2 give two objects,
        // and the coin itself is not kept.
        if (ReadTransactions(node, *object, record) > 0)
            return; // the coin lives on in its transactions; its number stays used
        if (Mode == 0) {
            ++Skipped.Coins;
            return;
        }
        // From here on the coin has no accepted transaction. Mode 1 keeps it with quantity 0, the
        // other remaining modes with quantity 1.
        object->SetValue(FixedAttr::Ilosc, Mode == 1 ? QStringLiteral("0") : QStringLiteral("1"), true, 0);
        if (Mode == 3) {
            // The source values were stored by ReadValues, already converted, so the raw text is
            // copied without a second division by 100.
            object->SetValue(FixedAttr::ZakupCena, object->GetRawValue(kIssuePrice), true, 0);
            object->SetValue(FixedAttr::ZakupData, object->GetRawValue(kIssueDate), true, 0);
        }
        object->SetValue(kGrade, KWBaza::GradeToRoman(0), true, 0);
        Keep(std::move(object));
    }

private:
    void Keep(std::unique_ptr<TObiektSK> object)
    {
        // The search text is built last, when all values of the object are set; nothing may be
        // changed after Keep.
        object->BuildSearchText();
        Items.push_back(std::move(object));
    }

    // The values in the module's attribute order; the first XML attribute of a name counts.
    void ReadValues(pugi::xml_node node, TObiektSK &object)
    {
        Codes.Read(node);
        for (size_t d = 0; d < Codes.Count(); ++d) {
            // A null pointer means that the record has nothing for this code, and the object is
            // left without a value from it.
            if (const char *raw = Codes.Value(d))
                StoreValue(Feeds[d], Codes.Def(d).ID, raw, object);
        }
    }

    void StoreValue(const TFeed &feed, int attrId, const char *raw, TObiektSK &object)
    {
        switch (feed.How) {
        case TFeed::None:
            return;
        case TFeed::Price:
            if (feed.Nominal) {
                static const struct {
                    const char *Hundredths;
                    const char *Fraction;
                } fractions[] = {{"25", "1/4"}, {"50", "1/2"}, {"75", "3/4"}};
                for (const auto &entry : fractions) {
                    // The raw text is compared whole and untrimmed: "25" becomes "1/4", while
                    // "125" goes on to StorePrice and becomes "1,25".
                    if (std::strcmp(raw, entry.Hundredths) == 0) {
                        object.SetValue(attrId, QLatin1String(entry.Fraction), true, 0);
                        return;
                    }
                }
            }
            StorePrice(object, attrId, TrimText(XmlSupport::Utf8(raw)));
            return;
        case TFeed::Plain:
            break;
        }
        if (feed.InStock) {
            // The text itself is not examined: a value that gets this far sets the quantity to 1,
            // and nothing is stored under the attribute's own id.
            object.SetValue(FixedAttr::Ilosc, QStringLiteral("1"), true, 0);
            return;
        }
        const QString value = XmlSupport::Utf8(raw);
        double number = 0;
        // Only a text that reads as a number goes to the diameter; other texts fall through to the
        // attribute's own id. The parsed number is just a test, as the text is what gets stored.
        if (feed.Dimension && ParseNumber(value, number, true)) {
            // "22 1/2" keeps its blank: without it the text reads as 221/2
            object.SetValue(kDiameter, value.contains(QLatin1Char('/')) ? value : RemoveBlanks(value), true, 0);
            return;
        }
        object.SetValue(attrId, value, true, 0);
    }

    static void StorePrice(TObiektSK &object, int attrId, const QString &hundredths)
    {
        const QString price = TrimText(PriceFromHundredths(hundredths));
        // An empty price leaves the object as it was: "0" or a text that is no number stores
        // nothing, while "00" stores "0,00".
        if (!price.isEmpty())
            object.SetValue(attrId, price, true, 0);
    }

    // The entries up to the count; a missing name or path refuses the file at the first gap, so
    // no count, however large, reads further than the attributes there are. A long list is looked
    // up in an index of the element's attributes, so that it costs no more than one pass.
    static void ReadFiles(pugi::xml_node node, const char *countName, const char *namePrefix,
                          const char *pathPrefix, const char *flagPrefix, int record, std::vector<TPlikM> &files)
    {
        const pugi::xml_attribute countAttr = node.attribute(countName);
        if (!countAttr)
            return;
        // A zero or negative count passes this check and simply gives no entries, as the loop
        // below does not run.
        const int count = StrictInt(countAttr, record);
        // The keys are views of names held by the document, so nothing is copied; the index must
        // not outlive the document.
        std::unordered_map<std::string_view, pugi::xml_attribute> index;
        if (count > kIndexedFilesAbove) {
            for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
                index.emplace(std::string_view(attr.name()), attr); // the first of a name stays
        }
        // Both ways return the first attribute of a name, or a null attribute when there is none,
        // so the threshold affects speed and not the result.
        const auto find = [&](const std::string &name) {
            if (count <= kIndexedFilesAbove)
                return node.attribute(name.c_str());
            const auto found = index.find(std::string_view(name));
            return found == index.end() ? pugi::xml_attribute() : found->second;
        };
        std::string name;
        for (int j = 1; j <= count; ++j) {
            const std::string number = std::to_string(j);
            TPlikM entry;
            for (const char *prefix : {namePrefix, pathPrefix}) {
                // With prefix "ZDJN_" and j = 2 this gives "ZDJN_2"; numbering starts at 1.
                name.assign(prefix).append(number);
                const pugi::xml_attribute attr = find(name);
                if (!attr)
                    throw TRefusal{RecordLabel(record) + QStringLiteral("brak atrybutu ") + QString::fromLatin1(name)
                                   + QLatin1Char('.')};
                (prefix == namePrefix ? entry.Name : entry.Path) = XmlSupport::Utf8(attr.value());
            }
            name.assign(flagPrefix).append(number);
            // Unlike the name and path, the flag may be missing; PrintFlag then keeps its initial
            // value.
            if (const pugi::xml_attribute flag = find(name))
                entry.PrintFlag = XmlSupport::Utf8(flag.value());
            files.push_back(std::move(entry));
        }
    }

    static void StoreIfPresent(pugi::xml_node transaction, const char *name, TObiektSK &object, int attrId, bool price)
    {
        // A missing attribute leaves what the copy took over from the coin, so the transaction
        // overrides only what it states.
        const pugi::xml_attribute attr = transaction.attribute(name);
        if (!attr)
            return;
        if (price)
            StorePrice(object, attrId, XmlSupport::Utf8(attr.value()));
        else
            object.SetValue(attrId, XmlSupport::Utf8(attr.value()), true, 0);
    }

    // Every child element of "Zdarzenia" with a status other than -1 or 4 becomes a copy of the
    // coin; returns how many did.
    int ReadTransactions(pugi::xml_node node, const TObiektSK &coin, int record)
    {
        int accepted = 0;
        // Without "Zdarzenia" this is a null node, the loop does not run and 0 is returned, which
        // sends the coin to the mode rules in ReadObject.
        const pugi::xml_node events = node.child("Zdarzenia");
        for (pugi::xml_node transaction = events.first_child(); transaction; transaction = transaction.next_sibling()) {
            if (transaction.type() != pugi::node_element)
                continue;
            // Starting from -1 makes a missing status count as skipped, whereas one that is
            // present but not a whole number refuses the file.
            int status = -1;
            if (const pugi::xml_attribute attr = transaction.attribute("Status"))
                status = StrictInt(attr, record);
            if (status == -1 || status == 4) {
                ++Skipped.Transactions;
                continue;
            }
            // Each transaction starts from a fresh copy of the coin, so values of one never reach
            // the next.
            std::unique_ptr<TObiektSK> copy = coin.Clone(false);
            StoreIfPresent(transaction, "LiczbaSztuk", *copy, FixedAttr::Ilosc, false);
            StoreIfPresent(transaction, "Lokalizacja", *copy, kPlace, false);
            StoreIfPresent(transaction, "Opis", *copy, kTransactionText, false);
            StoreIfPresent(transaction, "ZakupCena", *copy, FixedAttr::ZakupCena, true);
            StoreIfPresent(transaction, "ZakupData", *copy, FixedAttr::ZakupData, false);
            StoreIfPresent(transaction, "ZakupMiejsce", *copy, FixedAttr::ZakupMiejsce, false);
            // Sale data is read for status 2 only; in other transactions these attributes are
            // ignored.
            if (status == 2) {
                StoreIfPresent(transaction, "SprzedazCena", *copy, FixedAttr::SprzedazCena, true);
                StoreIfPresent(transaction, "SprzedazData", *copy, FixedAttr::SprzedazData, false);
                StoreIfPresent(transaction, "SprzedazMiejsce", *copy, FixedAttr::SprzedazMiejsce, false);
            }
            if (status == 3)
                copy->SetValue(kLent, QStringLiteral("Y"), true, 0);
            // Stays -1 when "Stan" is missing, which the range check below turns into 0.
            int grade = -1;
            if (const pugi::xml_attribute attr = transaction.attribute("Stan")) {
                // a grade that is no number counts as the first, like one out of range
                if (!XmlSupport::ParseInt(attr.value(), grade))
                    grade = 0;
            }
            if (grade < 0 || grade > 4)
                grade = 0;
            // Grades run from 0 and the valuation names from 1: "Stan" 2 reads "W_Stan3". The
            // valuation is taken from the coin's element, not from the transaction.
            const std::string valuation = "W_Stan" + std::to_string(grade + 1);
            if (const pugi::xml_attribute attr = node.attribute(valuation.c_str()))
                StorePrice(*copy, FixedAttr::WycenaCena, XmlSupport::Utf8(attr.value()));
            copy->SetValue(kGrade, KWBaza::GradeToRoman(grade), true, 0);
            Keep(std::move(copy));
            ++accepted;
        }
        return accepted;
    }

    const KWModulItem &Module;
    const bool CoinFile;
    const int Mode;
    TObiektySK &Owner;
    TObiektySK &Numbers;
    TImportCodes Codes;
    // Read once, so that all objects of a file get the same date even if the import runs past
    // midnight.
    const QString Today;
    std::vector<TFeed> Feeds;
};

} // namespace

QString PriceFromHundredths(const QString &text)
{
    // Only the exact text "0" means no price; "00" parses to zero and is written as "0,00".
    if (text == QLatin1String("0"))
        return QString();
    double number = 0;
    if (!ParseNumber(text, number, true))
        return QString();
    double amount = number * 0.01;
    // Negative zero compares equal to 0, so the assignment replaces it with plain zero and the
    // sign disappears.
    if (amount == 0)
        amount = 0; // no "-0,00"
    // Two decimals are written below 1e18; larger amounts, which a double cannot hold to the
    // hundredth, get up to 18 significant digits. "5" gives 0.05 and finally "0,05".
    QString result = std::fabs(amount) < 1e18 ? QString::number(amount, 'f', 2) : QString::number(amount, 'g', 18);
    result.replace(QLatin1Char('.'), QLatin1Char(','));
    return RemoveBlanks(TrimText(result));
}

bool ImportBazaFile(KWModulItem *module, const QString &path, const QString &rootSuffix, bool coinFile,
                    int quantityMode, TObiektySK *objects)
{
    QString failure;
    return ReportFailure(ReadBazaFile(module, path, rootSuffix, coinFile, quantityMode, objects, failure), failure);
}

bool ReadBazaFile(KWModulItem *module, const QString &path, const QString &rootSuffix, bool coinFile,
                  int quantityMode, TObiektySK *objects, QString &failure)
{
    failure.clear();
    // The results are cleared before the checks, so a read that fails early does not show the
    // counts of the one before.
    ImportedCount = 0;
    Skipped = TSkipped();
    // The failure text stays empty here, so a caller cannot rely on a message with every false.
    if (!module || !objects)
        return false;

    // Declared before the document and so destroyed after it, as a document parsed in place in
    // this buffer would need.
    QByteArray bytes;
    pugi::xml_document document;
    if (!LoadDocument(path, bytes, document)) {
        failure = RefusalMessage(path, QString());
        return false;
    }
    const QByteArray rootName = "Baza" + rootSuffix.toUtf8();
    const pugi::xml_node root = document.child(rootName.constData());
    if (!root) {
        failure = RefusalMessage(path, QStringLiteral("Oczekiwano elementu ") + QString::fromUtf8(rootName) + QLatin1Char('.'));
        return false;
    }
    // A file with the right root but no "Obiekty" is a successful read of no objects.
    const pugi::xml_node records = root.child("Obiekty");
    if (!records)
        return true;

    // numbers come from the catalogue's store, whichever store takes the objects
    TObiektySK &numbers = (gCatalogue && gCatalogue->Objects) ? *gCatalogue->Objects : *objects;
    // Must be saved before the first ReadObject, which already takes numbers.
    const int lastId = numbers.LastID;
    BazaReader reader(*module, coinFile, quantityMode, *objects, numbers);

    QString refusal;
    bool refused = false;
    try {
        // The total and the steps both go by elements, including those passed over below.
        TReadProgress progress(CountElements(records));
        int record = 0;
        for (pugi::xml_node child = records.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "Obiekt") == 0)
                reader.ReadObject(child, ++record);
            else
                ++Skipped.Elements;
            progress.Step();
        }
    } catch (const TRefusal &fault) {
        refusal = fault.Detail;
        refused = true;
    }
    // A separate flag is used because the refusal text alone could be empty.
    if (refused) {
        reader.Items.clear();
        // Gives back the numbers taken by the dropped objects, including those of coins that were
        // replaced by transactions.
        numbers.LastID = lastId;
        Skipped = TSkipped();
        failure = RefusalMessage(path, refusal);
        return false;
    }

    // Counts objects, not records: one coin with three accepted transactions adds three.
    ImportedCount = AddToStore(reader.Items, *objects);
    return true;
}

QStringList SkippedReport()
{
    // Remarks on the characters come first, then a line for each count above zero. ReadBazaFile
    // leaves Pictures and Documents at zero, so their lines do not appear after a coin or
    // home-library file.
    QStringList lines = TextReading;
    if (Skipped.Coins > 0)
        lines.append(QStringLiteral("Pominięto monet bez transakcji: ") + QString::number(Skipped.Coins));
    if (Skipped.Transactions > 0)
        lines.append(QStringLiteral("Pominięto transakcji bez statusu lub ze statusem -1 albo 4: ")
                     + QString::number(Skipped.Transactions));
    if (Skipped.Elements > 0)
        lines.append(QStringLiteral("Pominięto elementów innych niż Obiekt: ") + QString::number(Skipped.Elements));
    if (Skipped.Pictures > 0)
        lines.append(QStringLiteral("Pominięto zdjęć bez wpisu: ") + QString::number(Skipped.Pictures));
    if (Skipped.Documents > 0)
        lines.append(QStringLiteral("Pominięto dokumentów bez wpisu: ") + QString::number(Skipped.Documents));
    return lines;
}

} // namespace ImportDM
