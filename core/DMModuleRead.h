#pragma once
// Reading helpers shared by the catalogue and template readers of the data module.

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/XmlSupport.h"

#include <QSet>
#include <QString>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace DMRead {

// A required attribute missing, or a number that is not one: the element cannot be read.
struct TReadError {};

inline const char *Required(pugi::xml_node node, const char *name)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        throw TReadError();
    return attr.value();
}

inline int RequiredInt(pugi::xml_node node, const char *name)
{
    int value = 0;
    if (!XmlSupport::ParseInt(Required(node, name), value))
        throw TReadError();
    return value;
}

// False when absent; an attribute that is there must read.
inline bool OptionalInt(pugi::xml_node node, const char *name, int &value)
{
    const pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return false;
    if (!XmlSupport::ParseInt(attr.value(), value))
        throw TReadError();
    return true;
}

// True when the element carries no attribute besides the given ones.
inline bool HasOnly(pugi::xml_node node, std::initializer_list<const char *> names)
{
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        bool known = false;
        for (const char *name : names) {
            if (std::strcmp(attr.name(), name) == 0) {
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    return true;
}

// Attributes of the element beyond the known ones, kept by name; one whose name cannot be
// written again, or that stands twice, is left out.
inline void KeepUnknownAttributes(pugi::xml_node node, std::initializer_list<const char *> known,
                                  std::vector<TKeptAttribute> &kept, TLoadReport &report)
{
    QSet<QString> names;
    for (const TKeptAttribute &k : kept)
        names.insert(k.Name);
    for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
        bool isKnown = false;
        for (const char *name : known)
            isKnown = isKnown || std::strcmp(attr.name(), name) == 0;
        if (isKnown)
            continue;
        const QString name = XmlSupport::Utf8(attr.name());
        const qsizetype before = names.size();
        if (XmlSupport::IsSimpleName(name))
            names.insert(name);
        if (names.size() == before) {
            ++report.LeftOut;
            continue;
        }
        kept.push_back(TKeptAttribute{name, XmlSupport::Utf8(attr.value())});
    }
}

// A comment or processing instruction: kept and written back like the rest, but no data the
// user needs to hear about.
inline bool IsNote(pugi::xml_node node)
{
    return node.type() == pugi::node_comment || node.type() == pugi::node_pi;
}

// Only notes inside the element.
inline bool HoldsOnlyNotes(pugi::xml_node node)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (!IsNote(child))
            return false;
    }
    return true;
}

// An element or text that the reader does not know, as XML text to keep ("" for blank text).
// Text standing between elements loses the blanks at its ends, which the writer's indentation
// would otherwise add to at every save.
inline QString KeepNode(pugi::xml_node node, TLoadReport &report)
{
    QString xml;
    if (!XmlSupport::KeepAsXml(node, true, xml, &report.LeftOut)) {
        ++report.TooDeep;
        return QString();
    }
    if (node.type() != pugi::node_element)
        xml = xml.trimmed();
    if (!xml.isEmpty() && !IsNote(node))
        ++report.KeptElements;
    return xml;
}

inline QString BadStructureMessage(const QString &path)
{
    return QStringLiteral("Błędna struktura pliku XML [") + path + QStringLiteral("]");
}

} // namespace DMRead
