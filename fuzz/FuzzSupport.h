#pragma once
// What every fuzz target of the data module shares: the core started once, a prompt that shows
// nothing, and a scratch folder for the files the readers take by path.

#include "core/CoreStartup.h"
#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

class SilentPrompt : public Prompt {
public:
    Button show(const Request &request) override { return request.escapeButton; }
};

struct FuzzSupport {
    FuzzSupport()
    {
        CoreStartup();
        Prompt::install(&Silent);
        DM = &Dm;
    }

    QString Write(const QString &name, const uint8_t *data, size_t size)
    {
        const QString path = Scratch.path() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
        return path;
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The catalogue saved and loaded again into a fresh one: both must succeed and the load must
    // bring back every object of the store.
    bool SavesAndLoadsAgain(TObiektySK &objects)
    {
        const int count = objects.GetCount(false);
        const QString saved = Scratch.path() + QStringLiteral("/baza.xml");
        if (Dm.SaveDatabase(saved, objects) != 1)
            return false;
        ResetCoreGlobals();
        return Dm.LoadDatabase(saved, *gCatalogue->Objects, false) == 1 && gCatalogue->Objects->GetCount(false) == count;
    }

    SilentPrompt Silent;
    TDM Dm;
    QTemporaryDir Scratch;
};
