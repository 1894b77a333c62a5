#pragma once
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "reports/UCreateWydruk.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A fresh catalogue with the program, report and media folders in a temporary folder, and the
// report builder that makes the picture copies.
class SzczegolyPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        ASSERT_TRUE(m_root.isValid());
        m_rootPath = m_root.path() + QLatin1Char('/');
        gProgramFolder = m_rootPath + QStringLiteral("program/");
        gReportsFolder = m_rootPath + QStringLiteral("dane/Raporty/");
        gMultimediaFolder = m_rootPath + QStringLiteral("dane/Multimedia/");
        for (const QString &folder : {gProgramFolder + QStringLiteral("Reports"), gProgramFolder + QStringLiteral("IMG"),
                                      gReportsFolder, gMultimediaFolder})
            ASSERT_TRUE(QDir().mkpath(folder));
        FormCreateWydruk = &m_builder;
    }

    void TearDown() override
    {
        FormCreateWydruk = nullptr;
        CoreShutdown();
    }

    // A module with the default attributes, markable or not, added to the catalogue.
    KWModulItem *AddModule(const QString &code, bool markable)
    {
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), code);
        module->CreateDefaultAttributes(false);
        module->Markable = markable ? 1 : 0;
        return gCatalogue->AddModule(std::move(module));
    }

    TObiektSK *AddObject(const QString &code, const QString &name)
    {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->SetValue(FixedAttr::Nazwa, name, true, 0);
        TObiektSK *added = object.get();
        gCatalogue->Objects->Add(std::move(object));
        return added;
    }

    // The templates and rating marks the program ships, in the program folder.
    static void InstallShippedTemplates()
    {
        for (const char *name : {"Reports/detail.html", "Reports/empty.html", "IMG/on.png", "IMG/off.png"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TROVANTA_SOURCE_DIR "/data/") + QLatin1String(name),
                                    gProgramFolder + QLatin1String(name)));
    }

    static void WritePicture(const QString &path, const QColor &color, QSize size = QSize(400, 300))
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(color);
        ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // The panel's pictures come in, and its page is written, off the window thread: true once
    // they have.
    template <class Panel>
    static bool Settled(Panel &panel)
    {
        return QTest::qWaitFor([&panel] { return panel.IsSettled(); }, 60000);
    }

    static QString ReadUtf8(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir m_root;
    QString m_rootPath;
    TFormCreateWydruk m_builder;
};
