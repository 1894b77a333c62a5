#include "core/Bazaunit.h"

#include <algorithm>

void KWBaza::RecountModuleObjects()
{
    for (const auto &module : Modules)
        module->ObjectCount = 0;
    // Objects of a module share its code's text (the reader and the commands give them the
    // module's own), so an object is matched by the text's address; a code seen for the first time
    // is compared as text once and then shares the text it matched.
    struct Seen {
        QString code;
        KWModulItem *module;
    };
    // the same address and length is the same text
    const auto sameText = [](const QString &a, const QString &b) {
        return a.constData() == b.constData() && a.size() == b.size();
    };
    std::vector<Seen> seen;
    seen.reserve(Modules.size() + 1);
    for (const auto &module : Modules)
        seen.push_back({module->Code, module.get()});
    size_t last = seen.size();
    for (const auto &object : Objects->Items) {
        QString &code = object->KOD;
        if (last == seen.size() || !sameText(seen[last].code, code)) {
            last = std::find_if(seen.begin(), seen.end(), [&](const Seen &e) { return sameText(e.code, code); }) - seen.begin();
            if (last == seen.size()) {
                last = std::find_if(seen.begin(), seen.end(), [&](const Seen &e) { return e.code == code; }) - seen.begin();
                if (last < seen.size())
                    code = seen[last].code;
                else
                    // an object of an unknown module is counted under "ALL" only
                    seen.push_back({code, nullptr});
            }
        }
        if (KWModulItem *module = seen[last].module)
            ++module->ObjectCount;
    }
    if (KWModulItem *all = FindModule(kAllModulesCode))
        all->ObjectCount = int(Objects->Items.size());
}
