/*
 * Loads a whole file into one buffer, has pugixml parse it in place and decodes the attribute
 * values section by section. A file that cannot be opened becomes an empty buffer and so a count
 * of 0.
 */
#include "support/RawXmlWalk.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QFile>

QByteArray ReadBenchFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

size_t RawXmlWalk(const QString &path, const char *root, std::initializer_list<const char *> sections)
{
    QByteArray bytes = ReadBenchFile(path);
    // Declared after bytes and so destroyed before it: the in-place parse leaves the nodes
    // pointing into that buffer.
    pugi::xml_document document;
    document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    size_t characters = 0;
    const pugi::xml_node top = document.child(root);
    for (const char *section : sections) {
        for (pugi::xml_node item = top.child(section).first_child(); item; item = item.next_sibling()) {
            for (pugi::xml_attribute attr = item.first_attribute(); attr; attr = attr.next_attribute()) {
                QString text = QString::fromUtf8(attr.value());
                characters += size_t(text.size());
                // Keeps the compiler from dropping the string as unused.
                benchmark::DoNotOptimize(text);
            }
        }
    }
    return characters;
}
