/*
 * Reads and writes single values through a QSettings object that is opened afresh for each call,
 * so nothing is shared between calls but the store itself. Key and name are escaped and joined
 * into one path. Reads go through the text of the value, and writes end in written(), which turns
 * the outcome into a bool.
 */
#include "platform/Registry.h"

#include <memory>

#include <QSettings>

namespace {
std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VENDRIK"),
                                       QStringLiteral("Zbiorex"));
}

// Both parts are escaped before they are joined, so the slash between them is the only one: key
// "a/b" and name "c" give "a%2Fb/c".
QString path(const QString &key, const QString &name)
{
    return Registry::escapedName(key) + u'/' + Registry::escapedName(name);
}

std::optional<QString> readText(const QString &key, const QString &name)
{
    const auto store = openStore();
    const QVariant value = store->value(path(key, name));
    // Nothing is returned only for a missing value; a stored empty text is still a value.
    if (!value.isValid())
        return std::nullopt;
    // The INI reader splits a hand-written value at commas.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

bool written(QSettings &store)
{
    // setValue() and remove() change only memory at first, so the status tells about the disk only
    // after sync().
    store.sync();
    return store.status() == QSettings::NoError;
}
} // namespace

namespace Registry {
QString escapedName(const QString &name)
{
    QString escaped;
    escaped.reserve(name.size());
    for (QChar c : name) {
        // The percent sign is escaped too, or the names "a/b" and "a%2Fb" would share one entry;
        // the second becomes "a%252Fb".
        if (c == u'%')
            escaped += QStringLiteral("%25");
        else if (c == u'/')
            escaped += QStringLiteral("%2F");
        else if (c == u'\\')
            escaped += QStringLiteral("%5C");
        else
            escaped += c;
    }
    return escaped;
}

std::optional<int> readInteger(const QString &key, const QString &name)
{
    const std::optional<QString> text = readText(key, name);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    // toInt() fails on "12x" and on numbers beyond an int, but it accepts blanks around the
    // digits; the comparison turns " 5" away as well.
    if (!ok || *text != text->trimmed())
        return std::nullopt;
    return value;
}

int readInteger(const QString &key, const QString &name, int defaultValue)
{
    return readInteger(key, name).value_or(defaultValue);
}

QString readString(const QString &key, const QString &name, const QString &defaultValue)
{
    return readText(key, name).value_or(defaultValue);
}

bool valueExists(const QString &key, const QString &name)
{
    return openStore()->contains(path(key, name));
}

bool writeInteger(const QString &key, const QString &name, int value)
{
    const auto store = openStore();
    store->setValue(path(key, name), value);
    return written(*store);
}

bool writeIntegers(const QString &key, const QList<QPair<QString, int>> &values)
{
    // One store serves the whole list, so there is a single sync; a name given twice keeps its
    // last value.
    const auto store = openStore();
    for (const auto &value : values)
        store->setValue(path(key, value.first), value.second);
    return written(*store);
}

bool writeString(const QString &key, const QString &name, const QString &value)
{
    const auto store = openStore();
    store->setValue(path(key, name), value);
    return written(*store);
}

bool deleteValue(const QString &key, const QString &name)
{
    const auto store = openStore();
    // Removing a value that is not there is no error.
    store->remove(path(key, name));
    return written(*store);
}
} // namespace Registry
