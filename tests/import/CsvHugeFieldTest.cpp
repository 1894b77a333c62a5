// A CSV file whose one field holds 50 MB goes into "Nazwa" whole; the record window then opens on
// that object with the name's beginning shown, and a save of another field leaves the name as it
// was imported, in the object and in the catalogue file written after it.
#include "CsvImportFixture.h"

#include "core/DMModule.h"
#include "core/ShownText.h"
#include "editors/MonetyFormularz.h"
#include "support/ScriptedPrompt.h"
#include "widgets/SharedDialogs.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Words with Polish letters: `bytes` bytes of UTF-8, no quote, separator or line end among them,
// no blank at either end (the import trims fields).
QByteArray HugeField(qsizetype bytes)
{
    const QByteArray words = QStringLiteral("złota moneta z żubrem i orłem gęś jaźń ").toUtf8();
    QByteArray field;
    field.reserve(bytes + words.size());
    while (field.size() < bytes)
        field += words;
    field.chop(1);
    return field;
}

} // namespace

class CsvHugeFieldTest : public CsvImportTest
{
protected:
    void SetUp() override
    {
        CsvImportTest::SetUp();
        CreateSharedDialogs();
        Window = std::make_unique<TFormDMonety>();
        FormDMonety = Window.get();
    }

    void TearDown() override
    {
        Window->hide();
        FormDMonety = nullptr;
        Window.reset();
        DestroySharedDialogs();
        CsvImportTest::TearDown();
    }

    std::unique_ptr<TFormDMonety> Window;
    ScriptedPrompt Prompts;
};

TEST_F(CsvHugeFieldTest, AFiftyMegabyteNameOpensInTheRecordWindowAndIsSavedWhole)
{
    const QByteArray field = HugeField(50 * 1024 * 1024);
    const QString file = Write(QStringLiteral("duze.csv"), "Nazwa;Kraj;Rok\n" + field + ";Polska;1923\nDukat;Polska;1924\n");
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Kraj", "Rok"}, {{0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}}));
    ASSERT_EQ(result.Inserted, 2);
    const QString name = QString::fromUtf8(field);
    TObiektSK *object = Object(0);
    ASSERT_TRUE(object->GetRawValue(FixedAttr::Nazwa) == name);

    ASSERT_TRUE(Window->EditObject(object, false, true));
    Window->show();
    auto *nameEdit = Window->findChild<QLineEdit *>(QStringLiteral("ATR_1"));
    ASSERT_NE(nameEdit, nullptr);
    EXPECT_EQ(nameEdit->text(), ShownText(name));
    EXPECT_TRUE(nameEdit->isReadOnly());

    auto *country = Window->findChild<QLineEdit *>(QStringLiteral("ATR_%1").arg(TestModule::Kraj));
    country->setFocus();
    country->selectAll();
    QTest::keyClicks(country, QStringLiteral("Szwecja"));
    ASSERT_TRUE(Window->ZapiszDane());
    EXPECT_EQ(object->GetRawValue(TestModule::Kraj), "Szwecja");
    EXPECT_TRUE(object->GetRawValue(FixedAttr::Nazwa) == name);
    Window->hide();

    const QString saved = Folder.filePath(QStringLiteral("baza.xml"));
    TDM dataModule;
    ASSERT_EQ(dataModule.SaveDatabase(saved, *gCatalogue->Objects), 1);
    ResetCoreGlobals();
    ASSERT_EQ(dataModule.LoadDatabase(saved, *gCatalogue->Objects, false), 1);
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_TRUE(Object(0)->GetRawValue(FixedAttr::Nazwa) == name);
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Kraj), "Szwecja");
}
