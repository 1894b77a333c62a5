#pragma once
#include <QString>

// A text that comes from outside the program (a lock file's host name, a file name, a value read
// from a file) as a message may quote it: its control characters (C0, DEL, C1), line and
// paragraph separators and invisible format characters (direction marks and overrides, isolates,
// zero-width marks, a byte-order mark) would break the message's lines or turn its text around,
// so each shows as a visible mark instead: a C0 control or DEL as its picture (U+2400..U+2421, so
// a line break reads "␊"), any other as "<U+202E>". Everything else stays as it is.
QString OutsideText(const QString &text);
