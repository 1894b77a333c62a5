// What the program writes as CSV it reads back: a module holding every attribute type, exported
// as the report dialog exports it, imported by names through the import dialog into an empty
// module of the same definition.
#include "ImportDialogFixture.h"

#include "core/MediaFiles.h"
#include "reports/RaportListaObiektow.h"
#include "support/PictureFiles.h"
#include "support/ScriptedPrompt.h"
#include "widgets/FileNameEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <set>

namespace {

// These numbers go into the module before it is cloned, so the module exported from and the one
// imported into know an attribute by the same number; ExpectSameValues looks values up by it.
constexpr int kNaklad = 1101;   // LN
constexpr int kSrednica = 1102; // LR, two decimals
constexpr int kKatalog = 1103;  // PRICE
constexpr int kEmisja = 1104;   // DATE
constexpr int kObiegowa = 1105; // TN
constexpr int kStan = 1106;     // TEXT from a dictionary
constexpr int kUwagi = 1107;    // MEMO

// Gives an empty array when the file cannot be opened, so a missing UTF-8 export fails the check
// for the byte order mark instead of stopping the test.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A test starts with three objects of module MON in the store and none of MON2. Export writes the
// three to a file, ImportByNames brings that file into MON2 through the dialog, and From picks out
// the objects this added.
class CsvRoundTripTest : public ImportDialogFixture
{
protected:
    void SetUp() override
    {
        ImportDialogFixture::SetUp();
        // Currency 0 in the prices below means this home currency; 1 and 2 are the dollar and the
        // euro.
        gHomeCurrency = QStringLiteral("PLN");
        gRateEUR = QStringLiteral("4,30");
        // The built-in groups are switched on before the clone is taken, so that both modules
        // offer the built-in attributes that Fill writes to.
        for (int group = 1; group <= 4; ++group)
            Module->SetBuiltInGroup(true, group);
        const struct {
            int id;
            const char *type;
            const char *name;
        } own[] = {{kNaklad, "LN", "Nakład"},        {kSrednica, "LR", "Średnica"}, {kKatalog, "PRICE", "Cena katalogowa"},
                   {kEmisja, "DATE", "Emisja"},      {kObiegowa, "TN", "Obiegowa"}, {kStan, "TEXT", "Stan"},
                   {kUwagi, "MEMO", "Uwagi"}};
        // The import links columns to attributes by these names, so they have to differ from one
        // another and from the names of the built-in attributes.
        for (const auto &attr : own)
            Module->AddAttr(std::make_unique<TOpisAtr>(attr.id, attr.type, "", QString::fromUtf8(attr.name), "", 1));
        Module->FindAttr(kSrednica)->Precision = 2;
        TOpisAtr *stan = Module->FindAttr(kStan);
        stan->Dictionary = 1;
        stan->DictionaryValue = QStringList{QStringLiteral("menniczy"), QStringLiteral("bardzo ładny")};

        // the empty module of the same definition
        std::unique_ptr<KWModulItem> copy = Module->Clone();
        // The clone is taken after the attributes, the precision and the dictionary are set, so
        // that it has them too. Objects name their module by its code in KOD, so the copy needs a
        // code of its own to keep imported objects apart from the exported ones; ImportByNames
        // finds it in the combo box by its new name.
        copy->Code = QStringLiteral("MON2");
        copy->Name = QStringLiteral("Monety z pliku");
        gCatalogue->AddModule(std::move(copy));

        Fill();
    }

    // Puts an object with a number, a name and an entry date into the store. The store owns it;
    // the returned pointer is for adding further values.
    TObiektSK *Add(const QString &name)
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->KOD = QStringLiteral("MON");
        object->SetValue(FixedAttr::Nazwa, name, true, 0);
        // Deliberately not the date the import gives, 15-03-2024, so the test can tell a date
        // given by the import from one read out of the file.
        object->SetValue(FixedAttr::DataWprowadzenia, QStringLiteral("02-01-2020"), true, 0);
        // Taken before the move, which leaves the unique_ptr empty.
        TObiektSK *added = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return added;
    }

    // Builds one object with nearly every kind of value, one with negative, partial and unreadable
    // values, and one with a name alone. Every character used has to exist in Windows 1250,
    // because Export expects that none is replaced.
    void Fill()
    {
        const QString inMedia = QStringLiteral("{5A1C0E2B-0000-4000-8000-00000000AB01}.jpg");
        PictureFiles::write(gMultimediaFolder + inMedia, 8, 8, Qt::red, "JPG");
        // The semicolon and the blank in the file name make the path itself a field that has to be
        // quoted when semicolons separate the columns.
        const QString outside = PictureFiles::write(Folder.filePath("zdjęcia/rewers; b.png"), 8, 8, Qt::blue);
        const QString certificate = Write(QStringLiteral("dokumenty/certyfikat.pdf"), "%PDF-1.4\n");

        TObiektSK *dukat = Add(QStringLiteral("Dukat „koronny”; \"duży\""));
        // The texts hold both separators, quotes and line breaks, and dates of a day, a month or a
        // year alone. The two line breaks, in Opis and Uwagi, make this record three lines long,
        // which the line number in the expected message depends on.
        const std::pair<int, QString> texts[] = {
            {TestModule::Kraj, QStringLiteral("Łódź; Żółć gęślą jaźń")},
            {TestModule::Metal, QStringLiteral("ZŁOTO")},
            {FixedAttr::Opis, QStringLiteral("Pierwszy wiersz\r\nDrugi; \"cytat\"")},
            {FixedAttr::SlowaKluczowe, QStringLiteral("moneta, złoto")},
            {FixedAttr::DataModyfikacji, QStringLiteral("16-03-2021")},
            {FixedAttr::Wyrozniony, QStringLiteral("Y")},
            {FixedAttr::Ocena, QStringLiteral("3")},
            {FixedAttr::Ilosc, QStringLiteral("1234")},
            {FixedAttr::ZakupSposob, QStringLiteral("aukcja")},
            {FixedAttr::ZakupData, QStringLiteral("15-03-2021")},
            {FixedAttr::WycenaData, QStringLiteral("03-2022")},
            {kNaklad, QStringLiteral("1000000")},
            {kSrednica, QStringLiteral("21,5")},
            {kEmisja, QStringLiteral("1923")},
            {kObiegowa, QStringLiteral("N")},
            {kStan, QStringLiteral("bardzo ładny")},
            {kUwagi, QStringLiteral("a;b\r\n\"c\"")},
        };
        for (const auto &[id, text] : texts)
            dukat->SetValue(id, text, true, 0);
        // Set apart from the texts above because the last argument, the currency, differs: home
        // currency, euro, euro and dollar. The decimal commas need quoting in the files separated
        // by commas.
        dukat->SetValue(FixedAttr::ZakupCena, QStringLiteral("1234567,89"), true, 0);
        dukat->SetValue(FixedAttr::WycenaCena, QStringLiteral("250"), true, 2);
        dukat->SetValue(FixedAttr::SprzedazCena, QStringLiteral("-12,5"), true, 2);
        dukat->SetValue(kKatalog, QStringLiteral("99,99"), true, 1);
        // The leading # is how the catalogue writes a path into its media folder; the next picture
        // has a full path to a file outside it.
        dukat->Pictures.push_back(TPlikM{QStringLiteral("#") + inMedia, QStringLiteral("Awers"), QStringLiteral("1")});
        dukat->Pictures.push_back(TPlikM{outside, QStringLiteral("Rewers; \"b\""), QString()});
        dukat->Documents.push_back(TPlikM{certificate, QStringLiteral("Certyfikat"), QString()});
        // A web address is no file on disk, so it has to come back unchanged even when media are
        // copied.
        dukat->Documents.push_back(
            TPlikM{QStringLiteral("https://example.org/dukat?a=1;b=2"), QStringLiteral("Strona aukcji"), QString()});

        TObiektSK *grosz = Add(QStringLiteral("Grosz"));
        grosz->SetValue(FixedAttr::Ilosc, QStringLiteral("-5"), true, 0);
        grosz->SetValue(FixedAttr::Wyrozniony, QStringLiteral("N"), true, 0);
        grosz->SetValue(FixedAttr::ZakupCena, QStringLiteral("0,5"), true, 2);
        grosz->SetValue(kNaklad, QStringLiteral("12a"), true, 0); // no number, and stays so
        grosz->SetValue(kSrednica, QStringLiteral("1234,12"), true, 0);
        grosz->SetValue(kEmisja, QStringLiteral("03-1949"), true, 0);
        grosz->SetValue(kObiegowa, QStringLiteral("Y"), true, 0);
        grosz->SetValue(kStan, QStringLiteral("menniczy"), true, 0);
        // The same file as the first object's certificate, this time without a title, so an empty
        // name has to come back empty.
        grosz->Documents.push_back(TPlikM{certificate, QString(), QString()});

        // With no values beyond those Add sets, this object shows whether empty fields of the file
        // wrongly become stored values.
        Add(QStringLiteral("Talar"));
        for (const auto &object : gCatalogue->Objects->Items) {
            object->BuildSearchText();
            Source.push_back(object.get());
        }
    }

    // The module's file as "Zapisz jako CSV" writes it with the module's default set of columns,
    // documents and pictures on.
    QString Export(const QString &name, bool utf8, QChar separator)
    {
        // The columns come from the rows the module lists for its attributes: cell 0 and, as a
        // number, cell 2. A missing cell would give an empty text or 0.
        QList<QStringList> rows;
        Module->FillAttributeListView(rows, true);
        std::vector<TCsvColumn> columns;
        for (const QStringList &row : rows)
            columns.push_back({row.value(0), row.value(2).toInt()});
        TCsvOptions options;
        options.Utf8 = utf8;
        options.Separator = separator;
        options.Documents = true;
        options.Pictures = true;
        // Starts as true, so the check below passes only if BuildCsv itself reports that no
        // character had to be replaced.
        bool replaced = true;
        const QString path = Write(name, BuildCsv(columns, Source, options, &replaced));
        EXPECT_FALSE(replaced);
        return path;
    }

    // "Wczytaj", the empty module, "Połącz według nazw", "Importuj"; what the user was told.
    QStringList ImportByNames(const QString &path, QChar separator)
    {
        // Has to exist before the buttons are clicked, since the messages it collects during the
        // import are the result of this method.
        ScriptedPrompt prompt;
        Dialog->Prepare(1, 0, QString(), false);
        Dialog->show();
        QComboBox *modules = Find<QComboBox>("ComboBoxTypyObiektow");
        // findText gives -1 for a name it does not find, which would leave no module selected; the
        // copy must therefore be in the catalogue before the dialog is prepared.
        modules->setCurrentIndex(modules->findText(QStringLiteral("Monety z pliku")));
        QComboBox *separators = Find<QComboBox>("AdvComboBoxSep");
        // Must be the separator the file was exported with. It is chosen, like the module and the
        // file, before the first button is clicked.
        separators->setCurrentIndex(separators->findText(QString(separator)));
        Find<TFileNameEdit>("CSVFileName")->setText(path);
        Find<QPushButton>("Button2")->click();
        Find<QPushButton>("Button1")->click();
        Find<QPushButton>("BitBtn1")->click();
        Dialog->hide();
        return prompt.texts();
    }

    // The objects from the n-th object of the store on.
    static std::vector<TObiektSK *> From(size_t first)
    {
        // With the store's size from before an import as first, this gives just the objects added
        // by it, in store order, or an empty vector if there are none. The pointers stay owned by
        // the store.
        std::vector<TObiektSK *> objects;
        for (size_t i = first; i < gCatalogue->Objects->Items.size(); ++i)
            objects.push_back(gCatalogue->Objects->Items[i].get());
        return objects;
    }

    // The exported objects in store order, owned by the store. Filled before any import, so it
    // never holds imported objects, and matched with them by position.
    std::vector<TObiektSK *> Source;
};

// Equal values: numbers as numbers, prices with their currency, everything else as text. The
// object's number and the entry date are the import's own.
void ExpectSameValues(const TObiektSK &source, const TObiektSK &imported, const KWModulItem &module)
{
    const auto givenByImport = [](int id) { return id == FixedAttr::ID || id == FixedAttr::DataWprowadzenia; };
    for (const TDaneAtr &value : source.Values) {
        if (givenByImport(value.AttrId))
            continue;
        SCOPED_TRACE(value.AttrId);
        // A value the import lost ends the comparison of this object here, as read is used below.
        const TDaneAtr *read = imported.FindValue(value.AttrId);
        ASSERT_NE(read, nullptr);
        const TOpisAtr *attr = module.FindAttr(value.AttrId);
        double a = 0;
        double b = 0;
        // Compared as numbers because the file may write the same number in another form: 21,5 and
        // 21,50 are equal here. A text that does not parse falls through to the comparison as
        // text.
        if ((attr->IsPrice() || attr->IsReal()) && ParseNumber(value.Value, a, true)) {
            EXPECT_TRUE(ParseNumber(read->Value, b, true)) << read->Value.toStdString();
            EXPECT_EQ(a, b) << read->Value.toStdString();
        } else if (int n = 0, m = 0; attr->IsInteger() && ParseInteger(value.Value, n, 0)) {
            EXPECT_TRUE(ParseInteger(read->Value, m, 0));
            EXPECT_EQ(n, m);
        } else {
            EXPECT_EQ(read->Value, value.Value);
        }
        EXPECT_EQ(read->Currency, value.Currency);
    }
    // The other direction: the import may not add a value the source lacks, such as an empty one
    // for an empty field.
    for (const TDaneAtr &value : imported.Values)
        EXPECT_TRUE(givenByImport(value.AttrId) || source.FindValue(value.AttrId)) << value.AttrId;
    // Compares the shown texts of all the module's attributes, including those for which neither
    // object stores a value.
    for (const auto &attr : module.Attributes) {
        if (!givenByImport(attr->ID)) {
            EXPECT_EQ(imported.GetValueText(attr->ID, nullptr, 0), source.GetValueText(attr->ID, nullptr, 0))
                << attr->DisplayName().toStdString();
        }
    }
}

// The cases run on one store without clearing it, so each import adds three objects beside those
// of the earlier cases, while the export is always made from the same three.
TEST_F(CsvRoundTripTest, ExportImportsBackByNames)
{
    const struct {
        const char *name;
        bool utf8;
        QChar separator;
        bool copyMedia;
    } cases[] = {
        {"UTF-8, semicolons", true, QLatin1Char(';'), false},
        {"Windows 1250, semicolons", false, QLatin1Char(';'), false},
        {"UTF-8, commas, media copied", true, QLatin1Char(','), true},
        {"Windows 1250, commas, media copied", false, QLatin1Char(','), true},
    };
    // Begins with the numbers of the exported objects and grows with each import, so a number used
    // twice in any of the cases makes insert report false.
    std::set<int> numbers;
    for (const TObiektSK *object : Source)
        numbers.insert(object->ID);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gAutoCopyMultimedia = c.copyMedia;
        const QString file = Export(QStringLiteral("eksport.csv"), c.utf8, c.separator);
        const size_t before = gCatalogue->Objects->Items.size();
        // The UTF-8 file has to begin with the byte order mark, the Windows 1250 file must not.
        EXPECT_EQ(ReadBytes(file).startsWith("\xEF\xBB\xBF"), c.utf8);
        const QStringList told = ImportByNames(file, c.separator);
        EXPECT_EQ(told, QStringList{QStringLiteral(
                            "Wstawiono do bazy pozycji: 3\n"
                            "Nie wczytano kolumn, których wartości program nadaje lub wylicza sam: „ID”, „Liczba "
                            "zdjęć”, „Liczba dokumentów”, „Typ wpisu”, „Data wprowadzenia”, „Opis pełny”, „Tytuł”.\n"
                            "Pola, których nie udało się odczytać jako liczby, ceny, daty ani „tak”/„nie”, zapisano "
                            "tak, jak stoją w pliku: 1 (kolumny: „Nakład”): „12a” (wiersz 5).")});

        const std::vector<TObiektSK *> imported = From(before);
        ASSERT_EQ(imported.size(), Source.size());
        for (size_t i = 0; i < imported.size(); ++i) {
            SCOPED_TRACE(Source[i]->GetRawValue(FixedAttr::Nazwa).toStdString());
            const TObiektSK &read = *imported[i];
            EXPECT_EQ(read.KOD, QStringLiteral("MON2"));
            // a number of its own, never one taken before, written into attribute 2 too
            EXPECT_TRUE(numbers.insert(read.ID).second) << read.ID;
            EXPECT_EQ(read.GetRawValue(FixedAttr::ID), QString::number(read.ID));
            EXPECT_EQ(read.GetRawValue(FixedAttr::DataWprowadzenia), QStringLiteral("15-03-2024"));
            ExpectSameValues(*Source[i], read, *Module);

            // These sizes have to match before the loops below use one index for both lists.
            ASSERT_EQ(read.Pictures.size(), Source[i]->Pictures.size());
            ASSERT_EQ(read.Documents.size(), Source[i]->Documents.size());
            for (const auto &[mine, theirs] : {std::pair{&read.Pictures, &Source[i]->Pictures},
                                               std::pair{&read.Documents, &Source[i]->Documents}}) {
                for (size_t n = 0; n < mine->size(); ++n) {
                    const TPlikM &entry = (*mine)[n];
                    const TPlikM &original = (*theirs)[n];
                    EXPECT_EQ(entry.Name, original.Name);
                    const QString path = ResolveMediaPath(entry.Path, true);
                    const QString originalPath = ResolveMediaPath(original.Path, true);
                    // With copying on, the two pictures and the certificate take this branch, even
                    // the picture already in the media folder. The web address is no file and ends
                    // in the last branch; without copying, so do the files outside the media
                    // folder.
                    if (c.copyMedia && QFileInfo(originalPath).isFile()) {
                        // a copy of its own in the media folder
                        EXPECT_TRUE(IsMediaFolderPath(entry.Path)) << entry.Path.toStdString();
                        EXPECT_NE(path, originalPath);
                        EXPECT_EQ(ReadBytes(path), ReadBytes(originalPath));
                    } else if (IsMediaFolderPath(original.Path)) {
                        // exported as a path into the media folder, read back in the catalogue's own form
                        EXPECT_EQ(entry.Path, original.Path);
                    } else {
                        EXPECT_EQ(path, originalPath);
                    }
                }
            }
        }
    }
    // Three exported objects and three more from each of the four imports make 15.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), int(Source.size() * (1 + std::size(cases))));
}

} // namespace
