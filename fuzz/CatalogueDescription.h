#pragma once
// The catalogue in memory as text, one line per module, object, kept item and grouping: two loads
// that give the same lines gave the same model. Shared by the fuzz targets and the tests.

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"

#include <QStringList>

// Everything a load puts into the catalogue, one line per thing.
inline QStringList DescribeCatalogue()
{
    QStringList lines;
    for (const auto &module : gCatalogue->Modules) {
        QString line = "module " + module->Code + "|" + module->Name + "|" + module->NameSingle;
        for (const auto &def : module->Attributes)
            line += " " + QString::number(def->ID) + ":" + def->Name;
        for (const TKeptAttribute &kept : module->KeptAttributes)
            line += " " + kept.Name + "=" + kept.Value;
        lines << line;
    }
    const TObiektySK &objects = *gCatalogue->Objects;
    lines << "last " + QString::number(objects.LastID);
    for (const auto &object : objects.Items) {
        QString line = "object " + QString::number(object->ID) + "|" + object->KOD + "|" + object->KOD_I;
        for (const TDaneAtr &value : object->Values)
            line += " " + QString::number(value.AttrId) + "=" + value.Value + "/" + QString::number(value.Currency);
        for (const TPlikM &file : object->Pictures)
            line += " picture " + file.Name + "|" + file.Path + "|" + file.PrintFlag;
        for (const TPlikM &file : object->Documents)
            line += " document " + file.Name + "|" + file.Path + "|" + file.PrintFlag;
        for (const TKeptAttribute &kept : object->KeptAttributes)
            line += " " + kept.Name + "=" + kept.Value;
        lines << line;
    }
    for (const auto &kept : objects.KeptItems) {
        QString line = "kept";
        for (const TKeptAttribute &attr : kept)
            line += " " + attr.Name + "=" + attr.Value;
        lines << line;
    }
    for (const TKeptXml &xml : objects.KeptXml)
        lines << "xml " + QString::number(int(xml.Where)) + " " + xml.Xml;
    for (const auto &group : gCatalogue->Groups)
        lines << "group " + group->Modul + " " + QString::number(group->Atr_1) + " " + QString::number(group->Atr_2);
    return lines;
}

