// Large GEDCOM inputs: every reading is linear, so these finish in moments even under the
// sanitizers; a reading that copied per line or scanned per look-up would not.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"
#include "support/GenealogyGenerator.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Feeds very large inputs to the GEDCOM reader and the conversion: long notes, child and picture
// lists, single huge lines and a generated file. Load runs the whole path from a file to
// gGenealogyData and leaves no person records in gGedcom. Tests that look at the reader's own
// records therefore clear gGedcom, give it the same bytes and call Parse, which keeps them.
// Further tests check the bounds beyond which a file is refused, and that both ways give the same
// data.
class GedcomLarge : public GenealogyTest {
protected:
    KW_Baza &Load(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("duzy.ged"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // QFile buffers its writes and this object is still alive during the load, so without
        // closing it the end of the text could be absent from the file.
        file.close();
        gGenealogyData->LoadedFileName.clear(); // read again, not taken as loaded
        EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, path, true));
        return *gGenealogyData;
    }
    QTemporaryDir dir;
};

// Copying the growing note for each CONT line would move about 160 billion characters: 200000
// copies of 800000 on average.
TEST_F(GedcomLarge, NoteOf200000ContinuationLines)
{
    QByteArray text = "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 NOTE początek\n";
    for (int i = 0; i < 200000; ++i)
        text += "2 CONT wiersz\n";
    // Stands after the note, so that the test also sees the record go on once the continuation
    // lines end.
    text += "1 SEX M\n0 TRLR\n";
    EXPECT_EQ(Load(text).Persons.at(0).Sex, 1);
    gGedcom->Clear();
    ASSERT_TRUE(gGedcom->LoadFromBytes(text));
    gGedcom->Parse();
    ASSERT_EQ(gGedcom->Persons.size(), 1u);
    const QString &note = gGedcom->Persons[0].Note;
    // The first line has 8 characters and each CONT line adds 8, CR and LF and the six of
    // "wiersz", which makes 1600008.
    EXPECT_EQ(note.size(), qsizetype(QStringLiteral("początek").size() + 200000 * 8));
    EXPECT_TRUE(note.endsWith(QStringLiteral("\r\nwiersz")));
    EXPECT_EQ(gGedcom->Persons[0].Sex, QStringLiteral("M"));
}

// Each CHIL line must find its person by cross-reference id. Scanning the persons for each child
// would take about 20 billion comparisons, 200000 times 100000 on average.
TEST_F(GedcomLarge, FamilyOf200000Children)
{
    QByteArray text = "0 HEAD\n";
    QByteArray family = "0 @F1@ FAM\n1 HUSB @I1@\n";
    for (int i = 1; i <= 200000; ++i) {
        const QByteArray xref = "@I" + QByteArray::number(i) + "@";
        text += "0 " + xref + " INDI\n";
        family += "1 CHIL " + xref + "\n";
    }
    KW_Baza &data = Load(text + family + "0 TRLR\n");
    ASSERT_EQ(data.Families.size(), 1u);
    ASSERT_EQ(data.Families[0].ChildIds.size(), 200000u);
    EXPECT_EQ(data.Families[0].ChildIds.front(), 1);
    EXPECT_EQ(data.Families[0].ChildIds.back(), 200000);
    // The persons use ids 1 to 200000, so the family after them gets the next one.
    EXPECT_EQ(data.Families[0].Id, 200001);
}

// The picture records stand after the person that lists them, so the list can be resolved only
// once they have been read. PRIMARY names the last item, so a list cut short would not give the
// right default.
TEST_F(GedcomLarge, PictureListOf100000Items)
{
    QByteArray list;
    QByteArray records;
    for (int i = 1; i <= 100000; ++i) {
        const QByteArray xref = "@P" + QByteArray::number(i) + "@";
        list += (i == 1 ? "" : ",") + xref;
        records += "0 " + xref + " Picture\n1 PATH p" + QByteArray::number(i) + ".jpg\n";
    }
    KW_Baza &data = Load("0 HEAD\n0 @I1@ INDI\n1 PICTURES " + list + "\n2 PRIMARY @P100000@\n" + records + "0 TRLR\n");
    ASSERT_EQ(data.Persons.size(), 1u);
    EXPECT_EQ(data.Persons[0].PictureIds.size(), 100000u);
    EXPECT_EQ(data.GetPictureFile(data.Persons[0].DefaultPictureId), QStringLiteral("p100000.jpg"));
}

// The value has 10485760 characters, below the 32 million allowed for a line. The SEX line behind
// it shows that reading goes on at the right place.
TEST_F(GedcomLarge, TenMegabyteLine)
{
    const QByteArray value(10 * 1024 * 1024, 'x');
    const QByteArray text = "0 HEAD\n0 @I1@ INDI\n1 NOTE " + value + "\n1 SEX F\n0 TRLR\n";
    EXPECT_EQ(Load(text).Persons.at(0).Sex, 0);
    gGedcom->Clear();
    ASSERT_TRUE(gGedcom->LoadFromBytes(text));
    gGedcom->Parse();
    ASSERT_EQ(gGedcom->Persons.size(), 1u);
    EXPECT_EQ(gGedcom->Persons[0].Note.size(), value.size());
    EXPECT_EQ(gGedcom->Persons[0].Sex, QStringLiteral("F"));
}

TEST_F(GedcomLarge, GeneratedFileReadsBackAsWritten)
{
    GeneratedGedcom written;
    KW_Baza &data = Load(GenerateGedcom(20000, 7, &written));
    ASSERT_EQ(written.Persons, 20000);
    ASSERT_EQ(written.Families.size(), 8000u);
    ASSERT_EQ(data.Persons.size(), 20000u);
    ASSERT_EQ(data.Families.size(), 8000u);
    // Unlike the person records, the reader's Errors and Sources are still there after the load.
    EXPECT_TRUE(gGedcom->Errors.isEmpty()) << gGedcom->Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gGedcom->Sources.size(), 20u);
    int deceased = 0;
    int withPicture = 0;
    for (const KW_Osoba &person : data.Persons) {
        // Deceased is a number, 1 for a dead person, so adding it up counts them.
        deceased += person.Deceased;
        withPicture += person.DefaultPictureId != -1 ? 1 : 0;
        EXPECT_FALSE(person.Surname.isEmpty());
    }
    EXPECT_EQ(deceased, written.Deceased);
    EXPECT_EQ(withPicture, written.WithPicture);
    // every link as written: the person behind each id carries the written cross-reference id
    QHash<int, QString> xrefs;
    for (const KW_Osoba &person : data.Persons)
        xrefs.insert(person.Id, person.SourceId);
    // QHash::value gives an empty string for an id without a person, such as the -1 of an absent
    // spouse.
    const auto xrefOf = [&](int id) { return xrefs.value(id); };
    for (size_t f = 0; f < written.Families.size(); ++f) {
        SCOPED_TRACE(f);
        const GeneratedGedcomFamily &expected = written.Families[f];
        const KW_Rodzina &family = data.Families[f];
        EXPECT_EQ(xrefOf(family.HusbandId), expected.Husband);
        EXPECT_EQ(xrefOf(family.WifeId), expected.Wife);
        QStringList children;
        for (int child : family.ChildIds)
            children << xrefOf(child);
        EXPECT_EQ(children, expected.Children);
        // Ends at the first family that differs instead of reporting up to 8000. HasFailure also
        // counts failures from earlier in the test, and then only the first family is compared.
        if (HasFailure())
            break;
    }
}

// Files beyond the reader's bounds are refused with the reason, and nothing of them is kept: not
// the data of the file read before, not a record of their own. The files are made sparse: their
// size costs no writing.
TEST_F(GedcomLarge, FilesBeyondTheBoundsAreRefusedWhole)
{
    const QByteArray good = "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n0 TRLR\n";
    const auto sparse = [&](const char *name, const QByteArray &head, qint64 size, const QByteArray &tail) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        EXPECT_TRUE(file.resize(size)); // zero bytes, read as "?"
        // The position is still right behind head; without the seek, tail would overwrite the
        // start of the zero bytes instead of following them.
        EXPECT_TRUE(file.seek(size));
        file.write(tail);
        return path;
    };
    struct Case {
        const char *name;
        QString path;
        QString error;
    };
    // The first file is one byte over, kMaxFileSize plus the newline, and the message rounds that
    // up to 1001 MB. In the second, the NOTE line starts at byte 36 and ends at 40 +
    // kMaxLineLength, so it is 4 characters too long.
    const Case cases[] = {
        {"a file beyond the size bound",
         sparse("ponad-granice.ged", good, TGedcom::kMaxFileSize, "\n"),
         QStringLiteral("Plik ma 1001 MB, a wczytywane są pliki GEDCOM do 1000 MB.")},
        {"a line beyond the line bound",
         sparse("wiersz.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n1 NOTE ", 40 + TGedcomLines::kMaxLineLength,
                "\n0 TRLR\n"),
         QStringLiteral("Wiersz 4 pliku jest dłuższy niż 32 mln znaków.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Puts a person into the data first, so that the zero count after the refusal shows that
        // the old data were dropped.
        Load(good);
        ASSERT_EQ(gGenealogyData->PersonCount(), 1);
        EXPECT_FALSE(LoadGenealogyFile(*gGenealogyData, c.path, true));
        EXPECT_EQ(gGenealogyData->ErrorText, c.error);
        EXPECT_EQ(gGedcom->LoadError, c.error);
        EXPECT_EQ(gGenealogyData->PersonCount(), 0);
        EXPECT_TRUE(gGenealogyData->LoadedFileName.isEmpty());
        EXPECT_TRUE(gGedcom->Lines.isEmpty());
        EXPECT_TRUE(gGedcom->Persons.empty());
    }
    // a line just below the bound is read
    const QString below = sparse("ponizej.ged", "0 HEAD\n0 @I1@ INDI\n1 NOTE ", 26 + TGedcomLines::kMaxLineLength - 7,
                                 "\n1 SEX M\n0 TRLR\n");
    // The NOTE line starts at byte 19, after 7 bytes of HEAD and 12 of INDI, and ends at
    // kMaxLineLength + 19. It is thus exactly kMaxLineLength long: the bound itself is still
    // accepted.
    EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, below, true)) << gGenealogyData->ErrorText.toStdString();
    EXPECT_EQ(gGenealogyData->PersonCount(), 1);
}

// A value put together from continuation lines beyond the bound refuses the file as a line would.
TEST_F(GedcomLarge, ContinuedValueBeyondTheBoundIsRefused)
{
    const QByteArray piece = "2 CONC " + QByteArray(1'000'000, 'x') + "\n";
    QByteArray text = "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n1 NOTE a\n";
    // The quotient rounded down, plus one, makes the pieces alone longer than the bound.
    text += piece.repeated(int(TGedcom::kMaxFieldLength / 1'000'000) + 1);
    text += "0 @I2@ INDI\n1 NAME Ewa /Lis/\n0 TRLR\n";
    const QString path = dir.filePath(QStringLiteral("notatka.ged"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_FALSE(LoadGenealogyFile(*gGenealogyData, path, true));
    EXPECT_EQ(gGenealogyData->ErrorText,
              QStringLiteral("Wartość sklejona z wierszy CONC i CONT (wiersz 36 pliku) jest dłuższa niż 32 mln znaków."));
    EXPECT_EQ(gGenealogyData->PersonCount(), 0);
    // the reader alone keeps nothing of the file either
    gGedcom->Clear();
    // Succeeds, as each line is short enough by itself; the length shows only when Parse joins
    // them, and LoadError then carries the refusal.
    ASSERT_TRUE(gGedcom->LoadFromBytes(text));
    gGedcom->Parse();
    EXPECT_TRUE(gGedcom->Persons.empty());
    EXPECT_FALSE(gGedcom->LoadError.isEmpty());
}

// Every field of the data as text, for comparing two conversions.
QStringList Described(const KW_Baza &data)
{
    QStringList lines;
    const auto ids = [](const std::vector<int> &list) {
        QStringList texts;
        for (int id : list)
            texts << QString::number(id);
        return texts.join(QLatin1Char(','));
    };
    for (const KW_Osoba &p : data.Persons)
        lines << QStringList{QString::number(p.Id), p.SourceId, p.GivenNames, p.Surname, p.MaidenName,
                             p.BirthDate.Format(), p.BirthPlace, QString::number(p.Deceased), p.DeathDate.Format(),
                             p.DeathPlace, p.BurialPlace, QString::number(p.Sex), QString::number(p.DefaultPictureId),
                             ids(p.SpouseFamilyIds), ids(p.PictureIds)}
                     .join(QLatin1Char('|'));
    for (const KW_Rodzina &f : data.Families)
        lines << QStringList{QString::number(f.Id), QString::number(f.HusbandId), QString::number(f.WifeId),
                             f.MarriageName, f.MarriageDate.Format(), f.MarriagePlace, QString::number(f.FamilyType),
                             QString::number(f.EndType), f.EndDate.Format(), f.EndPlace, ids(f.ChildIds),
                             QString::number(f.DefaultPictureId), ids(f.PictureIds)}
                     .join(QLatin1Char('|'));
    for (const KW_Miltimedia &m : data.Pictures)
        lines << QString::number(m.Id) + QLatin1Char('|') + m.File;
    return lines;
}

// The load converts each record as the reader finishes it; the data are those the conversion of
// the reader's kept records makes, pictures, damaged records and AgelongTree names included.
TEST_F(GedcomLarge, ConversionAsRecordsEndEqualsConversionOfKeptRecords)
{
    // Brings a picture list with an entry that has no record, a NAME line broken in two so that
    // the second half has no level number, and a child reference without a person.
    const QByteArray tail = "0 @I90@ INDI\n1 NAME Ola /Kot/\n1 PICTURES @P1@,@P9@,@P2@\n2 PRIMARY @P2@\n"
                            "1 OBJE\n2 FILE a.pdf\n1 OBJE\n2 FILE b.jpg\n"
                            "0 @I91@ INDI\n1 NAME Jan /Lis/\nzawinięta\n1 SEX M\n"
                            "0 @F90@ FAM\n1 HUSB @I91@\n1 WIFE @I90@\n1 CHIL @I1@\n1 CHIL @I404@\n1 DIV\n"
                            "0 @P1@ Picture\n1 PATH p1.jpg\n0 @P2@ Picture\n1 PATH p2.jpg\n0 TRLR\n";
    QByteArray generated = GenerateGedcom(3000, 11);
    // Cuts off the trailer, so that the records of tail come before the end of the file; tail has
    // its own TRLR.
    generated.chop(int(qstrlen("0 TRLR\n")));
    const QByteArray agelong = "0 HEAD\n1 SOUR AgelongTree\n0 @I1@ INDI\n1 NAME Anna /Kowalska (Nowak)/\n"
                               "0 @I2@ INDI\n1 NAME Jan\n2 SURN Lis\n0 TRLR\n";
    for (const QByteArray &text : {generated + tail, agelong}) {
        const QStringList loaded = Described(Load(text));
        // A copy, because the second reading clears gGedcom and fills Errors again.
        const QStringList errors = gGedcom->Errors;
        EXPECT_TRUE(gGedcom->Persons.empty());
        KW_Baza kept;
        gGedcom->Clear();
        ASSERT_TRUE(gGedcom->LoadFromBytes(text));
        gGedcom->Parse();
        ASSERT_TRUE(kept.ConvertParsedGedcom());
        EXPECT_EQ(loaded.join(QLatin1Char('\n')).toStdString(), Described(kept).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(errors.join(QLatin1Char('\n')).toStdString(), gGedcom->Errors.join(QLatin1Char('\n')).toStdString());
        // Two empty results would compare equal too; this rules them out.
        EXPECT_GT(loaded.size(), 1);
    }
}

} // namespace
