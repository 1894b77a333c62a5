// The texts shown for a person and the lookup by id.
#include "GenealogyFixture.h"

namespace {

using PersonText = GenealogyTest;

// Checks the texts built for a person and the search for a person in the data. Person makes the
// subject from UTF-8 literals, and GetPersonDisplayName lays out its names in numbered ways.
// FormatBirthLine and FormatDeathLine each take the text so far and return it extended, so
// RecordLine chains them after the name, birth first. The last test fills the person list of
// gGenealogyData and looks persons up by id or by identifier.
KW_Osoba Person(const char *given, const char *surname, const char *maiden = "")
{
    KW_Osoba person;
    person.GivenNames = QString::fromUtf8(given);
    person.Surname = QString::fromUtf8(surname);
    person.MaidenName = QString::fromUtf8(maiden);
    return person;
}

TEST_F(PersonText, NameLayouts)
{
    // Layout 2 is surname and given name, layout 3 adds the maiden name, and layout 4 puts the
    // given name first. A maiden name that matches the surname apart from case or a trailing blank
    // is left out.
    struct Case {
        KW_Osoba person;
        const char *layout2;
        const char *layout3;
        const char *layout4;
    };
    const Case cases[] = {
        {Person("Jan", "Kowalska", "Nowak"), "Kowalska Jan", "Kowalska Jan z d. Nowak", "Jan Kowalska z d. Nowak"},
        {Person("Jan", "Kowalska", "kowalska"), "Kowalska Jan", "Kowalska Jan", "Jan Kowalska"},
        {Person("Jan", "Kowalska", "Kowalska "), "Kowalska Jan", "Kowalska Jan", "Jan Kowalska"},
        // only a to z count alike: a Polish letter in another case is another name
        {Person("Ewa", "Łoś", "łoś"), "Łoś Ewa", "Łoś Ewa z d. łoś", "Ewa Łoś z d. łoś"},
        {Person("", "Kowalska"), "Kowalska", "Kowalska", "Kowalska"},
        {Person("", "Kowalska", "Nowak"), "Kowalska", "Kowalska z d. Nowak", "Kowalska z d. Nowak"},
        {Person("", ""), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout3);
        EXPECT_EQ(GetPersonDisplayName(c.person, 2), QString::fromUtf8(c.layout2));
        EXPECT_EQ(GetPersonDisplayName(c.person, 3), QString::fromUtf8(c.layout3));
        EXPECT_EQ(GetPersonDisplayName(c.person, 4), QString::fromUtf8(c.layout4));
        // An unknown layout gives an empty text. QString compares null and empty as equal, so this
        // does not tell the two apart.
        for (int other : {-1, 0, 1, 5})
            EXPECT_EQ(GetPersonDisplayName(c.person, other), QString());
    }
    const KW_Osoba person = Person("Jan", "Kowalska", "Nowak");
    EXPECT_EQ(MaidenNameText(person), QStringLiteral("z d. Nowak"));
    // The fourth argument puts the maiden name on a line of its own instead of after a blank.
    EXPECT_EQ(GetPersonDisplayName(person, 4, true), QStringLiteral("Jan Kowalska\nz d. Nowak"));
    EXPECT_EQ(GetPersonDisplayName(person, 2, false, QStringLiteral("<b>"), QStringLiteral("</b>")),
              QStringLiteral("<b>Kowalska Jan</b>"));
}

// What the record window stores as the object's linked person.
QString RecordLine(const KW_Osoba &person)
{
    QString text = GetPersonDisplayName(person, 4, false, QString(), QString());
    text = FormatBirthLine(person, text, QStringLiteral(" "), QStringLiteral("ur. "), false, false);
    // The closing true asks for a death text even when a deceased person has no date, which then
    // shows as a question mark. The birth call passes false there and adds nothing without a date.
    return FormatDeathLine(person, text, QStringLiteral(" "), QStringLiteral("zm. "), false, true);
}

TEST_F(PersonText, BirthAndDeathLines)
{
    KW_Osoba jan = Person("Jan", "Kowalski");
    jan.BirthDate.Parse(QStringLiteral("#105031918"));
    jan.BirthPlace = QStringLiteral("Łódź");
    jan.DeathDate.Parse(QStringLiteral("#100001990"));
    // The death date is already set, but Deceased still has its default, so no death text appears.
    // The birth place is missing because RecordLine passes false for it.
    EXPECT_EQ(RecordLine(jan), QStringLiteral("Jan Kowalski ur. 05-mar-1918\u00A0r."));
    jan.Deceased = 1;
    EXPECT_EQ(RecordLine(jan), QStringLiteral("Jan Kowalski ur. 05-mar-1918\u00A0r. zm. 1990\u00A0r."));
    // A default KWData clears the date while Deceased stays 1, which is the case that yields the
    // question mark.
    jan.DeathDate = KWData();
    EXPECT_EQ(RecordLine(jan), QStringLiteral("Jan Kowalski ur. 05-mar-1918\u00A0r. zm. ?"));

    // no separator before an empty text
    EXPECT_EQ(FormatBirthLine(jan, QString(), QStringLiteral(" "), QStringLiteral("ur. ")),
              QStringLiteral("ur. 05-mar-1918\u00A0r."));
    EXPECT_EQ(FormatDeathLine(jan, QString(), QStringLiteral(", "), QStringLiteral("zm. ")), QStringLiteral("zm. ?"));

    // the flags of the record window's calls
    EXPECT_EQ(FormatBirthLine(jan, QStringLiteral("Jan"), QStringLiteral(" "), QStringLiteral("ur. "), true),
              QStringLiteral("Jan ur. 05-mar-1918\u00A0r. Łódź"));
    // With the last flag false, a deceased person without a date leaves the text as it was.
    EXPECT_EQ(FormatDeathLine(jan, QStringLiteral("Jan"), QStringLiteral(" "), QStringLiteral("zm. "), false, false),
              QStringLiteral("Jan"));
    jan.DeathPlace = QStringLiteral("Kraków");
    // The place follows even when the date is unknown.
    EXPECT_EQ(FormatDeathLine(jan, QStringLiteral("Jan"), QStringLiteral(" "), QStringLiteral("zm. "), true),
              QStringLiteral("Jan zm. ? Kraków"));
    KW_Osoba unborn = Person("Ewa", "Nowak");
    EXPECT_EQ(FormatBirthLine(unborn, QStringLiteral("Ewa"), QStringLiteral(" "), QStringLiteral("ur. ")),
              QStringLiteral("Ewa"));
    // Asked for a birth text without a date, the function adds the bare prefix with its trailing
    // blank, where the death line would add a question mark.
    EXPECT_EQ(FormatBirthLine(unborn, QStringLiteral("Ewa"), QStringLiteral(" "), QStringLiteral("ur. "), false, true),
              QStringLiteral("Ewa ur. "));
    // a living person gets no death line, recorded date or not
    unborn.DeathDate.Parse(QStringLiteral("#100001990"));
    EXPECT_EQ(FormatDeathLine(unborn, QStringLiteral("Ewa"), QStringLiteral(" "), QStringLiteral("zm. ")),
              QStringLiteral("Ewa"));
}

TEST_F(PersonText, FindPerson)
{
    KW_Baza &data = *gGenealogyData;
    // The whole list is assigned before any lookup, since FindPerson returns pointers into it and
    // a later change of the vector could leave them dangling.
    data.Persons = {Person("A", "Bez"), Person("B", "Pierwszy"), Person("C", "Drugi"), Person("D", "Dubel")};
    data.Persons[1].Id = 4;
    data.Persons[1].Identifier = QStringLiteral("44");
    data.Persons[2].Id = 5;
    data.Persons[2].Identifier = QStringLiteral("10");
    // The same id as the person before, so the lookup of 5 below shows that the first match wins.
    data.Persons[3].Id = 5;
    EXPECT_EQ(data.PersonCount(), 4);
    // a person has the id -1, yet -1 finds nobody
    EXPECT_EQ(data.FindPerson(-1), nullptr);
    EXPECT_EQ(data.FindPerson(4), &data.PersonAt(1));
    EXPECT_EQ(data.FindPerson(5), &data.PersonAt(2));
    EXPECT_EQ(data.FindPerson(6), nullptr);
    EXPECT_EQ(data.FindPerson(-1, QStringLiteral("10")), &data.PersonAt(2));
    // A given identifier takes over from the id: 4 belongs to another person, yet the one with
    // identifier 10 is found. With an identifier nobody has, there is no falling back to the id.
    EXPECT_EQ(data.FindPerson(4, QStringLiteral("10")), &data.PersonAt(2));
    EXPECT_EQ(data.FindPerson(4, QStringLiteral("9")), nullptr);
    // The text shown is the identifier 44, not the numeric id 4.
    EXPECT_EQ(data.PersonAt(1).IdText(), QStringLiteral("44"));
}

} // namespace
