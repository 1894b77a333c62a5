#include "core/Bazaunit.h"

void KWBaza::RecountModuleObjects()
{
    for (const auto &module : Modules)
        module->ObjectCount = 0;
    for (const auto &object : Objects->Items) {
        // an object of an unknown module is counted under "ALL" only
        if (KWModulItem *module = FindModule(object->KOD))
            ++module->ObjectCount;
    }
    if (KWModulItem *all = FindModule(kAllModulesCode))
        all->ObjectCount = int(Objects->Items.size());
}
