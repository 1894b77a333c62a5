#pragma once
#include <QByteArray>
#include <QString>

// Text files carried over from Windows come in whatever the editor of the day wrote: UTF-16 with a
// byte-order mark, UTF-8 with or without one, or the Central European ANSI code page.
namespace TextCodec {
enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Windows1250 };

// How the bytes are encoded: a byte-order mark decides; else valid UTF-8; else Windows-1250.
Encoding detect(const QByteArray &bytes);

// The bytes as text, byte-order mark dropped. Never fails: undecodable bytes, and UTF-16
// surrogates without their other half, become U+FFFD.
QString decode(const QByteArray &bytes);
// The text in the Central European ANSI code page (no byte-order mark). A character the code page
// lacks becomes "?" and sets replaced, when given.
QByteArray encodeWindows1250(const QString &text, bool *replaced = nullptr);
} // namespace TextCodec
