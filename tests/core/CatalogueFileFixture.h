/*
 * Gives each catalogue test its own temporary folder and a data module installed as DM, with
 * helpers that work through real files. A test typically writes a file or saves the catalogue,
 * loads it into fresh globals and compares the result. DM points at a member of the fixture, so it
 * is valid only between SetUp and TearDown.
 */
#pragma once
#include "CoreFixture.h"
#include "StrictXml.h"

#include "core/DMModule.h"

#include <QFile>
#include <QTemporaryDir>

#include <tuple>

// A data module installed as DM and a folder of its own for every test.
class CatalogueFileTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        DM = &Dm;
    }
    // Cleared here because the module it points to is destroyed with the fixture.
    void TearDown() override { DM = nullptr; }

    QString Path(const QString &name) const { return Dir.path() + QLatin1Char('/') + name; }

    // The ASSERT macros need a function returning void. A failure in here ends only this helper,
    // not the test that called it.
    static void WriteBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A file that cannot be opened gives empty bytes, the same as an empty file.
    static QByteArray ReadBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Saves the catalogue and checks the file with a strict parser.
    void SaveTo(const QString &path)
    {
        // The path stays with the catalogue after the save.
        gCatalogue->SetFileName(path);
        ASSERT_TRUE(gCatalogue->Save());
        ASSERT_TRUE(IsStrictXml(path));
    }

    // A new catalogue (only "ALL") loaded from the file.
    int LoadFresh(const QString &path)
    {
        // Replaces the catalogue, so pointers into the former one must not be used after this
        // call.
        ResetCoreGlobals();
        gCatalogue->SetFileName(path);
        return Dm.LoadDatabase(path, *gCatalogue->Objects, false);
    }

    // Everything of two modules that their file element carries.
    static void ExpectSameModule(const KWModulItem &got, const KWModulItem &want)
    {
        EXPECT_EQ(got.Code, want.Code);
        EXPECT_EQ(got.Name, want.Name);
        EXPECT_EQ(got.NameSingle, want.NameSingle);
        EXPECT_EQ(std::tie(got.Countable, got.Markable, got.Buy, got.Sell, got.Value),
                  std::tie(want.Countable, want.Markable, want.Buy, want.Sell, want.Value));
        // Stops here on a different count, because the loop takes the same index from both
        // modules.
        ASSERT_EQ(got.AttrCount(), want.AttrCount());
        for (int i = 0; i < want.AttrCount(); ++i) {
            const TOpisAtr *a = got.GetAttr(i);
            const TOpisAtr *b = want.GetAttr(i);
            SCOPED_TRACE(b->ID);
            EXPECT_EQ(std::tie(a->ID, a->Precision, a->Width, a->OnList, a->Lookup, a->MemoNumLines, a->Unique,
                               a->Dictionary, a->ComplexAtr1, a->ComplexAtr2, a->ComplexAtr3, a->Common, a->SubTitle),
                      std::tie(b->ID, b->Precision, b->Width, b->OnList, b->Lookup, b->MemoNumLines, b->Unique,
                               b->Dictionary, b->ComplexAtr1, b->ComplexAtr2, b->ComplexAtr3, b->Common, b->SubTitle));
            EXPECT_EQ(a->Name, b->Name);
            EXPECT_EQ(a->Group, b->Group);
            EXPECT_EQ(a->Type, b->Type);
            EXPECT_EQ(a->Align, b->Align);
            EXPECT_EQ(a->DictionaryValue, b->DictionaryValue);
            EXPECT_EQ(a->ImportCode, b->ImportCode);
            EXPECT_EQ(a->ImportPrice, b->ImportPrice);
        }
    }

    TDM Dm;
    QTemporaryDir Dir;
};
