#pragma once
// The import dialog over the CSV test catalogue: the shared dialogs, the maker's settings folder
// of the case and the help site, and the dialog's controls found by their names.
#include "CsvImportFixture.h"

#include "core/Funkcjegeo.h"
#include "import/ImportCSV.h"
#include "widgets/SharedDialogs.h"

class ImportDialogFixture : public CsvImportTest
{
protected:
    void SetUp() override
    {
        CsvImportTest::SetUp();
        gMakerAppDataFolder = Folder.filePath(QStringLiteral("config/vendrik")) + QLatin1Char('/');
        gProductSiteUrl = QStringLiteral("https://trovanta.example/");
        CreateSharedDialogs();
        Dialog = std::make_unique<TFormImportCSV>();
    }
    void TearDown() override
    {
        Dialog.reset();
        DestroySharedDialogs();
        CsvImportTest::TearDown();
    }

    template<class W>
    W *Find(const char *name) const
    {
        W *widget = Dialog->findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::unique_ptr<TFormImportCSV> Dialog;
};
