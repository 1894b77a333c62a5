// An imported number, price or date is stored as the record window stores the same text typed by
// the user, so that the catalogue holds one form of each value.
#include "editors/RecordWindowFixture.h"

#include "import/CsvImport.h"
#include "platform/SafeFile.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

class CsvStoredFormsTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
        Typed = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Grosz")}});
        Open(Typed);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // What "Zapisz" stores for the text typed into the attribute's field and left with Tab.
    QString StoredByTheWindow(int attrId, const QString &text)
    {
        auto *edit = Find<QLineEdit>(Attr(attrId));
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return QString();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // the no-break spaces of other programs come as text without a key of their own
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        EXPECT_EQ(edit->text().size(), text.size()) << text.toStdString();
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(Form->ZapiszDane());
        EXPECT_TRUE(Prompts->shown().isEmpty()) << text.toStdString();
        return Typed->GetRawValue(attrId);
    }

    // What the CSV import stores for the texts as a column of the attribute, record by record.
    QStringList StoredByTheImport(int attrId, const QStringList &texts)
    {
        QByteArray csv = "Nazwa;Pole\n";
        for (const QString &text : texts)
            csv += "x;" + text.toUtf8() + "\n";
        const QString file = Folder.filePath(QStringLiteral("pola.csv"));
        EXPECT_TRUE(SafeFile::WriteAll(file, csv));
        CsvImport::TRequest request;
        request.FileName = file;
        request.Columns = QStringList{"Nazwa", "Pole"};
        request.Links = {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, attrId}};
        request.ModuleCode = QStringLiteral("MIX");
        const size_t before = gCatalogue->Objects->Items.size();
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
        EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: %1").arg(texts.size()));
        QStringList stored;
        for (size_t i = before; i < gCatalogue->Objects->Items.size(); ++i)
            stored.append(gCatalogue->Objects->Items[i]->GetRawValue(attrId));
        return stored;
    }

    QTemporaryDir Folder;
    TObiektSK *Typed = nullptr;
};

} // namespace

TEST_F(CsvStoredFormsTest, ImportStoresWhatTheRecordWindowStores)
{
    const QString nbsp(QChar(0x00A0));
    const QString narrow(QChar(0x202F));
    const struct {
        int attrId;
        QStringList typed;
    } columns[] = {
        {Mix::Rok, {"1 962", "1962", "-1 234", "1" + nbsp + "000" + narrow + "000"}},
        {Mix::Waga, {"1 234,5", "2,5", "-0,75", "1 000 000", "12" + nbsp + "345,678"}},
        {Mix::Wartosc, {"1 250,00", "12,50", "1 000", "0,5", "1" + narrow + "500"}},
        {Mix::Zakupiona, {"15.03.2021", "1.3.2021", "15/03/2021", "15-03-2021", "03.2021", "2021"}},
    };
    for (const auto &column : columns) {
        QStringList byTheWindow;
        for (const QString &text : column.typed)
            byTheWindow.append(StoredByTheWindow(column.attrId, text));
        EXPECT_EQ(StoredByTheImport(column.attrId, column.typed), byTheWindow) << column.attrId;
    }
    // and what that form is
    EXPECT_EQ(StoredByTheImport(Mix::Rok, {"1 962"}), QStringList{"1962"});
    EXPECT_EQ(StoredByTheImport(Mix::Wartosc, {"1 250,00"}), QStringList{"1250,00"});
}
