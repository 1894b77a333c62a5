#pragma once
// Reading helpers shared by the catalogue and template readers of the data module.

#include "core/XmlSupport.h"

#include <QString>

#include <pugixml.hpp>

#include <cstring>
#include <initializer_list>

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

inline QString BadStructureMessage(const QString &path)
{
    return QStringLiteral("Błędna struktura pliku XML [") + path + QStringLiteral("]");
}

} // namespace DMRead
