// The record window's value lists: a lookup field's drop-down and the dictionary button.
#include "RecordWindowFixture.h"

#include "support/ModalScript.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Rows are returned in list order, so comparing against an expected list checks the sorting as
// well as the contents.
QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

TEST_F(RecordWindowTest, LookupListsTheValuesInUseAndKeepsTheText)
{
    AddObject(QStringLiteral("MIX"), {{Mix::Kraj, QStringLiteral("Polska")}, {30, QStringLiteral("Aukcja")}});
    AddObject(QStringLiteral("MIX"), {{Mix::Kraj, QStringLiteral("Czechy")}});
    // A record of another module. Neither list below may contain "obcy", and the exact comparisons
    // would fail if it did.
    AddObject(QStringLiteral("INNY"), {{1001, QStringLiteral("obcy")}});
    // "Sklep" is in the attribute's dictionary but in no object, while "Aukcja" is in an object
    // but not in the dictionary. The second list has to hold both.
    MixModule->FindAttr(30)->DictionaryValue = QStringList{QStringLiteral("Sklep")};
    Open(AddObject(QStringLiteral("MIX")));

    auto *kraj = Find<QComboBox>(Attr(Mix::Kraj));
    kraj->setEditText(QStringLiteral("Po"));
    // Cleared after the text is set, so the later check sees only what filling the list does to
    // the flag.
    Form->SetChanged(false);
    Form->LadujPola(kraj);
    // "Polska" was added first, so this order shows that the values are sorted.
    EXPECT_EQ(Items(kraj), (QStringList{"Czechy", "Polska"}));
    EXPECT_EQ(kraj->currentText(), "Po");
    EXPECT_FALSE(Form->IsChanged());

    auto *sposob = Find<QComboBox>(QStringLiteral("ATR_30"));
    Form->LadujPola(sposob);
    EXPECT_EQ(Items(sposob), (QStringList{"Aukcja", "Sklep"}));
}

TEST_F(RecordWindowTest, DictionaryButtonPutsTheChoiceIntoTheField)
{
    Open(AddObject(QStringLiteral("MIX")));
    auto *metal = Find<QLineEdit>(Attr(Mix::Metal));
    // Typed in lower case on purpose: the dialog still has to preselect the entry "Ag".
    metal->setText(QStringLiteral("ag"));
    Form->SetChanged(false);
    QString title;
    QStringList selected;
    // Set up before the click, because the dialog is modal and has to be answered while that click
    // is still being handled.
    ModalScript script([&](QDialog *dialog) {
        title = dialog->findChild<QLabel *>(QStringLiteral("LabelTytul"))->text();
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("ListBox1"));
        for (QListWidgetItem *item : list->selectedItems())
            selected << item->text();
        // Adds to the selection without clearing it, so the preselected "Ag" stays and the field
        // ends up with "Ag, Au".
        list->item(1)->setSelected(true);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("ButtonWybierz")), Qt::LeftButton);
    });
    QTest::mouseClick(Form->findChild<QPushButton *>(QStringLiteral("Slownik_%1").arg(Mix::Metal)), Qt::LeftButton);
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(title, "Mieszanka: [G] Metal");
    EXPECT_EQ(selected, QStringList{"Ag"});
    EXPECT_EQ(metal->text(), "Ag, Au");
    EXPECT_TRUE(Form->IsChanged());
}
