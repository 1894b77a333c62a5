// The record window's object: taking it in, showing its values, keeping the title and page
// captions current while the user types, checking unique values and storing the edits back.
#include "editors/MonetyFormularz.h"

#include "ui_MonetyFormularz.h"

#include "core/CurrencyMarks.h"
#include "core/Funkcjegeo.h"
#include "core/MediaFiles.h"
#include "core/ObjectChanges.h"
#include "core/ShownText.h"
#include "editors/WalidatorLiczby.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// Asked both when the window closes and when the user moves to a neighbouring object with unsaved
// edits.
const QString kSaveQuestion = QStringLiteral("Czy zapisać dane?");

// True for ids 20 to 23, 30 to 33 and 40 to 43, the fields of the three boxes on the fixed page.
// The tens digit is the box number BoxSetting takes, the units digit the field in it, and field 1
// is the price. 31 passes as box 3, field 1; 27 fails because its units digit is above 3.
bool IsFixedPageValue(int id)
{
    const int field = id % 10;
    return id >= 20 && id <= 43 && field <= 3 && id / 10 >= 2 && id / 10 <= 4;
}

// The text a field gets for a value: its display text, or the stored value itself when that is
// longer than a line, as such a value is kept as it stands.
QString ValueToShow(const TObiektSK &object, int id, const QString &displayText)
{
    // The length is measured on the stored value, not on the display text; a value of exactly
    // kShownLineLimit characters is still shown as display text.
    const QString stored = object.GetRawValue(id);
    return stored.size() > kShownLineLimit ? stored : displayText;
}

// 2 valuation, 3 purchase, 4 sale: the module's setting for that box.
int BoxSetting(const KWModulItem &module, int box)
{
    // Anything other than 2 or 3 falls through to Sell, so callers pass id / 10 only after
    // IsFixedPageValue has accepted the id. A result above 0 means the module uses the box.
    return box == 2 ? module.Value : box == 3 ? module.Buy : module.Sell;
}

} // namespace

// Takes an object into the window in one of two ways. With buildOnActivate it records the object,
// the title and the neighbours and returns with Loading still true, before editors are built or
// filled; otherwise it does all of that at once. False means there is no object or no module for
// it, and the window's state is then untouched.
bool TFormDMonety::EditObject(TObiektSK *object, bool isNew, bool buildOnActivate)
{
    const KWModulItem *module = object && gCatalogue ? gCatalogue->FindModule(object->KOD) : nullptr;
    if (!module) {
        // without its module the window has no caption, no editors and nothing to fill
        Prompt::information(QStringLiteral("Brak definicji modułu!"));
        return false;
    }
    BuildOnActivate = buildOnActivate;
    // A reload in place, as MoveToObject and BitBtnWyczyscClick do it, leaves Saved alone, so a
    // save made earlier in the same window is not forgotten.
    if (buildOnActivate)
        Saved = false;
    IsNew = isNew;
    CurrentObject = object;
    // The picture commands work on this copy. The object gets it back only in ZapiszDane, so
    // leaving without a save drops pictures added, deleted or moved.
    WorkPictures = object->Pictures;
    NewObjectSaved = false;
    setWindowTitle(module->NameSingle + (isNew ? QStringLiteral(" - nowy wpis") : QStringLiteral(" - edycja wpisu")));
    // While this is true ZmianaNazwiska returns at once, so fields filled by code do not count as
    // typing.
    Loading = true;
    // Cleared first because FillFromObject sets it only for a module that has the rating
    // attribute; otherwise the rating of the object shown before would remain.
    Rating = 0;
    ui->PaintBoxOcena->update();
    // A new object has no neighbours; -1 stands for none and disables the matching button.
    if (isNew) {
        NextId = -1;
        PrevId = -1;
    } else {
        NextId = gCatalogue->Objects->GetNextVisibleId(object);
        PrevId = gCatalogue->Objects->GetPrevVisibleId(object);
    }
    ui->SpeedButtonNext->setEnabled(NextId != -1);
    ui->SpeedButtonPrev->setEnabled(PrevId != -1);
    if (buildOnActivate)
        return true;
    BuildEditors();
    FillFromObject();
    SetChanged(false);
    Loading = false;
    // Works only after Loading is off. It composes the complex fields and the title from the
    // filled editors, but also marks the window changed, hence the second SetChanged(false).
    ZmianaNazwiska();
    SetChanged(false);
    // Has to come last: ChangedValues later asks which fields differ from what was shown, and the
    // texts just composed must count as shown, not as edits.
    RememberShownValues();
    return true;
}

// Puts the object's values into the editors attribute by attribute and shows or hides boxes and
// pages by the module's settings. The editors must exist by now, which is why EditObject calls
// BuildEditors first. Without an object or its module nothing is altered.
void TFormDMonety::FillFromObject()
{
    const KWModulItem *module = CurrentObject && gCatalogue ? gCatalogue->FindModule(CurrentObject->KOD) : nullptr;
    if (!module)
        return;
    const TObiektSK &object = *CurrentObject;
    ProposedFields.clear();
    ui->PaintBoxOcena->setVisible(module->IsMarkable());
    ui->LabelOcenaText->setVisible(module->IsMarkable());

    QTabWidget *pages = ui->PageControl1;
    // The page goes when none of its three boxes is in use. UpdatePageCaptions relies on the
    // hidden state the boxes get here.
    pages->setTabVisible(pages->indexOf(ui->TabSheetNabSprzWyc), module->Value > 0 || module->Buy > 0 || module->Sell > 0);
    ui->AdvGroupBoxNabycie->setVisible(module->Buy > 0);
    ui->AdvGroupBoxSprzedaz->setVisible(module->Sell > 0);
    ui->AdvGroupBoxWycena->setVisible(module->Value > 0);

    // An object without a person is read through a default link, so the working fields are still
    // assigned and keep nothing from the object shown before.
    const TObiektSK::TPersonLink none;
    const TObiektSK::TPersonLink &person = object.Person ? *object.Person : none;
    PersonId = person.Id;
    PersonText = person.Text;
    PersonExtra = person.Extra;
    // The dots tell that a person is linked without opening the page.
    pages->setTabText(pages->indexOf(ui->TabSheetPamiatki),
                      PersonId.isEmpty() ? QStringLiteral("Osoba z KW") : QStringLiteral("Osoba z KW (...)"));
    PageControl1Change();

    for (const auto &attrOwner : module->Attributes) {
        const TOpisAtr &attr = *attrOwner;
        const int id = attr.ID;
        // ChangedValues skips the same four ids, so this window neither fills nor writes them
        // through attribute editors.
        if (id == 6 || id == 7 || id == 8 || id == 9)
            continue;
        // a module without quantities leaves a stored quantity alone
        if (id == FixedAttr::Ilosc && module->Countable == 0)
            continue;
        // The rating has no text editor. It is held in Rating, and ChangedValues compares that
        // with ShownRating instead of asking for a field.
        if (id == FixedAttr::Ocena) {
            int rating = 0;
            ParseInteger(object.GetValueText(id, nullptr, 0), rating, 0);
            Rating = rating;
            continue;
        }
        if (IsFixedPageValue(id)) {
            const QString name = QStringLiteral("ATR_%1").arg(id);
            // A price here shows its raw stored amount, with the currency in a second editor named
            // by a suffix: ATR_31 and ATR_31_W. Prices outside the fixed page carry the W in the
            // middle, as in ATR_W_50.
            if (id % 10 == 1) {
                SetEditorValue(nullptr, nullptr, name, object.GetRawValue(id));
                ShowStoredCurrency(findChild<QComboBox *>(name + QStringLiteral("_W")), id);
            } else {
                SetEditorValue(nullptr, nullptr, name, ValueToShow(object, id, object.GetValueText(id, nullptr, 0)));
            }
            continue;
        }
        // What is left between 20 and 49, such as 24 or 44, gets no value here. ChangedValues
        // leaves out the same range, and the two loops must stay in step, or a save could write a
        // field that was never filled.
        if (id >= 20 && id <= 49)
            continue;
        if (attr.InRecordForm != 1)
            continue;
        QString text = attr.IsPrice() || attr.IsYesNo() ? object.GetRawValue(id) : ValueToShow(object, id, object.GetValueText(id, &attr, 0));
        const QString name = QStringLiteral("ATR_%1").arg(id);
        // one piece unless the object says otherwise; a save stores what the field proposes
        if (id == FixedAttr::Ilosc && module->Countable == 1 && !object.FindValue(id)) {
            text = QStringLiteral("1");
            ProposedFields.push_back(name);
        }
        SetEditorValue(&attr, attr.EditorControl, name, text);
        // every price shows its own currency, the home currency where it has none
        if (attr.IsPrice())
            ShowStoredCurrency(qobject_cast<QComboBox *>(FindEditor(QStringLiteral("ATR_W_%1").arg(id))), id);
    }
    RefreshMediaLists(-1, true, true);
    UpdatePageCaptions();
}

// Selects the stored currency, or entry 0 when the object has no such value or the stored index
// lies outside the list. With 5 entries a stored 7 shows entry 0; the 7 itself stays in the object
// as long as neither amount nor currency is changed.
void TFormDMonety::ShowStoredCurrency(QComboBox *currency, int attrId)
{
    if (!currency || !CurrentObject)
        return;
    const TDaneAtr *stored = CurrentObject->FindValue(attrId);
    const int index = stored ? stored->Currency : 0;
    currency->setCurrentIndex(index >= 0 && index < currency->count() ? index : 0);
}

// Gives the note that follows a box title: nothing when its four fields are empty, the price in
// brackets when there is one, and (...) when only other fields are filled. Kind 3 reads ATR_30 to
// ATR_33 with ATR_31 as the price, so a price of 120 gives (120).
QString TFormDMonety::GroupSummary(int kind) const
{
    const int base = kind * 10;
    const auto text = [this](int id) { return GetEditorValue(nullptr, QStringLiteral("ATR_%1").arg(id), true, nullptr); };
    const QString price = text(base + 1);
    const bool filled = !text(base).isEmpty() || !price.isEmpty() || !text(base + 2).isEmpty() || !text(base + 3).isEmpty();
    if (!filled)
        return QString();
    return price.isEmpty() ? QStringLiteral("(...)") : QStringLiteral("(") + ShownText(price) + QStringLiteral(")");
}

// Builds both captions from the editors and the document list as they stand, so it has to run
// after a change to either.
void TFormDMonety::UpdatePageCaptions()
{
    QString caption;
    const struct {
        QGroupBox *Box;
        int Kind;
    } boxes[] = {{ui->AdvGroupBoxNabycie, 3}, {ui->AdvGroupBoxSprzedaz, 4}, {ui->AdvGroupBoxWycena, 2}};
    for (const auto &entry : boxes) {
        // isHidden looks at the box's own state. isVisible would also be false for a box on a page
        // that is not open, and the caption would lose its parts.
        if (entry.Box->isHidden())
            continue;
        caption = JoinNonEmpty(caption, entry.Box->title() + GroupSummary(entry.Kind), QStringLiteral(" / "));
    }
    QTabWidget *pages = ui->PageControl1;
    pages->setTabText(pages->indexOf(ui->TabSheetNabSprzWyc), caption);
    const int documents = ui->ListViewPlikiDodatkowe->topLevelItemCount();
    pages->setTabText(pages->indexOf(ui->TabSheetDokumenty),
                      documents == 0 ? QStringLiteral("Dokumenty/ Strony WWW")
                                     : QStringLiteral("Dokumenty/ Strony WWW (%1)").arg(documents));
}

// Composes each complex attribute from up to three other fields, then copies ATR_1 to the title
// panel. A component of -1 is unused: 2, 5 and -1 read ATR_2 and ATR_5 only. A call outside
// loading also marks the window changed.
void TFormDMonety::ZmianaNazwiska()
{
    // Setting a composed text may signal a change and lead back here; InZmianaNazwiska ends such a
    // nested call at once.
    if (Loading || InZmianaNazwiska)
        return;
    InZmianaNazwiska = true;
    SetChanged(true);
    ui->PanelTytul->clear();
    const KWModulItem *module = CurrentObject && gCatalogue ? gCatalogue->FindModule(CurrentObject->KOD) : nullptr;
    if (module) {
        for (const auto &attr : module->Attributes) {
            if (!attr->IsComplex())
                continue;
            QString text;
            for (int component : {attr->ComplexAtr1, attr->ComplexAtr2, attr->ComplexAtr3}) {
                if (component != -1)
                    text = JoinNonEmpty(text, GetEditorValue(nullptr, QStringLiteral("ATR_%1").arg(component), true, nullptr),
                                        QStringLiteral(" "));
            }
            SetEditorValue(attr.get(), attr->EditorControl, QStringLiteral("ATR_%1").arg(attr->ID), text);
        }
    }
    // Read after the loop, as attribute 1 may itself be a complex one that was composed there.
    ui->PanelTytul->setText(ShownText(GetEditorValue(nullptr, QStringLiteral("ATR_1"), true, nullptr)));
    UpdatePageCaptions();
    InZmianaNazwiska = false;
}

// Looks for another object of the same module whose stored value equals this one; display texts
// play no part. ownId keeps an object from being its own duplicate. The result still belongs to
// the collection, and null means the value is free.
TObiektSK *TFormDMonety::FindObjectWithValue(const TObiektySK &objects, const QString &moduleCode, int attrId,
                                             const QString &value, int ownId)
{
    // an empty value is no duplicate: otherwise one empty object would block every other
    if (value.isEmpty())
        return nullptr;
    for (const auto &object : objects.Items) {
        if (object->KOD != moduleCode || object->ID == ownId)
            continue;
        const TDaneAtr *stored = object->FindValue(attrId);
        if (stored && stored->Value == value)
            return object.get();
    }
    return nullptr;
}

// Collects what a save has to write without touching the object: the rating, texts and currencies
// that differ from what the window showed. Everything left out here keeps its stored value.
TObjectChanges TFormDMonety::ChangedValues(const KWModulItem &module) const
{
    TObjectChanges changes;
    for (const auto &attrOwner : module.Attributes) {
        const TOpisAtr &attr = *attrOwner;
        const int id = attr.ID;
        if (id == 6 || id == 7 || id == 8 || id == 9)
            continue;
        if (id == FixedAttr::Ocena) {
            if (Rating != ShownRating)
                changes.SetText(id, QString::number(Rating));
            continue;
        }
        if (id == FixedAttr::Ilosc && module.Countable == 0)
            continue;
        const QString name = QStringLiteral("ATR_%1").arg(id);
        const bool fixed = IsFixedPageValue(id);
        QString currencyName;
        if (fixed) {
            // FillFromObject fills the fields of a hidden box too, but they are not collected, so
            // values behind a box the module does not use survive a save.
            if (BoxSetting(module, id / 10) <= 0)
                continue;
            if (id % 10 == 1)
                currencyName = name + QStringLiteral("_W");
        } else if (id >= 20 && id <= 49) {
            continue;
        } else if (attr.InRecordForm != 1) {
            continue;
        } else if (attr.IsMoney()) {
            currencyName = QStringLiteral("ATR_W_%1").arg(id);
        }
        // a field the user left as the window showed it keeps its stored value as it stands
        const bool textChanged = FieldChanged(name);
        if (textChanged) {
            // the fixed page's methods, dates and places as typed; numbers without their blanks
            const bool raw = fixed && id % 10 != 1;
            changes.SetText(id, GetEditorValue(nullptr, name, raw, fixed ? nullptr : &attr));
        }
        // a currency chosen alone changes the currency, not the amount's text
        const auto *currency = currencyName.isEmpty() ? nullptr : qobject_cast<QComboBox *>(FindEditor(currencyName));
        // A new amount takes the displayed currency with it even if that was left alone, so the
        // pair is stored as seen. With only the currency changed no text is set, which ZapiszDane
        // tests for.
        if (currency && (textChanged || FieldChanged(currencyName)))
            changes.SetCurrency(id, currency->currentIndex());
    }
    return changes;
}

// Everything that can refuse comes first: unreadable values, duplicates, then the copying of new
// documents. Up to there this method has written nothing to the object, so false leaves the edits
// in the window and the changed flag set.
bool TFormDMonety::ZapiszDane()
{
    if (!CurrentObject || !gCatalogue)
        return false;
    TObiektSK &object = *CurrentObject;
    const KWModulItem *module = gCatalogue->FindModule(object.KOD);
    if (!module) {
        Prompt::information(QStringLiteral("Brak definicji modułu!"));
        return false;
    }
    if (!CheckUnreadableValues())
        return false;
    TObjectChanges changes = ChangedValues(*module);
    // only a value the save writes can make a duplicate
    for (const auto &attr : module->Attributes) {
        const TValueChange *change = attr->Unique == 1 ? changes.Find(attr->ID) : nullptr;
        // A change of currency alone carries no text and is passed over.
        if (!change || !change->Text)
            continue;
        const QString &value = *change->Text;
        if (const TObiektSK *other = FindObjectWithValue(*gCatalogue->Objects, object.KOD, attr->ID, value, object.ID)) {
            Prompt::information(QStringLiteral("Atrybut [") + attr->Name
                                + QStringLiteral("] ma ustawiony status [Unikatowe wartości].\r\n\r\nW bazie danych jest już obiekt o nazwie [")
                                + ShownText(other->GetValueText(FixedAttr::Nazwa, nullptr, 0))
                                + QStringLiteral("], który ma taką wartość: ") + ShownText(value));
            return false;
        }
    }
    // a document that cannot be copied is no silent link to where it lay
    if (!CopyNewDocuments())
        return false;

    // Set after ChangedValues has run, so today's date takes the place of whatever the date field
    // held.
    changes.SetText(FixedAttr::DataModyfikacji, TodayDateText());
    changes.SetCurrency(FixedAttr::DataModyfikacji, 0);
    // most objects have no person: they keep no link
    if (object.Person || !PersonId.isEmpty() || !PersonText.isEmpty() || !PersonExtra.isEmpty()) {
        // A link that exists is written even when all three fields are now empty; that is how a
        // person is removed from the object.
        TObiektSK::TPersonLink &person = object.PersonLink();
        person.Id = PersonId;
        person.Text = PersonText;
        person.Extra = PersonExtra;
    }

    StoreDocuments();
    RefreshMediaLists(-1, true, false);
    // Person, documents and pictures go in before ApplyObjectChanges, so the caption callback
    // finds them already in the object.
    object.Pictures = WorkPictures;
    ApplyObjectChanges(*gCatalogue->Objects, object, changes, [this](const TObiektSK &) {
        if (OnUpdateCaption)
            OnUpdateCaption();
    });
    SetChanged(false);
    Saved = true;
    if (IsNew)
        NewObjectSaved = true;
    UpdatePageCaptions();
    // The present contents become the new point of comparison, so a second save in the same window
    // writes only what was edited since.
    RememberShownValues();
    return true;
}

// Asks about each edited line field whose text does not read as its type. The first answer other
// than No puts the focus in that field and returns false; No lets the text through and the loop
// goes on, so several questions can follow one another.
bool TFormDMonety::CheckUnreadableValues()
{
    const KWModulItem *module = CurrentObject && gCatalogue ? gCatalogue->FindModule(CurrentObject->KOD) : nullptr;
    if (!module)
        return true;
    for (const auto &attrOwner : module->Attributes) {
        const TOpisAtr &attr = *attrOwner;
        const int id = attr.ID;
        // the modification date is overwritten by the save whatever it shows
        if (id == FixedAttr::DataModyfikacji || (attr.InRecordForm != 1 && !IsFixedPageValue(id)))
            continue;
        // ChangedValues does not save these fields, and the user could not see the one a question
        // named.
        if (IsFixedPageValue(id) && BoxSetting(*module, id / 10) <= 0)
            continue;
        const QString name = QStringLiteral("ATR_%1").arg(id);
        auto *edit = qobject_cast<QLineEdit *>(attr.EditorControl ? attr.EditorControl : FindEditor(name));
        // a value the user did not touch is stored as it stands, unasked
        if (!edit || edit->isReadOnly() || !FieldChanged(name))
            continue;
        const QString type = edit->property("editType").toString();
        // a date typed the Polish way, or a price with its currency, is read here too when the
        // field was never left
        if (type == QLatin1String("DATE"))
            DateEditExit(edit);
        const QString unknownCurrency = type == QLatin1String("PRICE") ? PriceEditExit(edit) : QString();
        // Taken only after the exit handlers have run, as they may have rewritten what was typed.
        const QString text = TrimText(edit->text());
        if (IsReadableAs(type, text))
            continue;
        Prompt::Request question;
        question.icon = Prompt::Icon::Warning;
        question.caption = QStringLiteral("Uwaga");
        // A price with a currency the program does not know names that currency and lists the
        // known ones; other cases say which type the text fails to be.
        const QString why = unknownCurrency.isEmpty()
                                ? QStringLiteral("”, co nie jest ") + TypeNounForMessage(type)
                                : QStringLiteral("”, a program nie zna waluty „") + unknownCurrency
                                      + QStringLiteral("” (zna: ") + KnownCurrencyCodes().join(QStringLiteral(", "))
                                      + QStringLiteral(")");
        question.text = QStringLiteral("Pole „") + attr.DisplayName() + QStringLiteral("” zawiera „") + ShownText(text) + why
                        + QStringLiteral(".\r\n\r\nCzy poprawić wartość?\r\n\r\nTak – wróć do pola, nic nie zostanie zapisane."
                                         "\r\nNie – zapisz tekst tak, jak został wpisany.");
        question.buttons = Prompt::Yes | Prompt::No;
        // correcting is the answer that loses nothing, also when the box is closed
        question.defaultButton = Prompt::Yes;
        question.escapeButton = Prompt::Yes;
        if (Prompt::current().show(question) != Prompt::No) {
            FocusEditor(edit);
            return false;
        }
    }
    return true;
}

// Tells whether the window may close. No gives up the edits, which so far live only in the editors
// and working copies; Cancel keeps the window open.
bool TFormDMonety::FormClose()
{
    if (!IsChanged())
        return true;
    switch (Prompt::yesNoCancel(kSaveQuestion)) {
    case Prompt::Yes:
        // The result is not needed: ZapiszDane clears the changed flag only when it succeeds, and
        // the flag is tested next.
        ZapiszDane();
        // a refused save keeps the window open
        return !IsChanged();
    case Prompt::No:
        return true;
    default:
        return false;
    }
}

// Settles unsaved edits first, then loads the other object into the same window. If the id is not
// found, the window stays on its object.
void TFormDMonety::MoveToObject(int id)
{
    if (IsChanged()) {
        const Prompt::Button answer = Prompt::yesNoCancel(kSaveQuestion);
        // Cancel stays on the object, and so does a refused save
        if (answer == Prompt::Cancel)
            return;
        if (answer == Prompt::Yes && !ZapiszDane())
            return;
    }
    TObiektSK *target = gCatalogue ? gCatalogue->Objects->FindByID(id) : nullptr;
    if (!target)
        return;
    if (OnRefreshList)
        OnRefreshList(target->ID);
    // The object is taken in as an existing one, and its own neighbours are worked out afresh for
    // the next move.
    EditObject(target, false, false);
}

void TFormDMonety::SpeedButtonNextClick()
{
    MoveToObject(NextId);
}

void TFormDMonety::SpeedButtonPrevClick()
{
    MoveToObject(PrevId);
}

// Loads the object again as it is stored, so after a save in this window the saved values return,
// not those from before it. IsNew is passed on to keep the title and the disabled neighbour
// buttons of a new entry.
void TFormDMonety::BitBtnWyczyscClick()
{
    if (Prompt::yesNoCancel(QStringLiteral("Czy przywrócić wartości początkowe?")) == Prompt::Yes && CurrentObject)
        EditObject(CurrentObject, IsNew, false);
}
