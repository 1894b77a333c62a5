#pragma once
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "import/CsvImport.h"
#include "platform/Clock.h"
#include "platform/SafeFile.h"
#include "support/TestModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A catalogue with the test module "MON" (quantity and purchase groups on), a media folder and a
// CSV folder of the case's own, and a fixed today.
class CsvImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        FreshCatalogue();
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    }
    void TearDown() override { Clock::reset(); }

    // A new catalogue holding only "MON", the media folder of this case, copying on.
    void FreshCatalogue()
    {
        ResetCoreGlobals();
        Module = TestModule::AddToCatalogue();
        Module->SetBuiltInGroup(true, 1);
        Module->SetBuiltInGroup(true, 3);
        gMultimediaFolder = Folder.filePath(QStringLiteral("Multimedia")) + QLatin1Char('/');
        QDir().mkpath(gMultimediaFolder);
        gAutoCopyMultimedia = true;
    }

    // Removes the files of this case's media folder, nothing else.
    void EmptyMediaFolder()
    {
        const QString media = Folder.filePath(QStringLiteral("Multimedia"));
        for (const QString &name : QDir(media).entryList(QDir::Files))
            QFile::remove(media + QLatin1Char('/') + name);
    }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = Folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(SafeFile::WriteAll(path, bytes));
        return path;
    }

    // A request for the file: the given column list, "MON", the links as given.
    static CsvImport::TRequest Request(const QString &path, const QStringList &columns,
                                       const std::vector<CsvImport::TColumnLink> &links)
    {
        CsvImport::TRequest request;
        request.FileName = path;
        request.Columns = columns;
        request.Links = links;
        request.ModuleCode = QStringLiteral("MON");
        return request;
    }

    QStringList MediaFiles() const
    {
        return QDir(Folder.filePath(QStringLiteral("Multimedia"))).entryList(QDir::Files);
    }

    static int ObjectCount() { return gCatalogue->Objects->GetCount(false); }
    static TObiektSK *Object(int index) { return gCatalogue->Objects->GetItem(index, false); }

    QTemporaryDir Folder;
    KWModulItem *Module = nullptr;
};
