#pragma once
// Wildcard matching and the comparator of numeric value lists.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <vector>

// "*" matches any run of characters, "?" exactly one; every other character, "/", "[" and "]"
// included, stands for itself. Letters match in any case, one character at a time.
bool MatchesMask(const QString &text, const QString &pattern);

// A text as the quick search keeps it: every character case-folded as the matcher folds it, in
// UTF-8 (a lone surrogate written as its own three bytes, so that each character stays one),
// except the search separator U+2333, written as the single byte 0xFF that UTF-8 never uses.
QByteArray FoldedUtf8(QStringView text);

// The same match with the pattern taken apart once, for a pass over many texts.
class TWildcardMask {
public:
    explicit TWildcardMask(const QString &pattern);
    bool Matches(QStringView text) const;
    // The same answer for a text given as FoldedUtf8 makes it.
    bool MatchesFolded(QByteArrayView folded) const;

private:
    // A run of the pattern between stars.
    struct Segment {
        QString Text;
        std::vector<char32_t> Folded; // U'?' stands for any one character
        bool HasQuestionMark = false;
        // The code units a text may hold where the run starts; none when that is not a short list.
        char16_t FirstUnits[4] = {0, 0, 0, 0};
        int FirstUnitCount = 0;
        // The run folded in UTF-8, "?" standing for any one character (a pattern has no literal
        // "?"), and its part before the first "?".
        QByteArray Utf8;
        QByteArray Utf8Head;
    };
    qsizetype MatchAt(QStringView text, qsizetype start, const Segment &segment) const;
    qsizetype Find(QStringView text, qsizetype from, const Segment &segment) const;
    static qsizetype MatchFoldedAt(QByteArrayView text, qsizetype start, const Segment &segment);
    static qsizetype FindFolded(QByteArrayView text, qsizetype from, const Segment &segment);
    template <typename Text, typename At, typename FindRun, typename Before>
    bool MatchRuns(Text text, At at, FindRun find, Before before) const;

    std::vector<Segment> Segments;
    bool Empty = false;         // matches only an empty text
    bool AnchoredStart = false; // no star in front
    bool AnchoredEnd = false;   // no star at the end
};

// -1, 0 or 1 by the numbers the two entries read as (blanks dropped; unreadable counts as 0).
int CompareNumberTexts(const QStringList &list, int i, int j);
