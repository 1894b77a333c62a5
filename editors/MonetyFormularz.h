#pragma once
// The record window: one catalogued object created or edited at a time. Its general page holds
// one editor per attribute of the object's module, built when the module differs from the one
// the editors were built for; purchase, sale and valuation go onto a fixed page, documents onto
// another, pictures into the panel at the right.
//
// The main window calls EditObject (object, is-new, true), shows the window modally and reads
// Saved and NewObjectSaved afterwards. Calls back up to the main window go through the
// callbacks that the program's start-up installs.

#include <QDialog>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"

class QComboBox;
class QPainter;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TLookupComboBox;
class TObjectChanges;

namespace Ui {
class TFormDMonety;
}

class TFormDMonety : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDMonety(QWidget *parent = nullptr);
    ~TFormDMonety() override;

    // Measures of the hidden templates the built editors follow.
    static constexpr int kDictionaryButtonWidth = 35;
    static constexpr int kNumberEditorWidth = 129;
    static constexpr int kLabelMargin = 4;
    static constexpr int kMemoTemplateHeight = 54; // three memo lines
    static constexpr int kScrollBarAllowance = 17;
    static constexpr int kCurrencyComboWidth = 59;
    static constexpr int kLabelColumn = 145;
    static constexpr int kWheelStep = 33;
    static constexpr int kPicturesPanelWidth = 270;

    bool RecordChanged = false;
    bool BuildOnActivate = true;
    TObiektSK *CurrentObject = nullptr;
    std::vector<TPlikM> WorkPictures;
    bool Loading = false;
    bool Saved = false;
    QString PersonText;
    QString PersonId;
    QString PersonExtra;
    bool NewObjectSaved = false;
    int NextId = 0;
    int PrevId = 0;
    bool IsNew = false;
    int Rating = 0;
    int RatingLeft = 0;
    int MarkSize = 24;
    int SlotWidth = 0;
    int LayoutY = 0;
    int LeftMargin = 20;
    int RowGap = 4;
    int FieldWidth = 0;
    QWidget *NameEditor = nullptr;
    int EditorFontSize = 10;
    int LabelFontSize = 10;
    // The module the editors were built for; anything but "" and a module code forces a build.
    // Other windows empty it to have the editors built anew at the next showing.
    QString EditorsModuleCode;
    TColor EditableColour;
    TColor ReadOnlyColour;

    // Up to the main window: its caption, and its list reselecting an object.
    std::function<void()> OnUpdateCaption;
    std::function<void(int id)> OnRefreshList;

    // ---- Layout and editors (MonetyFormularzEdytory.cpp) -------------------------------------
    void ApplyFixedColours();
    void SetChanged(bool changed);
    bool IsChanged() const { return RecordChanged; }
    void BuildEditors();
    QGroupBox *CreateGroupBox(const QString &caption, int width);
    QWidget *CreateTextEditor(const TOpisAtr &attr, const QString &name, const QString &label,
                              const QString &text, int width, bool labelLeft, int leftOffset);
    QComboBox *CreateComboEditor(const QString &name, const QString &label, const QString &text,
                                 int width, bool labelLeft, int leftOffset, bool lookup);
    QWidget *CreateCheckEditor(const QString &name, const QString &caption, int width, bool labelLeft,
                               int leftOffset);
    QWidget *CreateMemoEditor(const QString &name, const QString &label, const QString &text,
                              int height, int width, bool labelLeft, int leftOffset);
    QWidget *CreateDictionaryButton(const QString &attrName, int attrId, QWidget *editor);
    void AddBottomSpacer();

    // ---- Values (MonetyFormularzWartosci.cpp) ------------------------------------------------
    // The editor of that name on the general page or the fixed page; null when there is none.
    QWidget *FindEditor(const QString &name) const;
    QString GetEditorValue(QWidget *editor, const QString &name, bool raw, const TOpisAtr *def) const;
    void SetEditorValue(const TOpisAtr *def, QWidget *editor, const QString &name, const QString &text);
    // A lookup combo drops down: the values its attribute already has in the module.
    void LadujPola(QComboBox *combo);
    // The dictionary button of an attribute.
    void ObslugaSlownika(int attrId);
    // Leaving an LN (integer) or LR edit groups its digits.
    void AdvEditWzorExit(QLineEdit *edit, bool integer);
    // Leaving a date edit turns a date written the Polish way ("15.03.2021") into "15-03-2021".
    void DateEditExit(QLineEdit *edit);
    // Leaving a price edit: a currency typed with the amount ("2 500 zł", "$12", "CHF 5") goes into
    // the currency box beside it, the amount staying in the field. Returns the mark of a currency
    // the program does not have ("45 SEK"), "" otherwise; the field then keeps what was typed.
    QString PriceEditExit(QLineEdit *edit);
    // The currency box of a price edit, fixed or built; null for any other edit.
    QComboBox *CurrencyComboOf(const QLineEdit *edit) const;

    // ---- What the user changed (MonetyFormularzZmiany.cpp) --------------------------------------
    // The text or state of every field as the window shows it now: the baseline against which a
    // save finds what the user changed. Taken after each fill and each save.
    void RememberShownValues();
    // Whether the field of that name shows other than what the window put there (a field the
    // window proposed a value for, rather than showing the stored one, counts as changed).
    bool FieldChanged(const QString &name) const;

    // ---- Values longer than their fields (MonetyFormularzDlugieWartosci.cpp) -------------------
    // The text field of an editor: the edit, an editable combo's edit or the memo; null for others.
    static QWidget *TextFieldOf(QWidget *editor);
    // The most of a value a text field shows: a line in an edit, a box of lines in a memo.
    static qsizetype ShownLimit(const QWidget *field);
    // A value longer than that: the field shows its beginning, marked as cut, read-only, and keeps
    // the whole value as it stands for the save; F2, a double click or typing opens it whole.
    void ShowCutValue(QWidget *field, const QString &value);
    // The field holds what it shows again, editable as it was built.
    void EndCutValue(QWidget *field);
    // The whole value of a cut field; none when the field shows all of its value.
    static std::optional<QString> CutValue(const QWidget *field);
    // The window with the whole value of a cut field; a changed value goes back into the field.
    void EditWholeValue(QWidget *field);

    // ---- Loading, checking and saving (MonetyFormularzZapis.cpp) -----------------------------
    // False, with the message, when the object's module is missing: the window is not to open.
    bool EditObject(TObiektSK *object, bool isNew, bool buildOnActivate);
    void FillFromObject();
    void UpdatePageCaptions();
    // kind 2 valuation, 3 purchase, 4 sale
    QString GroupSummary(int kind) const;
    void ZmianaNazwiska();
    // "Zapisz"; true when the values were stored.
    bool ZapiszDane();
    // The values of the fields the user changed, each in the program's form, and the currencies
    // chosen for them or alone.
    TObjectChanges ChangedValues(const KWModulItem &module) const;
    // Before a save: each number, price or date field whose text does not read as its type is
    // named in a question; false when the user chose to correct it (the field has the focus).
    bool CheckUnreadableValues();
    static TObiektSK *FindObjectWithValue(const TObiektySK &objects, const QString &moduleCode, int attrId,
                                          const QString &value, int ownId);
    void SpeedButtonPrevClick();
    void SpeedButtonNextClick();
    void BitBtnWyczyscClick();
    // The close question; false keeps the window open.
    bool FormClose();

    // ---- Pictures and documents (MonetyFormularzMedia.cpp) -----------------------------------
    void RefreshMediaLists(int indexToSelect, bool documents, bool pictures);
    void ListView1SelectItem();
    void Powieksz();
    void Button1Click();
    void EdycjaPliku();
    void ButtonUsunClick();
    void ButtonUruchomClick();
    void ListViewPlikiDodatkoweSelectItem();
    // The size of one picture tile for the list's current size and picture count.
    QSize PictureTileSize() const;

    // ---- Picture commands, web search and scanner (MonetyFormularzZdjecia.cpp) ---------------
    // "Wstawienie nowego zdjęcia": the files chosen become pictures, the last one selected.
    void BitBtn4Click();
    // "Usunięcie zaznaczonego zdjęcia", after the question; the file stays.
    void BitBtnUsunClick();
    void SpeedButtonGoraClick();
    void SpeedButtonDolClick();
    // One picture file dropped onto the tiles; false when it was refused (with its message).
    bool AddPictureFile(const QString &path);
    // "Szukaj": the web picture search for the selected text of the last editor, else the title.
    void InternetSearch();
    // "Skanuj": the scanner window, opened or brought forward.
    void BitBtn1Click();
    // The scanner's callback: with a window, that window takes the scan over (InsertScan);
    // without, the scanner window is brought forward. -1 when nothing was taken over.
    static int ScanFinished(QWidget *window, int value);
    // Takes the scanner's picture over as a picture or an A4 document, by the scanner's choice.
    int InsertScan();
    // The file dialog of "Wstawienie nowego zdjęcia": (parent, filter) -> chosen files, none when
    // cancelled. Tests put their own in.
    std::function<QStringList(QWidget *parent, const QString &filter)> ChoosePictureFiles;
    // The settings dialog prepared for the given pages and shown modally; installed at start-up.
    std::function<void(int mode)> OnShowSettings;
    // The filter of the picture file dialog.
    static const QString kPictureFilter;
    // ---- Rating, person page and side commands (MonetyFormularzOcena.cpp) --------------------
    // Ten marks, "on" up to the rating, and "(n/10)" beside them.
    void PaintBoxOcenaPaint(QPainter &painter);
    // A press at x in the marks' box sets the rating (the first mark at 1 clears it).
    void PaintBoxOcenaMouseDown(int x);
    // A new rating 0..10, shown; a change of the record unless loading.
    void SetRating(int rating);
    // The person page's texts and its button's caption.
    void PageControl1Change();
    // Links a person chosen in the genealogy program's picker, or unlinks the linked one.
    void ButtonWybierzUsunClick();
    // "Pomoc": the help document on the product's web page.
    void SpeedButton1Click();
    // "Drukuj": the report dialog in detail mode on this object.
    void BitBtnDrukujClick();
    // "Podgląd": the quick preview with the set "Podgląd", offering to create a missing set.
    void PodgladObiektu();
    // What a paste addressed to the window itself showed: the clipboard's text in a box. No key
    // is bound to it, since pastes belong to the edit controls.
    void ShowClipboardText();
    // The hidden transactions page and its commands, which do nothing in this build.
    void SpeedButtonInsertClick() {}
    void SpeedButtonEditClick() {}
    void SpeedButtonUsunClick() {}
    void SpeedButton3Click() {}
    void ListViewTransakcjeColumnClick() {}

    Ui::TFormDMonety *Form() const { return ui.get(); }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormActivate();
    // A page chosen by the mouse or Ctrl+Tab takes the keyboard to its first field.
    void PageChanged();
    // The first field of a page that takes the keyboard, null when none.
    QWidget *FirstFieldOf(QWidget *page) const;
    // Shows the page that holds the editor and gives it the focus.
    void FocusEditor(QWidget *editor);
    // Scrolls the general page by whole wheel steps.
    void ScrollEditors(int notches);
    // The wheel stays with the page for editors that do not have the focus.
    void GuardWheel(QWidget *editor);
    void SetUpMediaLists();
    void SetUpPictureCommands();
    // The position of the selected picture tile, -1 when none is selected.
    int SelectedPicture() const;
    // A new entry at the end of the pictures, selected, and the record changed.
    void AppendPicture(const TPlikM &picture, bool always);
    void SetUpSideCommands();
    // Unsaved changes are saved first when the user agrees; false when the command is to end.
    bool SaveBeforeReport();
    // The document rows become the object's documents, as CopyNewDocuments left them.
    void StoreDocuments();
    // With copying on, the files of new document rows go into the multimedia folder before
    // anything is saved, each row then pointing at its copy. False, with the reason told, when
    // one cannot be copied: that row stays as it is and nothing is saved.
    bool CopyNewDocuments();
    void SetUpFixedPage();
    // The stored currency of a price in its box; the home currency where the object has no price.
    void ShowStoredCurrency(QComboBox *currency, int attrId);
    // What a field holds, as compared for changes: its value text, a check box's Y/N/"", a
    // currency box's index.
    QString EditorState(QWidget *editor) const;
    // A lookup combo's list item that stands for a long value puts the whole value in the field.
    void WatchLookupChoice(QComboBox *combo);
    // The cut field the event is addressed to (its viewport's, for a memo), null when none.
    QWidget *CutFieldOfTarget(QObject *target) const;
    // Whether the event asks to change or see a cut field's value: F2, a double click, typing.
    static bool AsksForWholeValue(QEvent *event);
    void ShowCutFieldMenu(QWidget *field, const QPoint &globalPos);
    // The caption of the field's row, for the window with its whole value.
    QString FieldCaption(const QWidget *field) const;
    // Moves to the object of that ID after the save question; shared by previous and next.
    void MoveToObject(int id);
    QString ModuleTitle() const;

    std::unique_ptr<Ui::TFormDMonety> ui;
    bool InZmianaNazwiska = false;
    // Field name -> its state as the window put it there; none where the window proposed a value
    // the object does not hold (one piece of a countable object).
    std::map<QString, std::optional<QString>> ShownStates;
    // Fields filled with such a proposal since the last baseline.
    std::vector<QString> ProposedFields;
    // The rating as loaded or last saved.
    int ShownRating = 0;
};

// Created at start-up; not owned here.
extern TFormDMonety *FormDMonety;
