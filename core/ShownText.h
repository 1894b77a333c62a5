#pragma once
// What a window shows of a value: never more than it can lay out. A catalogue may hold a value of
// megabytes (a hand-edited or foreign file); laying out or measuring all of it keeps the window
// busy for minutes, so every place that shows a value shows its beginning, marked as cut. The
// stored value stays whole.

#include <QString>

// One line: list cells, tiles, tree nodes, captions, window titles, tooltips. More than the
// widest screen shows.
inline constexpr qsizetype kShownLineLimit = 1000;
// A page or a box of many lines: the details panel, the viewer's description.
inline constexpr qsizetype kShownTextLimit = 20000;
// A heading above what it heads (the details panel's title): a few lines of a window, so that
// what it heads stays in sight.
inline constexpr qsizetype kShownHeadingLimit = 200;

// The mark at the end of a cut text.
inline constexpr char16_t kShownTextCutMark = u'\u2026';

// The most of a value that a page-sized box of text shows: as many lines as its height holds and
// one more, cut by its bottom, each as many characters as its width holds of the narrowest one
// (lengths in any one unit). Cut there, a value fills the box as it would whole; only a line of a
// single word wider than the box may end sooner.
qsizetype ShownPageLimit(double width, double height, double lineHeight, double narrowestAdvance);

// The value itself when it has at most `limit` characters; otherwise its first characters (never
// half of a surrogate pair) followed by the cut mark, `limit` characters in all.
QString ShownText(const QString &value, qsizetype limit = kShownLineLimit);

// "10 485 760 znaków": a count of characters, its digits grouped, the noun in its Polish form.
QString CharacterCountText(qsizetype count);
