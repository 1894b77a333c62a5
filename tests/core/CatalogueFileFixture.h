#pragma once
#include "CoreFixture.h"
#include "StrictXml.h"

#include "core/DMModule.h"

#include <QFile>
#include <QTemporaryDir>

// A data module installed as DM and a folder of its own for every test.
class CatalogueFileTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        DM = &Dm;
    }
    void TearDown() override { DM = nullptr; }

    QString Path(const QString &name) const { return Dir.path() + QLatin1Char('/') + name; }

    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray ReadBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Saves the catalogue and checks the file with a strict parser.
    void SaveTo(const QString &path)
    {
        gCatalogue->SetFileName(path);
        ASSERT_TRUE(gCatalogue->Save());
        ASSERT_TRUE(IsStrictXml(path));
    }

    // A new catalogue (only "ALL") loaded from the file.
    int LoadFresh(const QString &path)
    {
        ResetCoreGlobals();
        gCatalogue->SetFileName(path);
        return Dm.LoadDatabase(path, *gCatalogue->Objects, false);
    }

    TDM Dm;
    QTemporaryDir Dir;
};
