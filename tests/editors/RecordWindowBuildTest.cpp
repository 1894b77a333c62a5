// The record window's editors: what the builder makes for each attribute, where it puts it, and
// when it builds anew.
#include "RecordWindowFixture.h"

#include "editors/LookupComboBox.h"

#include <QPointer>

#include <algorithm>
#include <QPushButton>

namespace {

// Checks the editors the record window builds for a module's attributes: their kinds, places,
// colours and lifetime. The tests open an object through the fixture and look the widgets up by
// the object name Attr() makes from the attribute's number. EditorsModuleCode holds the module the
// editors were built for: while it matches the object's module the widgets are kept and just
// refilled, otherwise they are built again. Pointers to editors are therefore good only until the
// next build, both here and in the attributes' EditorControl.
QColor BaseColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::Base);
}

} // namespace

TEST_F(RecordWindowTest, BuildsOneEditorOfTheRightKindPerAttribute)
{
    Open(AddObject(QStringLiteral("MIX")));
    struct Case {
        int id;
        const char *kind;
    };
    const Case cases[] = {
        {FixedAttr::Nazwa, "QLineEdit"},         {FixedAttr::ID, "QLineEdit"},
        {FixedAttr::Opis, "QPlainTextEdit"},      {FixedAttr::Ilosc, "QLineEdit"},
        {FixedAttr::DataWprowadzenia, "QLineEdit"}, {FixedAttr::Wyrozniony, "QCheckBox"},
        {Mix::Kraj, "TLookupComboBox"},         {Mix::Metal, "QLineEdit"},
        {Mix::Waga, "QLineEdit"},               {Mix::Rok, "QLineEdit"},
        {Mix::Wartosc, "QLineEdit"},            {Mix::Notatki, "QPlainTextEdit"},
        {Mix::Obiegowa, "QCheckBox"},           {Mix::Zakupiona, "QLineEdit"},
        {Mix::Pelna, "QLineEdit"},
    };
    for (const Case &c : cases) {
        QWidget *editor = Content()->findChild<QWidget *>(Attr(c.id));
        ASSERT_NE(editor, nullptr) << c.id;
        // Compared by class name, so the table can hold plain strings; inherits() accepts a
        // subclass too.
        EXPECT_TRUE(editor->inherits(c.kind)) << c.id << " is " << editor->metaObject()->className();
        // The attribute itself must point to its editor, not just the widget tree.
        EXPECT_EQ(gCatalogue->FindAttr(QStringLiteral("MIX"), c.id)->EditorControl, editor) << c.id;
    }
    // computed values and the rating get no editor; 20 to 49 only label the fixed page
    for (int id : {6, 7, 8, 13, 20, 31, 43})
        EXPECT_EQ(Content()->findChild<QWidget *>(Attr(id)), nullptr) << id;
    EXPECT_EQ(Form->NameEditor, Find<QWidget>(Attr(FixedAttr::Nazwa)));
    // The third state stands for a value that is empty, neither Y nor N.
    EXPECT_TRUE(Find<QCheckBox>(Attr(Mix::Obiegowa))->isTristate());
    EXPECT_TRUE(Find<QComboBox>(Attr(Mix::Kraj))->isEditable());
    EXPECT_TRUE(Find<QLineEdit>(Attr(Mix::Pelna))->isReadOnly());
    // A null and an empty QString compare equal, so this demands a code that is not empty.
    EXPECT_NE(Form->EditorsModuleCode, QString());
    EXPECT_EQ(Find<QTabWidget>(QStringLiteral("PageControl1"))->currentWidget()->objectName(), "TabSheetAtrList");
    EXPECT_EQ(Find<QLabel>(QStringLiteral("LabelATR_30"))->text(), "Sposób");
    EXPECT_EQ(Find<QGroupBox>(QStringLiteral("AdvGroupBoxNabycie"))->title(), " Zakup ");
}

TEST_F(RecordWindowTest, PlacesEditorsByTheTemplateMeasures)
{
    Open(AddObject(QStringLiteral("MIX")));
    // groups "G", "G", "", "G", "H": three boxes
    QList<QGroupBox *> boxes = Content()->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
    // findChildren gives no order by position, so the boxes are sorted from top to bottom. They
    // share one parent, which makes their y() comparable.
    std::sort(boxes.begin(), boxes.end(), [](const QGroupBox *a, const QGroupBox *b) { return a->y() < b->y(); });
    QStringList captions;
    for (const QGroupBox *box : boxes)
        captions << box->title();
    // Neighbours of the same group share a box. The attribute without a group closes it, so the
    // third "G" opens a second box with the same caption instead of joining the first.
    EXPECT_EQ(captions, (QStringList{"  G  ", "  G  ", "  H  "}));

    EXPECT_EQ(Find<QWidget>(Attr(Mix::Notatki))->height(), 72);
    for (int id : {Mix::Waga, Mix::Rok, Mix::Wartosc, Mix::Zakupiona, FixedAttr::DataWprowadzenia}) {
        const QWidget *editor = Find<QWidget>(Attr(id));
        EXPECT_EQ(editor->width(), 129) << id;
        EXPECT_EQ(editor->x(), 165) << id;
    }
    const QWidget *name = Find<QWidget>(Attr(FixedAttr::Nazwa));
    EXPECT_EQ(name->x(), 165);
    // With a scroll area 600 wide, FieldWidth is 510 and the name field is 365 wide.
    EXPECT_EQ(name->width(), Form->FieldWidth - 145);
    EXPECT_EQ(Form->FieldWidth, Find<QScrollArea>(QStringLiteral("ScrollBoxCont"))->width() - 90);
    EXPECT_GT(Form->FieldWidth, 450) << "the page is laid out before the editors are built";

    // the dictionary button sits 3 pixels right of its editor, inside the open box
    const QWidget *metal = Find<QWidget>(Attr(Mix::Metal));
    auto *button = Form->findChild<QPushButton *>(QStringLiteral("Slownik_%1").arg(Mix::Metal));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->parentWidget()->inherits("QGroupBox"));
    // The button's own position counts from its group box, so it is mapped to the content page
    // before it is compared with the editor's.
    const QPoint at = button->mapTo(Content(), QPoint(0, 0));
    EXPECT_EQ(at.x(), metal->x() + metal->width() + 3);
    EXPECT_EQ(at.y(), metal->y());
    EXPECT_EQ(button->width(), 35);

    // the price's currency beside it, its first item the home currency
    const QWidget *price = Find<QWidget>(Attr(Mix::Wartosc));
    auto *currency = Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc));
    ASSERT_NE(currency, nullptr);
    // A price stores its currency as the index in this box, with 0 for the home currency, so the
    // order of the items matters.
    EXPECT_EQ(currency->itemText(0), "PLN");
    EXPECT_EQ(currency->count(), 6);
    // The price starts at 165 and is 129 wide, so the box starts at 296.
    EXPECT_EQ(currency->x(), price->x() + price->width() + 2);
    EXPECT_EQ(currency->y(), price->y());
    EXPECT_EQ(currency->width(), 59);

    // rows follow each other downwards
    EXPECT_LT(Find<QWidget>(Attr(FixedAttr::ID))->y(), name->y());
    EXPECT_LT(name->y(), Find<QWidget>(Attr(Mix::Pelna))->y());
}

TEST_F(RecordWindowTest, IdAndDatesAreGreyAndReadOnlyUnlessAllowed)
{
    Open(AddObject(QStringLiteral("MIX")));
    for (int id : {FixedAttr::ID, FixedAttr::DataWprowadzenia, FixedAttr::DataModyfikacji}) {
        auto *edit = Find<QLineEdit>(Attr(id));
        EXPECT_TRUE(edit->isReadOnly()) << id;
        EXPECT_EQ(BaseColour(edit), QColor(242, 242, 242)) << id;
    }
    EXPECT_FALSE(Find<QLineEdit>(Attr(FixedAttr::Nazwa))->isReadOnly());

    // the settings dialog changed them: the main window empties the built module
    gAllowEditID = gAllowEditDatWpr = gAllowEditDataMod = true;
    Form->hide();
    // The permissions take effect when the editors are built. The same object is opened again, so
    // without clearing the code its module would match and the grey fields would stay.
    Form->EditorsModuleCode.clear();
    Open(Form->CurrentObject);
    for (int id : {FixedAttr::ID, FixedAttr::DataWprowadzenia, FixedAttr::DataModyfikacji}) {
        // Looked up again, because the rebuild replaces the widgets found earlier.
        auto *edit = Find<QLineEdit>(Attr(id));
        EXPECT_FALSE(edit->isReadOnly()) << id;
        EXPECT_NE(BaseColour(edit), QColor(242, 242, 242)) << id;
    }
}

TEST_F(RecordWindowTest, QuantityOnlyForCountableModules)
{
    Open(AddObject(QStringLiteral("INNY")));
    EXPECT_EQ(Find<QWidget>(Attr(FixedAttr::Ilosc)), nullptr);
    // This editor shows that the page was built, so the missing quantity is not just an empty
    // page.
    EXPECT_NE(Find<QWidget>(Attr(1001)), nullptr);
}

TEST_F(RecordWindowTest, BuildsOnlyWhenTheModuleChanges)
{
    TObiektSK *first = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pierwszy")}});
    TObiektSK *second = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Drugi")}});
    TObiektSK *other = AddObject(QStringLiteral("INNY"));
    Open(first);
    // A QPointer turns null when its widget is destroyed, which tells a kept editor from a new one
    // that happens to have the same address.
    QPointer<QWidget> name = Find<QWidget>(Attr(FixedAttr::Nazwa));
    Form->EditObject(second, false, false);
    EXPECT_EQ(Find<QWidget>(Attr(FixedAttr::Nazwa)), name.data());
    EXPECT_EQ(Value(FixedAttr::Nazwa), "Drugi");

    Form->EditObject(other, false, false);
    EXPECT_TRUE(name.isNull());
    // The attribute outlives its editor, so its pointer must be cleared along with the widget.
    EXPECT_EQ(gCatalogue->FindAttr(QStringLiteral("MIX"), FixedAttr::Nazwa)->EditorControl, nullptr);
    EXPECT_EQ(Find<QWidget>(Attr(Mix::Metal)), nullptr);
}

TEST_F(RecordWindowTest, AlternatingModulesRunsClean)
{
    TObiektSK *mix = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Okaz")}});
    TObiektSK *other = AddObject(QStringLiteral("INNY"), {{FixedAttr::Nazwa, QStringLiteral("Inny")}});
    Open(mix);
    for (int i = 0; i < 50; ++i) {
        // The first pass opens INNY while MIX is shown, so each of the 50 passes changes the
        // module and builds anew.
        Form->EditObject(i % 2 ? mix : other, false, false);
        EXPECT_EQ(Value(FixedAttr::Nazwa), i % 2 ? "Okaz" : "Inny");
    }
    // Values filled in by the window itself must not count as changes made by the user.
    EXPECT_FALSE(Form->IsChanged());
}
