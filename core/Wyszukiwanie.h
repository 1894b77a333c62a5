#pragma once
// Wildcard matching and the comparator of numeric value lists.

#include <QString>
#include <QStringList>

#include <QStringView>

#include <vector>

// "*" matches any run of characters, "?" exactly one; every other character, "/", "[" and "]"
// included, stands for itself. Letters match in any case, one character at a time.
bool MatchesMask(const QString &text, const QString &pattern);

// The same match with the pattern taken apart once, for a pass over many texts.
class TWildcardMask {
public:
    explicit TWildcardMask(const QString &pattern);
    bool Matches(QStringView text) const;

private:
    // A run of the pattern between stars.
    struct Segment {
        QString Text;
        std::vector<char32_t> Folded; // U'?' stands for any one character
        bool HasQuestionMark = false;
        // The code units a text may hold where the run starts; none when that is not a short list.
        char16_t FirstUnits[4] = {0, 0, 0, 0};
        int FirstUnitCount = 0;
    };
    qsizetype MatchAt(QStringView text, qsizetype start, const Segment &segment) const;
    qsizetype Find(QStringView text, qsizetype from, const Segment &segment) const;

    std::vector<Segment> Segments;
    bool Empty = false;         // matches only an empty text
    bool AnchoredStart = false; // no star in front
    bool AnchoredEnd = false;   // no star at the end
};

// -1, 0 or 1 by the numbers the two entries read as (blanks dropped; unreadable counts as 0).
int CompareNumberTexts(const QStringList &list, int i, int j);
