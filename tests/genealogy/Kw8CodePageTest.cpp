// The genealogy program's database when it names no code page of its own: read in the one its
// letters choose, and the picker says so when it is not the Polish one.
#include "GenealogyFixture.h"

#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>

namespace {

using Kw8CodePage = GenealogyTest;

const QString kWestern = QStringLiteral("Plik nie jest zapisany w UTF-8. Odczytano go w kodowaniu Windows-1252 "
                                        "(zachodnioeuropejskim), jak wskazują jego litery.");

TEST_F(Kw8CodePage, DatabasesWithoutADeclarationReadInTheirLettersPage)
{
    struct Case {
        const char *file;
        QStringList persons; // given name, surname, place of birth
        QString told;
    };
    const Case cases[] = {
        {"zachodnie-cp1252.kw8",
         {QStringLiteral("Åse Ødegård Tromsø"), QStringLiteral("Bjørn Særheim Ålesund")},
         kWestern},
        {"polskie-cp1250-bez-deklaracji.kw8",
         {QStringLiteral("Łucja Żółkiewska Łódź"), QStringLiteral("Józefa Śliwińska Będzin")},
         QString()},
        // a declared page holds, and says nothing
        {"windows-1250.kw8", {QStringLiteral(" Wójcik Łódź")}, QString()},
    };
    KW_Baza &data = *gGenealogyData;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(data.LoadFromXml(Fixture(c.file), false)) << data.ErrorText.toStdString();
        QStringList persons;
        for (const KW_Osoba &person : data.Persons)
            persons << person.GivenNames + QLatin1Char(' ') + person.Surname + QLatin1Char(' ') + person.BirthPlace;
        EXPECT_EQ(persons, c.persons);
        EXPECT_EQ(data.DecodingText, c.told);
    }
    // a file that declares UTF-8 and is written in a Windows page says which
    ASSERT_TRUE(data.LoadFromXmlBytes("<?xml version=\"1.0\" encoding=\"utf-8\"?><BazaKW8><Osoby>"
                                      "<Osoba ID=\"1\" Nazwisko=\"\xA3ukasiewicz\" Miejsceur=\"\xA3\xF3" "d\x9F\"/>"
                                      "</Osoby></BazaKW8>",
                                      false));
    EXPECT_EQ(data.PersonAt(0).Surname, QStringLiteral("Łukasiewicz"));
    EXPECT_EQ(data.DecodingText,
              QStringLiteral("Plik deklaruje kodowanie UTF-8, ale nie jest w nim zapisany: odczytano go w kodowaniu "
                             "Windows-1250 (środkowoeuropejskim), jak wskazują jego litery."));
}

TEST_F(Kw8CodePage, ThePickerTellsThePageOfAWesternDatabase)
{
    TFormListaOsobGQ form;
    for (const char *file : {"zachodnie-cp1252.kw8", "polskie-cp1250-bez-deklaracji.kw8"}) {
        SCOPED_TRACE(file);
        ScriptedPrompt prompt;
        form.SetDataFile(Fixture(file), false);
        form.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form.LoadedPath, Fixture(file));
        EXPECT_EQ(form.Model().rowCount(), 2);
        const QStringList told = file[0] == 'z' ? QStringList{kWestern} : QStringList();
        EXPECT_EQ(prompt.texts(), told);
        form.hide();
    }
}

} // namespace
