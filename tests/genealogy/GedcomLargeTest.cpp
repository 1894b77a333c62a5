// Large GEDCOM inputs: every reading is linear, so these finish in moments even under the
// sanitizers; a reading that copied per line or scanned per look-up would not.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"
#include "support/GenealogyGenerator.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class GedcomLarge : public GenealogyTest {
protected:
    KW_Baza &Load(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("duzy.ged"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, path, true));
        return *gGenealogyData;
    }
    QTemporaryDir dir;
};

TEST_F(GedcomLarge, NoteOf200000ContinuationLines)
{
    QByteArray text = "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 NOTE początek\n";
    for (int i = 0; i < 200000; ++i)
        text += "2 CONT wiersz\n";
    text += "1 SEX M\n0 TRLR\n";
    Load(text);
    ASSERT_EQ(gGedcom->Persons.size(), 1u);
    const QString &note = gGedcom->Persons[0].Note;
    EXPECT_EQ(note.size(), qsizetype(QStringLiteral("początek").size() + 200000 * 8));
    EXPECT_TRUE(note.endsWith(QStringLiteral("\r\nwiersz")));
    EXPECT_EQ(gGedcom->Persons[0].Sex, QStringLiteral("M"));
}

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
    EXPECT_EQ(data.Families[0].Id, 200001);
}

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

TEST_F(GedcomLarge, TenMegabyteLine)
{
    const QByteArray value(10 * 1024 * 1024, 'x');
    Load("0 HEAD\n0 @I1@ INDI\n1 NOTE " + value + "\n1 SEX F\n0 TRLR\n");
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
    EXPECT_TRUE(gGedcom->Errors.isEmpty()) << gGedcom->Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(gGedcom->Sources.size(), 20u);
    int deceased = 0;
    int withPicture = 0;
    for (const KW_Osoba &person : data.Persons) {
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
        if (HasFailure())
            break;
    }
}

} // namespace
