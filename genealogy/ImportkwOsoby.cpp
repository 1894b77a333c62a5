// The texts shown for a person: the name in its layouts, the maiden name, birth and death.
#include "genealogy/Importkw.h"

#include "core/Funkcjegeo.h"
#include "core/Porownania.h"

namespace {

// The text without the blanks and control characters at its ends, as TrimText cuts them.
QStringView Trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return QStringView(text).sliced(begin, end - begin);
}

char16_t AsciiUpperOf(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// The maiden name is the surname when both, trimmed and with a to z in capitals, are equal;
// Polish letters count as they are. Asked for every person a name is made of: nothing is copied.
bool SameName(const QString &a, const QString &b)
{
    const QStringView x = Trimmed(a);
    const QStringView y = Trimmed(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (AsciiUpperOf(x[i].unicode()) != AsciiUpperOf(y[i].unicode()))
            return false;
    }
    return true;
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

namespace {
// Blanks and control characters off both ends, in place, as TrimText does.
void TrimInPlace(QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    text.truncate(end);
    qsizetype begin = 0;
    while (begin < text.size() && text.at(begin).unicode() <= 0x20)
        ++begin;
    if (begin > 0)
        text.remove(0, begin);
}
} // namespace

bool BuildPersonDisplayName(QString &name, const KW_Osoba &person, int layout, bool lineBreak)
{
    name.truncate(0);
    const QString *first = nullptr;
    const QString *second = nullptr;
    switch (layout) {
    case 2:
    case 3:
        first = &person.Surname;
        second = &person.GivenNames;
        break;
    case 4:
        first = &person.GivenNames;
        second = &person.Surname;
        break;
    default:
        return false;
    }
    name.append(*first).append(QLatin1Char(' ')).append(*second);
    TrimInPlace(name);
    if (layout != 2 && MaidenNameShown(person))
        name.append(lineBreak ? QLatin1Char('\n') : QLatin1Char(' ')).append(gMaidenNamePrefix).append(person.MaidenName);
    return true;
}

QString GetPersonDisplayName(const KW_Osoba &person, int layout, bool lineBreak, const QString &before,
                             const QString &after)
{
    QString name;
    if (!BuildPersonDisplayName(name, person, layout, lineBreak) || name.isEmpty())
        return QString();
    return before.isEmpty() && after.isEmpty() ? name : before + name + after;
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
