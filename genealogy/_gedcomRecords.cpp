// The four record passes of the GEDCOM reader, the sub-records that persons and families share
// (citations, events, multimedia links) and the name split.
#include "genealogy/_gedcom.h"

#include "genealogy/Unitdata.h"

namespace {

// The record walk of every pass: a record begins on a level-0 line whose value is the record
// type and ends before the next level-0 line or with the lines. begin gets the index of the
// record's level-0 line, rule every body line whose level is a whole number, end whether the
// record was damaged (a line with no whole-number level, or no level-0 line after it).
template <typename Begin, typename Rule, typename End>
void WalkRecords(TGedcom &reader, int stage, QStringView type, Begin begin, Rule rule, End end, bool report = true)
{
    const int count = reader.SplitCount();
    int i = 0;
    // With reporting off the threshold equals count, which i never reaches inside the loop, so no
    // progress call is made.
    int nextReport = report ? 0 : count;
    while (i < count) {
        if (i >= nextReport) { // often enough for a progress bar, not a call per line
            reader.ReportProgress(stage, i + 1);
            // Counted from the line reached, because this test runs only between records. A record
            // on indexes 0 to 999 gives one call at 0 and the next at 1000, with nothing in
            // between.
            nextReport = i + 256;
        }
        const QStringView level = reader.LevelOf(i);
        // The level must be exactly "0", so "00" begins no record. Records of other types fall
        // through here line by line, body included.
        if (!(level.size() == 1 && level.at(0) == QLatin1Char('0') && reader.ValueOfLine(i) == type)) {
            ++i;
            continue;
        }
        begin(i);
        ++i;
        bool damaged = false;
        while (i < count) {
            const QStringView bodyLevel = reader.LevelOf(i);
            // i stays on this level-0 line, so the outer loop tests it as the possible start of
            // the next record.
            if (bodyLevel.size() == 1 && bodyLevel.at(0) == QLatin1Char('0'))
                break;
            int number = 0;
            if (reader.LevelNumber(i, number))
                rule(i);
            else
                damaged = true; // a line wrapped without CONT: passed over
            ++i;
        }
        if (i >= count)
            damaged = true; // the file ends inside the record: kept all the same
        // i is now one past the record, so i - 1 is its last line, or the level-0 line itself when
        // the record has no body.
        end(i - 1, damaged);
    }
    // Sent once after the walk, even when no record matched the type.
    if (report)
        reader.ReportProgress(stage, -10);
}

bool IsLevel(QStringView level, char wanted)
{
    return level.size() == 1 && level.at(0) == QLatin1Char(wanted);
}

// Takes its own copy because remove works in place. Blanks stay: "Anna /Nowak/" becomes "Anna
// Nowak".
QString RemoveSlashes(QString text)
{
    return text.remove(QLatin1Char('/'));
}

// Strips the blank character only, not tabs. A text of blanks alone moves a up to b and gives an
// empty string.
QString TrimBlanks(const QString &text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    while (a < b && text.at(a) == QLatin1Char(' '))
        ++a;
    while (b > a && text.at(b - 1) == QLatin1Char(' '))
        --b;
    return text.mid(a, b - a);
}

} // namespace

void TGedcomOsoba::SplitName()
{
    // Without a loaded gGedcom the name is split by the plain slash rule.
    SplitName(gGedcom && gGedcom->FromAgelongTree);
}

void TGedcomOsoba::SplitName(bool fromAgelongTree)
{
    SplitName(Name, GivenNames, Surname, MaidenName, fromAgelongTree);
}

namespace {

// The given names before the first slash and the surname after it; the surname lies between
// the slashes, and a name without the closing one keeps the rest.
void SplitAtSlashes(const QString &name, qsizetype slash, QString &givenNames, QString &surname)
{
    // For "Anna Maria /Kowalska/ jr" slash is 11 and closing is 20: the given names are "Anna
    // Maria", the surname is the 8 characters from 12 on, and "jr" is dropped.
    givenNames = TrimBlanks(name.left(slash));
    const qsizetype closing = name.indexOf(QLatin1Char('/'), slash + 1);
    surname = TrimBlanks(closing < 0 ? name.mid(slash + 1) : name.mid(slash + 1, closing - slash - 1));
}

} // namespace

// Fallback for a record whose GIVN, SURN and untyped NAME lines gave no name. It must run after
// SplitName, since it acts only when both the given names and the surname are still empty.
void TGedcomOsoba::NameFromFirstLine(const QString &firstName)
{
    if (!GivenNames.isEmpty() || !Surname.isEmpty())
        return;
    const qsizetype slash = firstName.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        SplitAtSlashes(firstName, slash, GivenNames, Surname);
    } else {
        // "John Smith": the last word is the surname
        QStringList words = firstName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An empty or blank name has no last word to take, so the person stays nameless.
        if (words.isEmpty())
            return;
        // takeLast also removes the word, so the join below holds only the words before it. A
        // single word becomes the surname and leaves the given names empty.
        Surname = words.takeLast();
        GivenNames = words.join(QLatin1Char(' '));
    }
    if (MaidenName.isEmpty())
        MaidenName = Surname;
}

// The three name parts are both input and output: what GIVN, SURN or a maiden NAME line already
// filled in is kept by the plain rule, but overwritten by the Agelong Tree rule further down.
void TGedcomOsoba::SplitName(const QString &name, QString &givenNames, QString &surname, QString &maidenName,
                       bool fromAgelongTree)
{
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    // One part filled in is enough to skip the slashes, so explicit GIVN and SURN lines win over
    // the NAME value.
    if (surname.isEmpty() && givenNames.isEmpty() && slash >= 0)
        SplitAtSlashes(name, slash, givenNames, surname);
    if (maidenName.isEmpty())
        maidenName = surname;
    // From here on the slashed name replaces whatever was found so far. A name without a slash, or
    // just "//", has nothing to offer and leaves the parts as they are.
    if (!fromAgelongTree || slash < 0 || name == QLatin1String("//"))
        return;
    // "Anna /Kowalska (Nowak)/": the surname, then the birth surname in parentheses
    givenNames = TrimBlanks(name.left(slash));
    // In the example rest is "Kowalska (Nowak)/": open is 9 and close is 15, so the surname is
    // "Kowalska" and the maiden name the 5 characters from 10 on, "Nowak". At most 1000 characters
    // after the slash are looked at.
    const QString rest = name.mid(slash + 1, 1000);
    const qsizetype open = rest.indexOf(QLatin1Char('('));
    if (open >= 0) {
        surname = TrimBlanks(rest.left(open));
        const qsizetype close = rest.indexOf(QLatin1Char(')'), open + 1);
        maidenName = close < 0 ? QString() : rest.mid(open + 1, close - open - 1);
    } else {
        // No parentheses means no separate birth surname, so the copy of the surname made above is
        // cleared again. Here a missing closing slash gives an empty surname, unlike in
        // SplitAtSlashes.
        maidenName.clear();
        const qsizetype closing = rest.indexOf(QLatin1Char('/'));
        surname = closing < 0 ? QString() : rest.left(closing);
    }
}

// Reads the citation whose SOUR line is at index by looking ahead; the caller's walk still visits
// the same lines afterwards. All levels are taken relative to the SOUR line, so one routine serves
// citations of a whole record (level 1) and of an event (level 2).
TGedcomOdwolanie TGedcom::ReadCitation(int index, const QString &label)
{
    TGedcomOdwolanie citation;
    citation.SourceXref = SharedValue(index);
    int n = 0;
    LevelNumber(index, n);
    // Only a citation below an event takes the event's label; an EVEN line inside the citation
    // replaces it.
    citation.Event = n == 2 ? label : QString();
    const int count = SplitCount();
    for (int j = index + 1; j < count; ++j) {
        int level = 0;
        // A line without a level number cannot end the citation, so it is skipped.
        if (!LevelNumber(j, level))
            continue;
        // the line that ends the citation belongs to what follows it
        if (level <= n)
            break;
        const QStringView tag = TagOf(j);
        const quint64 key = PackedTag(tag);
        if (key == "PAGE"_tag) {
            citation.Page = SharedValue(j);
        } else if (key == "EVEN"_tag) {
            citation.Event = SharedValue(j);
        } else if (key == "DATE"_tag && LevelIsExactly(j, n + 2)) {
            // DATE and TEXT lie two levels down, below DATA: for a level-2 SOUR they are read on
            // level 4. PAGE, EVEN and QUAY are accepted at any depth inside the citation.
            citation.Date = DateText(ValueOfLine(j));
        } else if (key == "TEXT"_tag && LevelIsExactly(j, n + 2)) {
            citation.Text = Value(j);
        } else if (key == "CONC"_tag && (LevelIsExactly(j, n + 3) || LevelIsExactly(j, n + 1))) {
            // Level n + 3 continues a TEXT line and n + 1 stands directly below SOUR. Level n + 2
            // is left out, so the continuation of a PAGE or NOTE line does not end up in the
            // citation's text.
            Continue(citation.Text, ValueOfLine(j), false, j);
        } else if (key == "CONT"_tag && (LevelIsExactly(j, n + 3) || LevelIsExactly(j, n + 1))) {
            Continue(citation.Text, ValueOfLine(j), true, j);
        } else if (key == "QUAY"_tag) {
            int quality = 0;
            // A value that is no number leaves Quality at its initial value.
            if (TextToInt(ValueOfLine(j), quality))
                citation.Quality = quality;
        }
    }
    return citation;
}

// Gathers an event from the lines below index without moving the caller's walk. Those lines reach
// the caller's rule again, which is why the rules check levels before acting on a tag.
TGedcomEvent TGedcom::ReadEvent(int index)
{
    TGedcomEvent event;
    event.Date = SharedSubValue(index, u"DATE");
    event.Place = SharedSubValue(index, u"PLAC");
    event.Type = SharedSubValue(index, u"TYPE");
    event.Tag = Shared(TagOf(index));
    event.Name = EventName(event.Tag);
    // EVEN is the generic event, so its TYPE says what happened: "1 EVEN" with "2 TYPE Graduation"
    // is named "Graduation". Other tags keep the name EventName gives.
    if (event.Tag == u"EVEN" && !event.Type.isEmpty())
        event.Name = event.Type;
    // Notes below a level-1 line are sought from the next line with 2 as the last argument; a
    // record's own NOTE line is passed itself, with 1.
    event.Note = ReadNote(index + 1, 1, 2);
    return event;
}

TGedcomMultimedia TGedcom::ReadMultimedia(int index)
{
    TGedcomMultimedia link;
    link.Form = SharedSubValue(index, u"FORM");
    link.Title = SharedSubValue(index, u"TITL");
    // The FILE value is resolved first, so File holds what FindMediaFile returns and not
    // necessarily the text of the line.
    link.File = FindMediaFile(SubValue(index, u"FILE"));
    link.Note = ReadNote(index + 1, 1, 2);
    return link;
}

// Expects index on a level-1 PICTURES line and reads on to the next line of level 1 or less. CONC
// lines extend the list; of several PRIMARY lines the last one counts.
void TGedcom::ReadPictures(int index, TGedcomOsoba &person)
{
    person.PicturesText = Value(index);
    const int count = SplitCount();
    for (int j = index + 1; j < count; ++j) {
        int level = 0;
        if (!LevelNumber(j, level))
            continue;
        if (level <= 1)
            break;
        if (TagOf(j) == u"CONC")
            Continue(person.PicturesText, ValueOfLine(j), false, j);
        else if (TagOf(j) == u"PRIMARY")
            person.PrimaryPicture = Value(j);
    }
}

void TGedcom::ParseIndividuals()
{
    // each person is made in its place in Persons, never moved there afterwards
    TGedcomOsoba *current = nullptr;
    // Citation label of the event being read. It outlives the single rule call so that a SOUR line
    // on level 2 knows which event it belongs to.
    QString label;
    // Type of the latest NAME line, empty for the main name. It stays in force until the next NAME
    // line and decides where the GIVN, SURN and similar lines go.
    QString nameType;
    QString firstName; // the value of the record's first NAME line, whatever its type
    // A flag of its own, because an empty first NAME value must still count as the first.
    bool named = false;
    WalkRecords(
        *this, 1, u"INDI",
        [&](int i) {
            if (sink_) {
                // With a sink one person object is reset and reused for every record, and Persons
                // is not filled.
                sinkPerson_ = TGedcomOsoba();
                current = &sinkPerson_;
            } else {
                current = &Persons.emplace_back();
            }
            TGedcomOsoba &person = *current;
            person.Xref = TagOf(i).toString();
            person.FirstLine = person.LastLine = i + 1;
            label.clear();
            nameType.clear();
            firstName.clear();
            named = false;
        },
        [&](int i) {
            TGedcomOsoba &person = *current;
            const QStringView tag = TagOf(i);
            const quint64 key = PackedTag(tag);
            const QStringView level = LevelOf(i);
            const bool level1 = IsLevel(level, '1');
            const bool level2 = IsLevel(level, '2');
            // Cleared before the branches below, so a source under an occupation, say, does not
            // inherit the label of the birth before it.
            if (level1)
                label.clear();
            if (level1 && key == "NAME"_tag) {
                if (!named) {
                    firstName = Value(i);
                    named = true;
                }
                // TYPE stands below NAME but decides where the NAME value goes, so it is fetched
                // ahead. BIRTH in any case of letters counts as no type, that is, as the main
                // name.
                nameType = SubValue(i, u"TYPE").trimmed();
                if (nameType.toUpper() == u"BIRTH")
                    nameType.clear();
                // A NAME of any other type sets no field here; if it is the first one,
                // NameFromFirstLine may still use it.
                if (nameType.isEmpty())
                    person.Name = SharedValue(i);
                else if (nameType == u"MAIDEN" || nameType == u"3")
                    person.MaidenName = RemoveSlashes(Value(i));
            } else if (level2 && key == "GIVN"_tag && nameType.isEmpty()) {
                person.GivenNames = SharedValue(i);
            } else if (level2 && key == "NPFX"_tag && nameType.isEmpty()) {
                person.NamePrefix = SharedValue(i);
            } else if (level2 && key == "NSFX"_tag && nameType.isEmpty()) {
                person.NameSuffix = SharedValue(i);
            } else if (level2 && key == "MIDDLE"_tag && nameType.isEmpty()) {
                // Added to what GIVN gave: "Anna" and "Maria" become "Anna Maria". A GIVN line
                // coming later replaces both.
                person.GivenNames += QLatin1Char(' ') + Value(i);
            } else if (level2 && key == "SURN"_tag) {
                if (nameType == u"MAIDEN" || nameType == u"3")
                    person.MaidenName = SharedValue(i);
                else if (nameType.isEmpty())
                    person.Surname = SharedValue(i);
            } else if (level2 && (key == "_MARNM"_tag || key == "_MAR"_tag) && nameType.isEmpty()) {
                person.MarriedName = SharedValue(i);
            } else if (level1 && key == "SEX"_tag) {
                person.Sex = SharedValue(i);
            } else if (level1 && key == "BIRT"_tag) {
                // Entries 4 to 8 of CitationLabels belong to persons and 0 to 3 to families, so
                // changing their order mislabels citations in both passes.
                label = CitationLabels.at(4);
                person.BirthDate = SubDate(i, u"DATE");
                person.BirthPlace = SharedSubValue(i, u"PLAC");
                person.BirthNote = ReadNote(i + 1, 1, 2);
            }
            // Kept outside the else-if chains, so an event tag with fields of its own, such as
            // BIRT, can also be listed in Events.
            if (level1 && IsEventTag(tag))
                person.Events.push_back(ReadEvent(i));
            if (level1 && (key == "BAPM"_tag || key == "CHR"_tag)) {
                // BAPM and CHR share these fields, and the later line in the record overwrites the
                // earlier one.
                label = CitationLabels.at(5);
                person.BaptismDate = SubDate(i, u"DATE");
                person.BaptismPlace = SharedSubValue(i, u"PLAC");
                person.Godparents = SharedSubValue(i, u"_GODP");
                person.BaptismNote = ReadNote(i + 1, 1, 2);
            } else if (level1 && key == "DEAT"_tag) {
                label = CitationLabels.at(6);
                // The DEAT line alone marks the person as deceased, with or without a date below
                // it.
                person.Deceased = true;
                person.DeathDate = SubDate(i, u"DATE");
                person.DeathPlace = SharedSubValue(i, u"PLAC");
                person.DeathCause = SharedSubValue(i, u"CAUS");
                person.DeathNote = ReadNote(i + 1, 1, 2);
            } else if (level1 && key == "BURI"_tag) {
                label = CitationLabels.at(7);
                person.BurialDate = SubDate(i, u"DATE");
                person.BurialPlace = SharedSubValue(i, u"PLAC");
                person.BurialNote = ReadNote(i + 1, 1, 2);
            } else if (level1 && key == "OCCU"_tag) {
                person.Occupation = SharedValue(i);
            } else if (level1 && key == "NATI"_tag) {
                person.Nationality = SharedValue(i);
            } else if (level1 && key == "RELI"_tag) {
                person.Religion = SharedValue(i);
            } else if (level1 && key == "RESI"_tag) {
                TGedcomAdres &address = person.Residence;
                address.City = SharedSubValue(i, u"CITY");
                address.AddressLine = SharedSubValue(i, u"ADDR");
                const QString adr1 = SharedSubValue(i, u"ADR1");
                // ADR1 takes precedence over the ADDR value when it is not empty.
                if (!adr1.isEmpty())
                    address.AddressLine = adr1;
                address.State = SharedSubValue(i, u"STAE");
                address.PostalCode = SharedSubValue(i, u"POST");
                address.Country = SharedSubValue(i, u"CTRY");
                // PLAC stands in for the city only when CITY gave nothing.
                if (address.City.isEmpty())
                    address.City = SharedSubValue(i, u"PLAC");
            } else if (level1 && key == "ADOPT"_tag) {
                label = CitationLabels.at(8);
                person.AdoptionFamily = SharedSubValue(i, u"FAMC");
            } else if (level1 && key == "NOTE"_tag) {
                person.Note = ReadNote(i, 1, 1);
            } else if (level1 && key == "OBJE"_tag) {
                person.Multimedia.push_back(ReadMultimedia(i));
            } else if (level1 && key == "PICTURES"_tag) {
                ReadPictures(i, person);
            } else if ((level1 || level2) && key == "SOUR"_tag) {
                // A level-1 source arrives with an empty label, a level-2 source with that of its
                // event. Deeper SOUR lines are ignored.
                person.Citations.push_back(ReadCitation(i, label));
            }
        },
        [&](int last, bool damaged) {
            TGedcomOsoba &person = *current;
            person.LastLine = last;
            // The name can be split only at the end of the record, since GIVN and SURN lines
            // follow the NAME line. NameFromFirstLine then fills in only what this leaves empty.
            person.SplitName();
            person.NameFromFirstLine(firstName);
            if (damaged)
                Errors.append(QStringLiteral("Error GEDCOM! ") + person.Name + QStringLiteral(" line: ")
                              + QString::number(person.FirstLine));
            // Handed over last, so the sink receives the person with the name already split.
            if (sink_)
                sink_->Person(person);
        });
}

void TGedcom::ParseFamilies()
{
    TGedcomFam *current = nullptr;
    QString label;
    WalkRecords(
        *this, 2, u"FAM",
        [&](int i) {
            if (sink_) {
                // As with persons, a sink gets each family from one reused object and Families
                // stays unfilled.
                sinkFamily_ = TGedcomFam();
                current = &sinkFamily_;
            } else {
                current = &Families.emplace_back();
            }
            TGedcomFam &family = *current;
            family.Xref = TagOf(i).toString();
            family.FirstLine = family.LastLine = i + 1;
            label.clear();
        },
        [&](int i) {
            TGedcomFam &family = *current;
            const QStringView tag = TagOf(i);
            const quint64 key = PackedTag(tag);
            const QStringView level = LevelOf(i);
            const bool level1 = IsLevel(level, '1');
            if (level1 && key == "HUSB"_tag)
                family.Husband = Value(i);
            else if (level1 && key == "WIFE"_tag)
                family.Wife = Value(i);
            else if (level1 && key == "CHIL"_tag)
                family.Children.push_back(Value(i));
            if (level1)
                label.clear();
            if (level1 && key == "MARR"_tag) {
                // The MARR line itself makes the couple married, even with no date or place below
                // it.
                family.Married = 1;
                label = CitationLabels.at(0);
                family.MarriageDate = SubDate(i, u"DATE");
                family.MarriagePlace = SharedSubValue(i, u"PLAC");
                family.MarriageNote = ReadNote(i + 1, 1, 2);
            } else if (level1 && key == "ENGA"_tag) {
                label = CitationLabels.at(1);
                family.Engaged = 1;
                family.EngagementDate = SubDate(i, u"DATE");
                family.EngagementPlace = SharedSubValue(i, u"PLAC");
                family.EngagementNote = ReadNote(i + 1, 1, 2);
            } else if (level1 && (key == "ANUL"_tag || key == "DIV"_tag)) {
                // an annulment and a divorce share the end fields: the later line wins
                const bool annulment = key == "ANUL"_tag;
                // The label follows the line's own tag, so after ANUL and then DIV EndType is 2,
                // while the citations of each keep their own label.
                label = CitationLabels.at(annulment ? 2 : 3);
                family.EndType = annulment ? 1 : 2;
                family.EndDate = SubDate(i, u"DATE");
                family.EndPlace = SharedSubValue(i, u"PLAC");
                family.EndNote = ReadNote(i + 1, 1, 2);
            }
            // A marriage or divorce can thus stand both in its own fields and in Events.
            if (level1 && IsEventTag(tag))
                family.Events.push_back(ReadEvent(i));
            if (level1 && key == "NOTE"_tag)
                family.Note = ReadNote(i, 1, 1);
            else if (level1 && key == "OBJE"_tag)
                family.Multimedia.push_back(ReadMultimedia(i));
            else if ((level1 || IsLevel(level, '2')) && key == "SOUR"_tag)
                family.Citations.push_back(ReadCitation(i, label));
        },
        [&](int last, bool damaged) {
            TGedcomFam &family = *current;
            family.LastLine = last;
            if (damaged)
                Errors.append(QStringLiteral("Error GEDCOM!  line: ") + QString::number(family.FirstLine));
            if (sink_)
                sink_->Family(family);
        });
}

void TGedcom::ParseSources()
{
    // One object collects each record in turn; there is no sink here, so sources always go into
    // Sources.
    TGedcomSource source;
    bool inText = false;
    WalkRecords(
        *this, 4, u"SOUR",
        [&](int i) { source.Xref = TagOf(i).toString(); },
        [&](int i) {
            const QStringView tag = TagOf(i);
            const QStringView level = LevelOf(i);
            const bool level1 = IsLevel(level, '1');
            const bool level2 = IsLevel(level, '2');
            // Any line not on level 2 ends the text, so a CONC below a later TITL is not added to
            // it. This must come before the branches: after them it would switch off the flag that
            // the TEXT line has just set.
            if (!level2 && inText)
                inText = false;
            if (level1 && tag == u"TITL") {
                source.Title = Value(i);
            } else if (level1 && tag == u"AUTH") {
                source.Author = Value(i);
            } else if (level1 && tag == u"PUBL") {
                source.Publication = Value(i);
            } else if (level1 && tag == u"ABBR") {
                source.Abbreviation = Value(i);
            } else if (level1 && tag == u"REPO") {
                // Both values are fetched ahead from the lines below REPO, because the rule has no
                // branch for CALN or MEDI.
                source.CallNumber = SubValue(i, u"CALN");
                source.Medium = SubValue(i, u"MEDI");
            } else if (level1 && tag == u"TEXT") {
                source.Text = Value(i);
                inText = true;
            } else if (level2 && inText && tag == u"CONC") {
                Continue(source.Text, ValueOfLine(i), false, i);
            } else if (level2 && inText && tag == u"CONT") {
                Continue(source.Text, ValueOfLine(i), true, i);
            }
        },
        [&](int, bool) {
            // A damaged source is stored like any other, without an entry in Errors.
            Sources.push_back(std::move(source));
            // The move leaves the old object in an unspecified state, so a fresh one is needed
            // before the next record, or fields absent there could show old values.
            source = TGedcomSource();
            inText = false;
        });
}

void TGedcom::ParsePictures(bool reportProgress)
{
    TGedcomPicture picture;
    WalkRecords(
        *this, 3, u"Picture",
        [&](int i) { picture.Xref = TagOf(i).toString(); },
        [&](int i) {
            // Deeper lines are ignored, so a value continued by CONC or CONT keeps only its first
            // line.
            if (!IsLevel(LevelOf(i), '1'))
                return;
            const QStringView tag = TagOf(i);
            if (tag == u"PATH")
                picture.Path = Value(i);
            else if (tag == u"NAME")
                picture.Name = Value(i);
            else if (tag == u"DESCRIPTION")
                picture.Description = Value(i);
        },
        [&](int, bool) {
            Pictures.push_back(std::move(picture));
            // Same reset after the move as for sources: a picture without a DESCRIPTION must not
            // carry over another one's.
            picture = TGedcomPicture();
        },
        reportProgress);
}
