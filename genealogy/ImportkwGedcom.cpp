// Loading a genealogy file, and the GEDCOM reader's records turned into the genealogy data.
#include "genealogy/Importkw.h"

#include "genealogy/_gedcom.h"

#include "platform/MemoryAdvice.h"

#include <QFileInfo>

namespace {

// The extension of a file name (from its last dot, after its last slash) in capitals is one of
// the picture extensions.
bool HasPictureExtension(QStringView file)
{
    qsizetype dot = -1;
    for (qsizetype i = file.size() - 1; i >= 0 && dot < 0; --i) {
        const char16_t c = file[i].unicode();
        if (c == u'/' || c == u'\\')
            return false;
        if (c == u'.')
            dot = i;
    }
    if (dot < 0)
        return false;
    const QStringView extension = file.sliced(dot);
    // the usual extension, plain ASCII, compared without making a string; any other letter as
    // QString::toUpper reads it
    bool ascii = true;
    for (QChar c : extension)
        ascii = ascii && c.unicode() < 0x80;
    const QString upper = ascii ? QString() : extension.toString().toUpper();
    for (const char *known : {".JPG", ".JPEG", ".PNG", ".GIF", ".BMP"}) {
        if (ascii ? extension.compare(QLatin1String(known), Qt::CaseInsensitive) == 0 : upper == QLatin1String(known))
            return true;
    }
    return false;
}

bool IsPictureLink(const TGedcomMultimedia &link)
{
    return HasPictureExtension(link.File) || link.Form == u"image/jpeg" || link.Form == u"image/png";
}

// The items of a PICTURES list: separated by commas and blanks, a double-quoted part kept whole.
QStringList PictureListItems(const QString &text)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        while (i < size && (text.at(i) == QLatin1Char(',') || text.at(i).unicode() <= ' '))
            ++i;
        if (i >= size)
            break;
        QString item;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < size && text.at(i + 1) == QLatin1Char('"')) {
                        item.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item.append(text.at(i++));
            }
        } else {
            const qsizetype start = i;
            while (i < size && text.at(i) != QLatin1Char(',') && text.at(i).unicode() > ' ')
                ++i;
            item = text.mid(start, i - start);
        }
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

// The links of a person or family in order: each takes an id; until one of them is a picture
// they are kept, the first picture being the default.
void ConvertLinks(KW_Baza &data, const std::vector<TGedcomMultimedia> &links, int &defaultPictureId,
                  std::vector<int> &pictureIds)
{
    for (const TGedcomMultimedia &link : links) {
        const int id = data.NewId();
        if (defaultPictureId != -1)
            continue;
        if (IsPictureLink(link))
            defaultPictureId = id;
        data.Pictures.push_back({id, link.File});
        pictureIds.push_back(id);
    }
}

QString CollapseGivenNames(const QString &givenNames)
{
    // the usual names, already as collapsing makes them, are kept as they are
    const qsizetype size = givenNames.size();
    const qsizetype firstBlank = givenNames.indexOf(QLatin1Char(' '));
    if (size > 0 && !givenNames.front().isSpace() && !givenNames.back().isSpace()
        && (firstBlank < 0
            || (!givenNames.at(firstBlank - 1).isSpace() && !givenNames.at(firstBlank + 1).isSpace()
                && size - firstBlank - 1 <= 199)))
        return givenNames;
    const QString trimmed = givenNames.trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return trimmed;
    return trimmed.left(blank).trimmed() + QLatin1Char(' ') + trimmed.mid(blank).trimmed().left(199);
}

int SexOf(const QString &sex)
{
    if (sex == u"F")
        return 0;
    if (sex == u"M")
        return 1;
    return 2;
}

} // namespace

int KW_Baza::FindGedcomPerson(const QString &xref) const
{
    const int *id = gedcomPersonIds_.Lookup(xref);
    return id ? *id : -1;
}

// The reader's persons and families turned into the data as the reader finishes them.
class GedcomConversion : public TGedcom::RecordSink {
public:
    explicit GedcomConversion(KW_Baza &data)
        : data_(data)
    {
    }
    void Person(const TGedcomOsoba &person) override { data_.ConvertGedcomPerson(person); }
    void Family(const TGedcomFam &family) override { data_.ConvertGedcomFamily(family); }

private:
    KW_Baza &data_;
};

int KW_Baza::ConvertGedcomPerson(int readerIndex)
{
    return ConvertGedcomPerson(gGedcom->Persons[size_t(readerIndex)]);
}

int KW_Baza::ConvertGedcomPerson(const TGedcomOsoba &record)
{
    if (record.Xref.isEmpty())
        return -1;
    // the names split on a copy of them alone: the record stays as the reader left it
    QString givenNames = record.GivenNames;
    QString surname = record.Surname;
    QString maidenName = record.MaidenName;
    TGedcomOsoba::SplitName(record.Name, givenNames, surname, maidenName, gGedcom->FromAgelongTree);
    KW_Osoba &person = Persons.emplace_back(); // made in its place: a person is large
    person.Id = NewId();
    person.SourceId = record.Xref;
    person.GivenNames = CollapseGivenNames(givenNames);
    person.Surname = record.MarriedName.isEmpty() ? surname : record.MarriedName;
    person.MaidenName = maidenName;
    person.BirthDate.FromText(record.BirthDate);
    person.BirthPlace = record.BirthPlace;
    person.Deceased = record.Deceased ? 1 : 0;
    person.DeathDate.FromText(record.DeathDate);
    person.DeathPlace = record.DeathPlace;
    person.BurialPlace = record.BurialPlace;
    person.Sex = SexOf(record.Sex);
    ConvertLinks(*this, record.Multimedia, person.DefaultPictureId, person.PictureIds);
    if (!record.PicturesText.isEmpty() && !gedcomPicturesIndexed_) {
        gedcomPicturesIndexed_ = true;
        for (size_t i = 0; i < gGedcom->Pictures.size(); ++i) {
            if (!gedcomPictures_.contains(gGedcom->Pictures[i].Xref))
                gedcomPictures_.insert(gGedcom->Pictures[i].Xref, qsizetype(i));
        }
    }
    for (const QString &item : PictureListItems(record.PicturesText)) {
        const auto indexed = gedcomPictures_.constFind(item);
        const TGedcomPicture *picture = indexed != gedcomPictures_.constEnd() ? &gGedcom->Pictures[size_t(*indexed)] : nullptr;
        if (!picture)
            continue;
        const int id = NewId();
        Pictures.push_back({id, picture->Path});
        person.PictureIds.push_back(id);
        if (picture->Xref == record.PrimaryPicture)
            person.DefaultPictureId = id;
    }
    // the first person of a cross-reference id keeps it
    gedcomPersonIds_.Find(person.SourceId, [&person](const QString &) { return person.Id; });
    personIndex_.insert(person.Id, qsizetype(Persons.size()) - 1);
    return person.Id;
}

void KW_Baza::ConvertGedcomFamily(const TGedcomFam &record)
{
    KW_Rodzina &family = Families.emplace_back();
    const int husband = FindGedcomPerson(record.Husband);
    const int wife = FindGedcomPerson(record.Wife);
    family.Id = NewId();
    for (int spouse : {husband, wife}) {
        const auto found = personIndex_.constFind(spouse);
        if (spouse != -1 && found != personIndex_.constEnd())
            Persons[size_t(*found)].SpouseFamilyIds.push_back(family.Id);
    }
    family.HusbandId = husband;
    family.WifeId = wife;
    family.MarriageName = record.Married != 0 ? QStringLiteral("Ślub") : QString();
    family.MarriageDate.FromText(record.MarriageDate);
    family.MarriagePlace = record.MarriagePlace;
    family.FamilyType = record.Married == 1 ? 1 : 0;
    family.EndType = record.EndType;
    family.EndDate.FromText(record.EndDate);
    family.EndPlace = record.EndPlace;
    family.ChildIds.reserve(record.Children.size());
    for (const QString &child : record.Children) {
        const int id = FindGedcomPerson(child);
        if (id != -1)
            family.ChildIds.push_back(id);
    }
    ConvertLinks(*this, record.Multimedia, family.DefaultPictureId, family.PictureIds);
}

bool KW_Baza::LoadFromGedcom(const QString &fileName)
{
    Clear();
    LastId = 0;
    gGedcom->Clear();
    if (!gGedcom->LoadFromFile(fileName)) {
        ErrorText = gGedcom->LoadError.isEmpty() ? QStringLiteral("Nie można odczytać pliku %1").arg(fileName)
                                                 : gGedcom->LoadError;
        return false;
    }
    // neither a header nor a person: no GEDCOM file (a web page saved under the name)
    if (!gGedcom->HasHeader() && gGedcom->PersonRecordCount() == 0) {
        gGedcom->ReleaseLines();
        ErrorText = QStringLiteral("Plik %1 nie jest plikiem GEDCOM").arg(fileName);
        return false;
    }
    StartGedcomConversion(size_t(gGedcom->PersonRecordCount()), size_t(gGedcom->FamilyRecordCount()));
    GedcomConversion conversion(*this);
    gGedcom->Parse(&conversion);
    gGedcom->ReleaseLines(); // the records are made: the file's text is not needed any more
    if (!gGedcom->LoadError.isEmpty()) {
        ErrorText = gGedcom->LoadError;
        Clear();
        return false;
    }
    return true;
}

void KW_Baza::StartGedcomConversion(size_t persons, size_t families)
{
    Clear();
    LastId = 0;
    Persons.reserve(persons);
    Memory::PreferLargePages(Persons.data(), Persons.capacity() * sizeof(KW_Osoba));
    Families.reserve(families);
    Memory::PreferLargePages(Families.data(), Families.capacity() * sizeof(KW_Rodzina));
    gedcomPersonIds_.Reserve(persons);
    personIndex_.reserve(qsizetype(persons));
}

bool KW_Baza::ConvertParsedGedcom()
{
    Clear();
    LastId = 0;
    // neither a header nor a person: no GEDCOM file (a web page saved under the name)
    if (!gGedcom->HasHeader() && gGedcom->Persons.empty()) {
        ErrorText = QStringLiteral("Plik %1 nie jest plikiem GEDCOM").arg(gGedcom->FileName);
        return false;
    }
    StartGedcomConversion(gGedcom->Persons.size(), gGedcom->Families.size());
    // every link may take a picture entry: the entries are not moved as they grow
    size_t links = 0;
    for (const TGedcomOsoba &record : gGedcom->Persons)
        links += record.Multimedia.size();
    for (const TGedcomFam &record : gGedcom->Families)
        links += record.Multimedia.size();
    Pictures.reserve(links);
    for (TGedcomOsoba &record : gGedcom->Persons)
        record.Id = ConvertGedcomPerson(record);
    for (const TGedcomFam &record : gGedcom->Families)
        ConvertGedcomFamily(record);
    return true;
}

bool LoadGenealogyFile(KW_Baza &data, const QString &fileName, bool withPictures)
{
    if (!fileName.isEmpty() && fileName == data.LoadedFileName)
        return true;
    data.Clear();
    data.LoadedFileName.clear();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    const bool ok = extension.compare(QLatin1String(".GED"), Qt::CaseInsensitive) == 0
                        ? data.LoadFromGedcom(fileName)
                        : data.LoadFromXml(fileName, withPictures);
    if (ok)
        data.LoadedFileName = fileName;
    else
        data.Clear();
    return ok;
}
