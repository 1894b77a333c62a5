// The texts shown for a person: the name in its layouts, the maiden name, birth and death.
#include "genealogy/Importkw.h"

#include "core/Funkcjegeo.h"
#include "core/Porownania.h"

namespace {

// The maiden name is the surname when both, trimmed and with a to z in capitals, are equal;
// Polish letters count as they are.
bool SameName(const QString &a, const QString &b)
{
    return AsciiUpper(TrimText(a)) == AsciiUpper(TrimText(b));
}

bool MaidenNameShown(const KW_Osoba &person)
{
    return !person.MaidenName.isEmpty() && !SameName(person.MaidenName, person.Surname);
}

QString AppendPart(const QString &text, const QString &separator, const QString &part)
{
    return text.isEmpty() ? part : text + separator + part;
}

} // namespace

QString MaidenNameText(const KW_Osoba &person)
{
    return gMaidenNamePrefix + person.MaidenName;
}

QString GetPersonDisplayName(const KW_Osoba &person, int layout, bool lineBreak, const QString &before,
                             const QString &after)
{
    QString name;
    switch (layout) {
    case 2:
    case 3:
        name = TrimText(person.Surname + QLatin1Char(' ') + person.GivenNames);
        break;
    case 4:
        name = TrimText(person.GivenNames + QLatin1Char(' ') + person.Surname);
        break;
    default:
        return QString();
    }
    if (layout != 2 && MaidenNameShown(person))
        name += (lineBreak ? QStringLiteral("\n") : QStringLiteral(" ")) + MaidenNameText(person);
    if (name.isEmpty())
        return name;
    return before + name + after;
}

QString FormatBirthLine(const KW_Osoba &person, const QString &text, const QString &separator,
                        const QString &prefix, bool withPlace, bool always)
{
    QString birth = person.BirthDate.Format();
    if (birth.isEmpty() && !always)
        return text;
    if (withPlace && !person.BirthPlace.isEmpty())
        birth = birth.isEmpty() ? person.BirthPlace : birth + QLatin1Char(' ') + person.BirthPlace;
    return AppendPart(text, separator, prefix + birth);
}

QString FormatDeathLine(const KW_Osoba &person, const QString &text, const QString &separator,
                        const QString &prefix, bool withPlace, bool questionMark)
{
    if (person.Deceased == 0)
        return text;
    QString death = person.DeathDate.Format();
    if (death.isEmpty()) {
        if (!questionMark)
            return text;
        death = QStringLiteral("?");
    }
    if (withPlace && !person.DeathPlace.isEmpty())
        death += QLatin1Char(' ') + person.DeathPlace;
    return AppendPart(text, separator, prefix + death);
}
