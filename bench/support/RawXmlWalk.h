#pragma once
// The floor any reader of our XML formats stands on, measured beside the real readers: read the
// file, parse it with pugixml and make a QString of every attribute of every record.

#include <QByteArray>
#include <QString>

#include <initializer_list>

QByteArray ReadBenchFile(const QString &path);

// The records are the children of the named sections under the document's root element;
// returns the number of characters made.
size_t RawXmlWalk(const QString &path, const char *root, std::initializer_list<const char *> sections);
