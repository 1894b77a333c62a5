// The quick search while typing, the saved filters as quick filters, and the hidden
// attribute-filter row.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "shell/USzukajOsoby.h"
#include "widgets/OwnedWindow.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"

#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr int kNameAttr = 1;
constexpr int kAllFields = -100;

// The pattern of one typed text for the search mode: 0 starts with, 1 contains, 2 whole value.
QString SearchPattern(const QString &text, int mode)
{
    // Typed "kot" gives "kot*" in mode 0, "*kot*" in mode 1 and plain "kot" in any other mode.
    switch (mode) {
    case 0:
        return text + u'*';
    case 1:
        return u'*' + text + u'*';
    default:
        return text;
    }
}

bool IsBlank(QChar c)
{
    // Compares the code with that of the space, so tabs and line ends separate words, while a
    // no-break space (U+00A0) stays part of its word.
    return c.unicode() <= u' ';
}

// Words at blanks (control characters count as blanks); a part in double quotes is one word
// without its quotes, a doubled quote inside it stands for one.
QStringList SearchWords(const QString &text)
{
    // For example, stary "5 zl" x gives three words: stary, 5 zl and x. A quote opens a quoted
    // part only at the start of a word; in 5"x it is an ordinary character. A missing closing
    // quote lets the part run to the end of the text. The closing quote ends the word even with no
    // blank after it, so "a"b gives a and b, and "" gives one empty word.
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && IsBlank(text.at(i)))
            ++i;
        if (i >= n)
            break;
        QString word;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // The pair is tested before the single quote is taken as the end; in the other
                    // order "a""b" would fall apart into two words instead of giving a"b.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        word += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += text.at(i++);
            }
        } else {
            while (i < n && !IsBlank(text.at(i)))
                word += text.at(i++);
        }
        words.append(word);
    }
    return words;
}

} // namespace

void TFormSlownikDrzew::WyszukajOsoby()
{
    // A search started directly also cancels a delayed one still pending, which would only run the
    // same search again.
    TimerStartFiltr->stop();
    // A combo with nothing chosen reports -1, which becomes mode 0.
    const int mode = qMax(0, ui->ComboBoxWyszukajSposob->currentIndex());
    gDomyslnyTypWyszukiwania = mode;
    TObiektySK &objects = *gCatalogue->Objects;
    // True until the first QuickSearch has run: that one starts afresh, and the later ones go on
    // from its result. With a name and two words typed, the three calls get true, false, false.
    bool reset = true;
    const QString name = ui->ButtonedEditFiltrNazwa->text();
    if (!name.isEmpty()) {
        objects.QuickSearch(kNameAttr, SearchPattern(name, mode), reset, false, mode);
        reset = false;
    }
    const QString allFields = ui->ButtonedEditFiltrOpis->text();
    if (!allFields.isEmpty()) {
        // every word narrows what the ones before it left
        for (const QString &word : SearchWords(allFields)) {
            objects.QuickSearch(kAllFields, SearchPattern(word, mode), reset, false, mode);
            reset = false;
        }
    }
    // Still true when both boxes are empty, and also when the second holds only blanks, since
    // SearchWords then returns no words. One search for "*" on the ID takes the place of the
    // missing criteria.
    if (reset)
        objects.QuickSearch(FixedAttr::ID, QStringLiteral("*"), true, false, mode);
    RefreshList(-1);
}

void TFormSlownikDrzew::WyszukajZDeley()
{
    // Each call starts the delay again, so the search runs once after the last keystroke and not
    // once for each.
    TimerStartFiltr->stop();
    TimerStartFiltr->start();
}

void TFormSlownikDrzew::TimerStartFiltrTimer()
{
    TimerStartFiltr->stop();
    WyszukajOsoby();
}

void TFormSlownikDrzew::WyczyscFiltrOsob()
{
    // the hidden row's default attribute, when the row offers that many
    if (ui->ComboBoxSzukajOsoba->count() > 7)
        ui->ComboBoxSzukajOsoba->setCurrentIndex(7);
    for (QComboBox *box : {ui->EditSearchOsoby, ui->ComboBoxFiltr1, ui->ComboBoxFiltr2})
        box->setEditText(QString());
    // emptying a box that held text starts the delayed search, which then finds both empty
    ui->ButtonedEditFiltrNazwa->clear();
    ui->ButtonedEditFiltrOpis->clear();
    // Run at once, without waiting for the delayed search, so that the list below is refreshed
    // from a store already reset.
    gCatalogue->Objects->QuickSearch(-1, QString(), true, false, 0);
    RefreshList(-1);
    if (const KWModulItem *module = gCatalogue->FindModule(ModuleCode); module && module->TreeNode) {
        // The flag is up only around the program's own move of the current item; it has to come
        // down again or it would cover the user's next choice too.
        TreeUpdating = true;
        ui->TreeViewStruktura->setCurrentItem(module->TreeNode);
        TreeUpdating = false;
    }
}

void TFormSlownikDrzew::BitBtnWyszukajOsobyClick()
{
    if (!FormSzukajOsoby)
        return;
    FormSzukajOsoby->Prepare();
    // without waiting: the list stays at hand while the filter is put together
    ShowAsWindowOf(FormSzukajOsoby, this);
}

void TFormSlownikDrzew::ApplySearchFilter(const KWFiltr &filter)
{
    TObiektySK &objects = *gCatalogue->Objects;
    // Stored even when inactive, so the store holds the filter handed over; only an active one is
    // applied and changes the list.
    objects.Filter = filter;
    if (!filter.Active)
        return;
    objects.ApplyFilter();
    // A filter made for another module switches to that module; within the same one a refresh of
    // the list is enough.
    if (filter.Modul != gCatalogue->CurrentModuleCode)
        ShowModule(filter.Modul);
    else
        RefreshList(-1);
}

void TFormSlownikDrzew::RefreshFilterMenus()
{
    // The dialog calls this after each save and each delete, so a call with nothing changed must
    // neither write the file nor rebuild the menu.
    if (!gFilters->Changed)
        return;
    if (!gFilters->Save()) {
        // the filters stay as the dialog left them; reading the file back would lose them
        Prompt::error(gFilters->LastError());
        RebuildFilterControls(true, false, false);
        return;
    }
    // The write succeeded, so the filters are read back and the menu is built from what the file
    // now holds.
    RebuildFilterControls(true, false, true);
}

void TFormSlownikDrzew::WykonajSzybkiFiltr(QAction *item)
{
    // The action carries the filter's position in gFilters, not its name, so the menu has to be
    // rebuilt whenever the list changes. A position without a filter ends here.
    KWFiltr *filter = item ? gFilters->Item(item->data().toInt()) : nullptr;
    if (!filter)
        return;
    // Set on the stored filter before it is copied, so the store's copy is active as well.
    filter->Active = true;
    TObiektySK &objects = *gCatalogue->Objects;
    objects.Filter = *filter;
    objects.ApplyFilter();
    if (filter->Modul != gCatalogue->CurrentModuleCode)
        ShowModule(filter->Modul);
    else
        RefreshList(-1);
}

void TFormSlownikDrzew::RebuildFilterControls(bool menu, bool combos, bool reload)
{
    if (combos) {
        const KWModulItem *module = gCatalogue->FindModule(ModuleCode);
        const struct {
            int AttrId;
            QLabel *Label;
            QComboBox *Box;
        } rows[] = {{FixedAttr::Nazwa, ui->LabelFiltr1, ui->ComboBoxFiltr1}, {FixedAttr::Opis, ui->LabelFiltr2, ui->ComboBoxFiltr2}};
        for (const auto &row : rows) {
            row.Box->clear();
            // An attribute the module lacks hides its label and box together. The id put in "Tag"
            // here is what FillFilterValues later reads to know whose values to list.
            const TOpisAtr *def = module ? module->FindAttr(row.AttrId) : nullptr;
            if (def) {
                row.Label->setText(def->Name);
                row.Box->setProperty("Tag", def->ID);
            }
            row.Label->setVisible(def != nullptr);
            row.Box->setVisible(def != nullptr);
        }
    }
    if (!menu)
        return;
    if (reload) {
        gFilters->SetFileName(gDataSettingsFolder + QStringLiteral("all.filters"));
        gFilters->Load();
    }
    PopupMenuFiltry->clear();
    for (int i = 0; i < gFilters->Count(); ++i) {
        // A single & in a menu text marks a shortcut letter and is not shown, so "A & B" has to be
        // given as "A && B". The replacement works on a copy, because replace changes the string
        // it is called on and the filter must keep its name.
        QAction *item = PopupMenuFiltry->addAction(QString(gFilters->Item(i)->Name).replace(u'&', QStringLiteral("&&")));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, item] { WykonajSzybkiFiltr(item); });
    }
    PopupMenuFiltry->addSeparator();
    connect(PopupMenuFiltry->addAction(QStringLiteral("Edytuj filtry...")), &QAction::triggered, this,
            &TFormSlownikDrzew::BitBtnWyszukajOsobyClick);
}

void TFormSlownikDrzew::FillFilterValues(QComboBox *box)
{
    int attrId = box->property("Tag").toInt();
    // A box tagged -1 has no attribute of its own and takes the one chosen in ComboBoxSzukajOsoba;
    // with nothing chosen there, its list stays as it was.
    if (attrId == -1) {
        const QVariant chosen = ui->ComboBoxSzukajOsoba->currentData();
        if (!chosen.isValid())
            return;
        attrId = chosen.toInt();
    }
    QStringList values;
    gCatalogue->Objects->FillDistinctValues(ModuleCode, attrId, values, true);
    // Read before the box is cleared and put back at the end: clearing empties the edit line, and
    // adding entries to an empty combo would put the first one in it.
    const QString typed = box->currentText();
    box->clear();
    box->addItems(values);
    box->setEditText(typed);
}
