#pragma once
#include <optional>

#include <QList>
#include <QPair>
#include <QString>

// The few values the program keeps in the registry, in the user's native settings store
// (~/.config/VENDRIK/Zbiorex.conf). A key is one level below the store ("sort_" + module code);
// '/', '\' and '%' in key and value names are escaped, so no name can open a sub-key.
// Errors are never raised: reads give their default, writes report false.
namespace Registry {
// The stored integer; nothing when the value is missing or holds anything but a whole number.
std::optional<int> readInteger(const QString &key, const QString &name);
int readInteger(const QString &key, const QString &name, int defaultValue);
QString readString(const QString &key, const QString &name, const QString &defaultValue = QString());
bool valueExists(const QString &key, const QString &name);

bool writeInteger(const QString &key, const QString &name, int value);
// Several values of one key, in the given order, put on disk together.
bool writeIntegers(const QString &key, const QList<QPair<QString, int>> &values);
bool writeString(const QString &key, const QString &name, const QString &value);
bool deleteValue(const QString &key, const QString &name);

// The group a key is stored under (the key with '%', '/' and '\' escaped as %25, %2F, %5C).
QString escapedName(const QString &name);
} // namespace Registry
