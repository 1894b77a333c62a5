#pragma once
// The GEDCOM reader: a GEDCOM file's bytes cleaned into text lines, each line split once into
// level, tag and value, and four passes over those lines that fill plain records of persons,
// families, sources and pictures. Only the tags listed in the passes are read; the rest is passed
// over. Qt Core only: no widgets, no message boxes (damaged records are collected in Errors).

#include "genealogy/TextTable.h"
#include "genealogy/Unitdata.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// A tag of one to eight characters below 0x80 as one number, 0 for any other tag: a line's tag
// is compared with the many tags a pass knows as a number.
constexpr quint64 PackedTag(QStringView tag)
{
    if (tag.isEmpty() || tag.size() > 8)
        return 0;
    quint64 key = 0;
    for (QChar c : tag) {
        if (c.unicode() == 0 || c.unicode() >= 0x80)
            return 0;
        key = key << 8 | c.unicode();
    }
    return key;
}

consteval quint64 operator""_tag(const char *tag, size_t size)
{
    quint64 key = 0;
    for (size_t i = 0; i < size; ++i)
        key = key << 8 | quint64(static_cast<unsigned char>(tag[i]));
    return size > 0 && size <= 8 ? key : throw "a tag of one to eight characters";
}

// How the bytes of a file were read: the character set, and how many bytes it had no character
// for (each became U+FFFD).
struct GedcomDecoding {
    QString Charset; // "UTF-8", "UTF-16", "ANSEL", "Windows-1250", "Windows-1252", "CP852", "CP850" or the declared name
    qsizetype UnreadBytes = 0;
    // The header declares UTF-8, but the file is not written in it: it was read as one that
    // declares nothing.
    bool NotTheDeclaredUtf8 = false;
    // A file that declares "ANSI" or "IBMPC" (Declared as written), or nothing or ASCII
    // (Declared ""/"ASCII"), read in the code page of two that its letters chose, or that the
    // header's "1 LANG" named (Language) when the letters did not overrule it (OverruledLanguage).
    bool CodePageChosen = false;
    TextCodec::CodePageChoice Page;
    TextCodec::CodePage PolishPage = TextCodec::CodePage::Windows1250;
    TextCodec::CodePage RivalPage = TextCodec::CodePage::Windows1252;
    QString Declared;
    QString Language;
    QString OverruledLanguage;
    // The lines of a file that is UTF-8 but for them, read in the ANSI code page.
    TextCodec::LineDecoding Lines;
};

// One row of the event-tag table.
struct TGedcomEventTag {
    QString Tag;
    QString Name;
};

struct TGedcomEventTags {
    std::vector<TGedcomEventTag> Items;
};

struct TGedcomAdres {
    QString AddressLine;
    QString City;
    QString State;
    QString PostalCode;
    QString Country;
};

// One source citation.
struct TGedcomOdwolanie {
    QString SourceXref;
    int Quality = 0;
    QString Page;
    QString Event;
    QString Date;
    QString Text;
};

// One multimedia link (OBJE).
struct TGedcomMultimedia {
    QString Form;
    QString File;
    QString Title;
    QString Note;
};

// One generic event of the event-tag table.
struct TGedcomEvent {
    QString Tag;
    QString Type;
    QString Name;
    QString Date; // as written
    QString Place;
    QString Note;
};

struct TGedcomOsoba {
    int Id = -1; // the converted person's id, written by the conversion
    QString Name;
    QString MaidenName;
    QString Xref;
    QString GivenNames;
    QString Surname;
    QString NamePrefix;
    QString NameSuffix;
    QString Nationality;
    QString Religion;
    QString MarriedName;
    QString Sex;
    QString BirthDate;
    QString BirthPlace;
    QString BirthNote;
    QString BaptismDate;
    QString BaptismPlace;
    QString Godparents;
    QString BaptismNote;
    bool Deceased = false;
    QString DeathDate;
    QString DeathPlace;
    QString DeathCause;
    QString DeathNote;
    QString Occupation;
    QString BurialDate;
    QString BurialPlace;
    QString BurialNote;
    QString PicturesText;
    QString PrimaryPicture;
    QString AdoptionFamily;
    QString Note;
    TGedcomAdres Residence;
    std::vector<TGedcomOdwolanie> Citations;
    std::vector<TGedcomMultimedia> Multimedia;
    std::vector<TGedcomEvent> Events;
    int FirstLine = -1;
    int LastLine = -1;

    // Given names, surname and maiden name from Name where the name lines left them empty; the
    // AgelongTree form ("Anna /Kowalska (Nowak)/") when gGedcom read a file of that program.
    // A second call changes nothing.
    void SplitName();
    void SplitName(bool fromAgelongTree);
    // A person the name lines left without given names and surname (a NAME of a type not read,
    // names without slashes) takes them from the record's first NAME: the surname between the
    // slashes, else its last word.
    void NameFromFirstLine(const QString &firstName);
    // The same on the name and the three parts alone.
    static void SplitName(const QString &name, QString &givenNames, QString &surname, QString &maidenName,
                          bool fromAgelongTree);
};

struct TGedcomFam {
    QString Xref;
    QString Husband;
    QString Wife;
    int Married = 0;
    QString MarriageDate;
    QString MarriagePlace;
    QString MarriageNote;
    int Engaged = 0;
    QString EngagementDate;
    QString EngagementPlace;
    QString EngagementNote;
    int EndType = 0; // 0 none, 1 annulment, 2 divorce
    QString EndDate;
    QString EndPlace;
    QString EndNote;
    QString Note;
    int FirstLine = -1;
    int LastLine = -1;
    std::vector<QString> Children;
    std::vector<TGedcomOdwolanie> Citations;
    std::vector<TGedcomMultimedia> Multimedia;
    std::vector<TGedcomEvent> Events;
};

// The lines of a GEDCOM file: the cleaned text held once and each line a stretch of it, so that a
// file of millions of lines costs no string per line. Copies share the text and the stretches.
class TGedcomLines {
public:
    TGedcomLines() = default;
    // Cuts text at CR LF, CR and LF into trimmed non-empty lines; TAB read as a blank, other
    // control characters as "?", DEL dropped.
    explicit TGedcomLines(QString text);
    // The lines of a file of well-formed UTF-8 (a byte-order mark skipped), decoded and cut in one
    // pass; false, lines untouched, for any other bytes.
    static bool FromUtf8(const QByteArray &bytes, TGedcomLines &lines);

    // A line split once at its first blanks: the level is [0, levelLength), the tag [tagStart,
    // tagStart + tagLength), the value from valueStart to the end, offsets into the line; all 0
    // for a line without a blank.
    struct Split {
        int levelLength = 0;
        int tagStart = 0;
        int tagLength = 0;
        int valueStart = 0;
        int levelNumber = 0;
        bool levelIsNumber = false;
        bool levelIsPlain = false; // written as QString::number writes it: no "+", no leading zero
    };

    qsizetype size() const { return data_ ? qsizetype(data_->spans.size()) : 0; }
    bool isEmpty() const { return size() == 0; }
    QStringView at(qsizetype index) const
    {
        const Span &span = SpanAt(index);
        return QStringView(text_.constData() + span.start, IsLong(span) ? LongOf(span).length : span.length);
    }
    QStringView operator[](qsizetype index) const { return at(index); }
    Split SplitOf(qsizetype index) const;
    // The parts of a line as its split gives them; the value of a line without a blank is null.
    QStringView LevelAt(qsizetype index) const
    {
        const Span &span = SpanAt(index);
        if (IsLong(span)) [[unlikely]]
            return at(index).first(LongOf(span).split.levelLength);
        return QStringView(text_.constData() + span.start, span.levelLength);
    }
    QStringView TagAt(qsizetype index) const
    {
        const Span &span = SpanAt(index);
        if (IsLong(span)) [[unlikely]]
            return at(index).sliced(LongOf(span).split.tagStart, LongOf(span).split.tagLength);
        return QStringView(text_.constData() + span.start + span.tagStart, span.tagLength);
    }
    QStringView ValueAt(qsizetype index) const
    {
        const Span &span = SpanAt(index);
        if (IsLong(span)) [[unlikely]] {
            const Split &split = LongOf(span).split;
            return split.levelLength == 0 ? QStringView() : at(index).sliced(split.valueStart);
        }
        if (span.levelLength == 0)
            return QStringView();
        return QStringView(text_.constData() + span.start + span.valueStart, span.length - span.valueStart);
    }
    // The level as a whole number; false when it is none (empty included).
    bool LevelNumberAt(qsizetype index, int &level) const
    {
        const Span &span = SpanAt(index);
        if (span.level != kNoPlainLevel) {
            level = span.level;
            return true;
        }
        const Split split = SplitOf(index);
        level = split.levelNumber;
        return split.levelIsNumber;
    }
    // The level is written exactly as the number in decimal ("2", not "02" or "+2").
    bool LevelIsExactlyAt(qsizetype index, int number) const
    {
        const Span &span = SpanAt(index);
        if (span.level != kNoPlainLevel)
            return span.level == number;
        const Split split = SplitOf(index);
        return split.levelIsPlain && split.levelNumber == number;
    }
    // Every line as a string of its own.
    QStringList toStringList() const;
    // The longest line the reader takes, in characters: far above what any program writes (the
    // standard's own limit is 255), far below what would exhaust the memory.
    static constexpr qsizetype kMaxLineLength = 32'000'000;
    // The index of the first line longer than kMaxLineLength; -1 when there is none.
    qsizetype FirstOverlongLine() const { return data_ ? data_->firstOverlong : -1; }

    class const_iterator {
    public:
        const_iterator(const TGedcomLines *lines, qsizetype index) : lines_(lines), index_(index) {}
        QStringView operator*() const { return lines_->at(index_); }
        const_iterator &operator++()
        {
            ++index_;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return index_ != other.index_; }

    private:
        const TGedcomLines *lines_;
        qsizetype index_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    // A line of fewer than kLongLine characters whose level is at most 255 characters: its start
    // and length, the offsets of its split and the number of its level when that is written
    // plainly and below kNoPlainLevel. Any other line has the length kLongLine and its length and
    // split in longLines, at the index held in tagStart and tagLength. Millions of lines are
    // held: a line takes 16 bytes. The text of a file the reader takes is far below 4 G
    // characters.
    static constexpr quint16 kLongLine = 0xFFFF;
    static constexpr quint16 kNoPlainLevel = 0xFFFF;
    struct Span {
        quint32 start;
        quint16 length;
        quint16 tagStart;
        quint16 tagLength;
        quint16 valueStart;
        quint16 level;
        quint8 levelLength;
    };
    static_assert(sizeof(Span) == 16);
    struct LongLine {
        qsizetype length;
        Split split;
    };
    struct Storage {
        std::vector<Span> spans;
        std::vector<LongLine> longLines;
        qsizetype firstOverlong = -1;
    };
    static bool IsLong(const Span &span) { return span.length == kLongLine; }
    const Span &SpanAt(qsizetype index) const { return data_->spans[size_t(index)]; }
    const LongLine &LongOf(const Span &span) const
    {
        return data_->longLines[size_t(span.tagStart) << 16 | span.tagLength];
    }

    class Cutter;
    QString text_;
    std::shared_ptr<const Storage> data_;
};

struct TGedcomSource {
    QString Xref;
    QString Title;
    QString Publication;
    QString Author;
    QString Abbreviation;
    QString CallNumber;
    QString Medium;
    QString Text;
};

// A level-0 record of the type "Picture".
struct TGedcomPicture {
    QString Xref;
    QString Path;
    QString Name;
    QString Description;
};

class TGedcom {
public:
    TGedcom();
    ~TGedcom();
    TGedcom(const TGedcom &) = delete;
    TGedcom &operator=(const TGedcom &) = delete;

    TGedcomEventTags EventTags;
    QString FileName;
    // Stage (1 persons, 2 families, 4 sources, 3 pictures, in that order), position and line count.
    std::function<void(int, int, int)> OnProgress;
    QStringList CitationLabels;
    int LineCount = 0;
    int Stage = 0;
    int Position = 0;
    std::vector<TGedcomOsoba> Persons;
    std::vector<TGedcomFam> Families;
    std::vector<TGedcomSource> Sources;
    std::vector<TGedcomPicture> Pictures;
    TGedcomLines Lines;
    bool FromAgelongTree = false;
    // One line per damaged person or family record, in file order: "Error GEDCOM! " and the
    // person's name as read so far, " line: " and the record's first body line.
    QStringList Errors;
    // How the last file's bytes were read.
    GedcomDecoding Decoding;
    // Why the last file was refused, in Polish: larger than kMaxFileSize, a line longer than
    // TGedcomLines::kMaxLineLength, a value longer than kMaxFieldLength; "" when it was not.
    QString LoadError;

    // The largest file read, in bytes (a file of a million persons is about 300 MB).
    static constexpr qint64 kMaxFileSize = 1'000'000'000;
    // The longest value put together from continuation lines, in characters.
    static constexpr qsizetype kMaxFieldLength = TGedcomLines::kMaxLineLength;

    // Reads the file and replaces Lines; false (Lines emptied, LoadError set when the file was
    // refused) when it cannot be read.
    bool LoadFromFile(const QString &path);
    // The same from bytes already in memory.
    bool LoadFromBytes(const QByteArray &bytes);
    // What the user is told of the reading of the characters: "" when every byte was read.
    QString DecodingMessage() const;
    // What the last Parse did with dates in other forms than GEDCOM's: how many it read without a
    // day the file does not give, how many it could not read; "" when every date was GEDCOM's.
    QString DatesMessage() const;

    // Takes each person and each family as its record ends, persons first, in file order.
    class RecordSink {
    public:
        virtual ~RecordSink() = default;
        virtual void Person(const TGedcomOsoba &person) = 0;
        virtual void Family(const TGedcomFam &family) = 0;
    };
    // The four passes over Lines; the records are appended to the vectors. With a sink, persons
    // and families go to it instead and are not kept (the pictures, which a person's picture
    // list names, are then read first). A value longer than kMaxFieldLength empties the four
    // vectors and sets LoadError.
    void Parse(RecordSink *sink = nullptr);
    // Empties the four vectors and Errors.
    void Clear();
    // Lets go of the lines of the last load (Lines and the split lines emptied) once its records
    // are made; the records, Errors, LineCount and what the header said stay.
    void ReleaseLines();

    void SplitLine(const QString &line, QString &level, QString &tag, QString &value);
    // The value of the first line with the tag below start (any depth, citations excepted)
    // before a line of level bound or less; "" when none.
    QString FindSubTag(int start, QStringView wanted, int bound);
    // The NOTE of noteLevel from start on with its CONT and CONC lines; "" when none comes first.
    QString ReadNote(int start, int bound, int noteLevel);
    static QString ValueOf(const QString &value) { return value; }
    void ReportProgress(int stage, int position);

    void FillEventTags();
    void AddEventTag(const QString &tag, const QString &name);
    bool IsEventTag(QStringView tag) const;
    QString EventName(QStringView tag) const;
    // A FILE value as a path that exists here when one can be found: "\" read as "/", a relative
    // path in the GEDCOM file's folder, names matched ignoring case, a Windows drive or share path
    // by its last parts in that folder, a "file://" address as the path it names; else the value
    // as written.
    QString FindMediaFile(const QString &path) const;
    // The first stored picture of that cross-reference id; null for none.
    const TGedcomPicture *FindPicture(const QString &xref) const;

    void ParseIndividuals();
    void ParseFamilies();
    void ParseSources();
    void ParsePictures() { ParsePictures(true); }
    void ParsePictures(bool reportProgress);

    // True when a line "0 HEAD" was read.
    bool HasHeader() const { return hasHeader_; }
    // The level-0 INDI lines of the last load: the persons Parse will give.
    int PersonRecordCount() const { return personRecords_; }
    int FamilyRecordCount() const { return familyRecords_; }

    // The parts of line index as SplitLine gives them, from the split made once per load.
    QStringView LevelOf(int index) const { return lines_.LevelAt(index); }
    QStringView TagOf(int index) const { return lines_.TagAt(index); }
    QStringView ValueOfLine(int index) const { return lines_.ValueAt(index); }
    // The level as a whole number; false when it is none (empty included).
    bool LevelNumber(int index, int &level) const { return lines_.LevelNumberAt(index, level); }
    // The number of lines split by the last load.
    int SplitCount() const { return int(lines_.size()); }

private:
    void SetLines(TGedcomLines lines);
    bool LevelIs(int index, char level) const;
    // The level text is exactly the number as written in decimal ("2", not "02" or "+2").
    bool LevelIsExactly(int index, int number) const { return lines_.LevelIsExactlyAt(index, number); }
    QString Value(int index) const { return ValueOfLine(index).toString(); }
    QString SubValue(int index, QStringView tag) { return FindSubTag(index + 1, tag, 1); }
    // The index of the line FindSubTag takes its value from; -1 for none.
    int FindSubLine(int start, QStringView wanted, int bound) const;
    // A value that many records repeat (a name, a place, a sex, a form): one string per distinct
    // text in this parse, shared by every record that holds it.
    QString Shared(QStringView text);
    QString SharedValue(int index) { return Shared(ValueOfLine(index)); }
    QString SharedSubValue(int index, QStringView tag);
    // GedcomDateToText of SubValue, each distinct date converted once in this parse.
    QString SubDate(int index, QStringView tag);
    QString DateText(QStringView value);
    // part appended to text, after CR LF with newLine (JoinWithSeparator); a text that would grow
    // beyond kMaxFieldLength is left as it is and the value of line index noted as too long.
    void Continue(QString &text, QStringView part, bool newLine, int index);
    // Refuses the load: the lines and records let go, LoadError set.
    void Refuse(const QString &error);
    TGedcomOdwolanie ReadCitation(int index, const QString &label);
    TGedcomEvent ReadEvent(int index);
    TGedcomMultimedia ReadMultimedia(int index);
    void ReadPictures(int index, TGedcomOsoba &person);

    // The folders media files were looked up in during this load, each listed once.
    struct MediaFolders;
    // the shared texts and the converted dates of this parse
    TextTable<QString> sharedTexts_;
    struct DateReading {
        QString Text;
        TGedcomDateForm Form = TGedcomDateForm::Gedcom;
    };
    TextTable<DateReading> dateTexts_;
    // the dates of this parse in other forms than GEDCOM's, and those not read, with the first of each
    struct DateForms {
        int Other = 0;
        int Unread = 0;
        QString FirstOther;
        QString FirstUnread;
    };
    DateForms dateForms_;
    std::unique_ptr<MediaFolders> mediaFolders_;
    TGedcomLines lines_; // shares its data with Lines; never changed between loads
    bool hasHeader_ = false;
    int personRecords_ = 0; // level-0 INDI, FAM and Picture lines of the last load
    int familyRecords_ = 0;
    int pictureRecords_ = 0;
    int overlongField_ = -1; // the line whose value grew beyond kMaxFieldLength, -1 for none
    RecordSink *sink_ = nullptr; // the sink of the running Parse
    TGedcomOsoba sinkPerson_;          // the record a sink is given, made anew for each
    TGedcomFam sinkFamily_;
    // the folder of FileName, for relative media paths; made once per load
    mutable QString mediaBase_;
    mutable QString mediaBaseOf_;
};

// The one reader, made by the genealogy start-up (ImportkwInitialize).
extern TGedcom *gGedcom;

// a when b is empty, b when a is empty, else a, separator and b.
QString JoinWithSeparator(const QString &a, const QString &separator, const QString &b);
// text := JoinWithSeparator(text, CR LF, line), appended in place: a note of many CONT lines is
// not copied per line.
void AppendContinuationLine(QString &text, QStringView line);

// The bytes of a GEDCOM file as text. UTF-16 by its mark, or without one by the zero bytes beside
// the first line's leading blanks and "0"; well-formed UTF-8 (byte-order mark skipped); else the
// character set of the header's CHAR: "ANSEL", "ANSI" and "IBM WINDOWS" (Windows-1250), "IBMPC"
// (code page 852) or another name the system knows. Only a file declaring UTF-8 or nothing is
// guessed at: a two-byte character cut by a line break rejoined; else, when it is UTF-8 but for
// some lines, those lines as Windows-1250; else Windows-1250.
QString DecodeGedcomBytes(const QByteArray &bytes, GedcomDecoding *decoding = nullptr);
// 1 for UTF-16 little-endian and 2 for big-endian without a byte-order mark, 0 for neither.
int Utf16WithoutMark(QByteArrayView bytes);
