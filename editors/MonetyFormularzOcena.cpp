// The record window's rating marks, its person page and the commands beside the pages:
// "Pomoc", "Drukuj" and "Podgląd".
#include "editors/MonetyFormularz.h"
#include "ui_MonetyFormularz.h"

#include "core/Funkcjegeo.h"
#include "genealogy/Importkw.h"
#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/RaportListaObiektow.h"
#include "widgets/URysowanie.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The same name is looked up, shown in the question and used to create the set, so the three
// cannot drift apart.
const QString kPreviewSet = QStringLiteral("Podgląd");

// The marks' box draws and takes clicks through the window.
class RatingBoxEvents : public QObject {
public:
    explicit RatingBoxEvents(TFormDMonety *form) : QObject(form), m_form(form) {}

protected:
    // Returning true ends the event here: the box's own painting and mouse handling do not run.
    // Whatever is not handled goes on, so Tab, for example, still moves the focus.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Qt allows painting on a widget only while its paint event is handled, so the painter
            // is made here and passed to the window.
            QPainter painter(static_cast<QWidget *>(watched));
            m_form->PaintBoxOcenaPaint(painter);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            m_form->PaintBoxOcenaMouseDown(int(static_cast<QMouseEvent *>(event)->position().x()));
            return true;
        }
        // the keyboard's way to the marks: arrows one mark, Home none, End all
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const int rating = m_form->Rating;
            // -1 stands for a key that is no rating command; 0 cannot, as it is the valid result
            // of Home.
            int wanted = -1;
            if (key == Qt::Key_Right || key == Qt::Key_Plus || key == Qt::Key_Up)
                wanted = std::min(10, rating + 1);
            else if (key == Qt::Key_Left || key == Qt::Key_Minus || key == Qt::Key_Down)
                wanted = std::max(0, rating - 1);
            else if (key == Qt::Key_Home)
                wanted = 0;
            else if (key == Qt::Key_End)
                wanted = 10;
            // The key is taken even when the rating is at its limit: Right at 10 gives 10 again,
            // which SetRating ignores.
            if (wanted >= 0) {
                m_form->SetRating(wanted);
                return true;
            }
        }
        // The focus frame is part of the painting, so gaining or losing the focus needs a repaint.
        // The event itself is still passed on.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            static_cast<QWidget *>(watched)->update();
        return QObject::eventFilter(watched, event);
    }

private:
    TFormDMonety *m_form;
};

} // namespace

// Meant to run once, like SetUpMediaLists: another call would install a second filter and double
// the connections.
void TFormDMonety::SetUpSideCommands()
{
    ui->PaintBoxOcena->installEventFilter(new RatingBoxEvents(this));
    // Without a focus policy the box would get no key events and the filter's keyboard branch
    // would never run.
    ui->PaintBoxOcena->setFocusPolicy(Qt::StrongFocus);
    ui->PaintBoxOcena->setAccessibleName(QStringLiteral("Ocena"));
    for (QPushButton *button : {ui->SpeedButton1, ui->BitBtnDrukuj, ui->BitBtnPodglad})
        button->setEnabled(true);
    ui->LabelOcenaText->setText(QStringLiteral("(0/10)"));
    connect(ui->ButtonWybierzUsun, &QPushButton::clicked, this, [this] { ButtonWybierzUsunClick(); });
    connect(ui->SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(ui->BitBtnDrukuj, &QPushButton::clicked, this, [this] { BitBtnDrukujClick(); });
    connect(ui->BitBtnPodglad, &QPushButton::clicked, this, [this] { PodgladObiektu(); });
    connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(ui->SpeedButtonInsert, &QToolButton::clicked, this, [this] { SpeedButtonInsertClick(); });
    connect(ui->SpeedButtonEdit, &QToolButton::clicked, this, [this] { SpeedButtonEditClick(); });
    connect(ui->SpeedButtonUsun, &QToolButton::clicked, this, [this] { SpeedButtonUsunClick(); });
    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->ListViewTransakcje, &QTreeWidget::itemDoubleClicked, this, [this] { SpeedButtonEditClick(); });
}

// Draws ten marks in slots of equal width, each centred across its slot. With a rating of 3 the
// marks 0, 1 and 2 are "on" and the other seven "off". The label is set here as well, so a Rating
// assigned without SetRating is shown correctly at the next paint.
void TFormDMonety::PaintBoxOcenaPaint(QPainter &painter)
{
    const int inset = (SlotWidth - MarkSize) / 2;
    ui->LabelOcenaText->setText(QStringLiteral("(") + QString::number(Rating) + QStringLiteral("/10)"));
    const QString on = gProgramFolder + QStringLiteral("IMG/on.png");
    const QString off = gProgramFolder + QStringLiteral("IMG/off.png");
    for (int i = 0; i < 10; ++i) {
        const int x = i * SlotWidth + RatingLeft + inset;
        const QRect rect(QPoint(x, inset), QPoint(x + MarkSize - 1, MarkSize - 1));
        DrawPictureInRect(painter, rect, 0, false, i < Rating ? on : off, -1, true, nullptr, nullptr, nullptr, false, 1,
                          false);
    }
    if (ui->PaintBoxOcena->hasFocus()) {
        painter.setPen(QPen(ui->PaintBoxOcena->palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // One pixel less on the right and bottom, because drawRect with a one pixel pen would
        // otherwise draw those two edges outside the box.
        painter.drawRect(ui->PaintBoxOcena->rect().adjusted(0, 0, -1, -1));
    }
}

// Turns a click into a rating. Left of the marks gives 0, and past the last slot the click is
// ignored. If a slot were 20 wide, 45 from RatingLeft would give 45 / 20 + 1 = 3, and the very
// edge at 200 would give 11, which is cut to 10.
void TFormDMonety::PaintBoxOcenaMouseDown(int x)
{
    int rating = 0;
    if (x >= RatingLeft) {
        x -= RatingLeft;
        if (x > 10 * SlotWidth)
            return;
        rating = std::min(10, x / SlotWidth + 1);
    }
    // the first mark clicked again clears the rating
    if (rating == 1 && Rating == 1)
        rating = 0;
    SetRating(rating);
}

// An unchanged rating returns early, so it does not mark the record as changed. The value is not
// checked against 0 to 10 here; the mouse and keyboard handlers limit it before they call.
void TFormDMonety::SetRating(int rating)
{
    if (rating == Rating)
        return;
    Rating = rating;
    ui->LabelOcenaText->setText(QStringLiteral("(") + QString::number(Rating) + QStringLiteral("/10)"));
    ui->PaintBoxOcena->update();
    if (!Loading)
        SetChanged(true);
}

// Brings the person page in line with the three person fields. An empty PersonId means no link,
// and that alone decides whether the button offers to choose or to remove.
void TFormDMonety::PageControl1Change()
{
    ui->ButtonWybierzUsun->setText(PersonId.isEmpty() ? QStringLiteral("Wybierz osobę z programu KW")
                                                      : QStringLiteral("Usuń powiązanie"));
    ui->AdvEditKWDaneOsoby->setText(PersonText);
    ui->AdvEditKWDaneOsobyID->setText(PersonExtra);
}

// One button with two actions: without a linked person it opens the picker, otherwise it clears
// the link without asking. Leaving the picker without a usable choice changes no field and does
// not mark the record as changed.
void TFormDMonety::ButtonWybierzUsunClick()
{
    if (PersonId.isEmpty()) {
        TFormListaOsobGQ *picker = FormListaOsobGQ;
        if (!picker) {
            PageControl1Change();
            return;
        }
        picker->SingleSelection = true;
        picker->SetDataFile(gPlikKW, false);
        picker->exec();
        // The order of the tests matters: front() must not be called on an empty list. Only the
        // first chosen id counts, and one that is not found in the loaded data is treated like no
        // choice.
        const KW_Osoba *person =
            picker->ChosenIds.empty() || !gGenealogyData ? nullptr : gGenealogyData->FindPerson(picker->ChosenIds.front());
        if (!person) {
            PageControl1Change();
            return;
        }
        PersonId = QString::number(picker->ChosenIds.front());
        PersonText = GetPersonDisplayName(*person, 4, false, QString(), QString());
        // Each call takes the text so far and its result replaces it, so the order here, name,
        // birth, death, has to be kept.
        PersonText = FormatBirthLine(*person, PersonText, QStringLiteral(" "), QStringLiteral("ur. "), false, false);
        PersonText = FormatDeathLine(*person, PersonText, QStringLiteral(" "), QStringLiteral("zm. "), false, true);
        PersonExtra = person->IdText();
    } else {
        PersonId.clear();
        PersonText.clear();
        PersonExtra.clear();
    }
    ui->AdvEditKWDaneOsoby->setText(PersonText);
    ui->AdvEditKWDaneOsobyID->setText(PersonExtra);
    if (!Loading)
        SetChanged(true);
    PageControl1Change();
}

void TFormDMonety::SpeedButton1Click()
{
    // The file name is appended directly, so the site address has to end with its own slash.
    Shell::openOrTell(gProductSiteUrl + QStringLiteral("help_item.pdf"));
}

// Tells the caller whether to go on. An unchanged record passes without a question; any answer
// other than Yes stops the report and leaves the edits unsaved in the window.
bool TFormDMonety::SaveBeforeReport()
{
    if (!IsChanged())
        return true;
    if (Prompt::yesNoCancel(QStringLiteral("Aby skorzystać z tej funkcji należy zapisać dane. Czy zapisać dane?"),
                            QStringLiteral("Uwaga"))
        != Prompt::Yes)
        return false;
    // a refused save goes on with what is stored
    ZapiszDane();
    return true;
}

// The object is tested first, so an empty window never raises the question about saving.
void TFormDMonety::BitBtnDrukujClick()
{
    if (!CurrentObject || !SaveBeforeReport())
        return;
    TFormRaportListaObiektow *dialog = FormRaportListaObiektow;
    if (!dialog)
        return;
    // The dialog is shared, so ids left from an earlier use are removed before this one object is
    // added.
    dialog->SelectedIds.clear();
    dialog->SelectedIds.push_back(CurrentObject->ID);
    dialog->Prepare(false, QString(), CurrentObject->KOD);
    dialog->SetSelectedOnly(true);
    dialog->exec();
}

// A result of 0 from the preview is taken to mean that the set does not exist. The user is then
// offered to create it, and after the editor closes the preview is tried once more. A second 0 is
// not reported, so the question cannot repeat itself in a loop.
void TFormDMonety::PodgladObiektu()
{
    if (!CurrentObject || !SaveBeforeReport())
        return;
    KWModulItem *module = gCatalogue ? gCatalogue->FindModule(CurrentObject->KOD) : nullptr;
    TFormRaportListaObiektow *dialog = FormRaportListaObiektow;
    if (!module || !dialog)
        return;
    if (dialog->PreviewObjectWithSet(module, CurrentObject, CurrentObject->ID, kPreviewSet) != 0)
        return;
    if (Prompt::yesNoCancel(QStringLiteral("Nie zdefiniowano zestawu atrybutów o nazwie [") + kPreviewSet
                                + QStringLiteral("].\r\n\r\nCzy chcesz utworzyć taki zestaw?"),
                            QStringLiteral("Uwaga"))
        != Prompt::Yes)
        return;
    TFormEdycjaZestawu *editor = FormEdycjaZestawu;
    if (!editor)
        return;
    editor->Module = module;
    // The set is created before the list is loaded, so that the list already contains the name it
    // is asked to show.
    editor->EnsureSet(kPreviewSet);
    editor->LoadSetList(1, module, kPreviewSet);
    editor->exec();
    dialog->PreviewObjectWithSet(module, CurrentObject, CurrentObject->ID, kPreviewSet);
}

// A clipboard without text, such as one holding only a picture, gives an empty message.
void TFormDMonety::ShowClipboardText()
{
    Prompt::information(QGuiApplication::clipboard()->text());
}
