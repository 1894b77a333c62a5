// Every dialog the program makes, walked by the keyboard: Enter on each focused push or tool
// button presses that button, Enter in a field does what the dialog gives it (its default button,
// moving on, or nothing), the default button is the one marked, and Escape closes the dialog
// wherever the keyboard stands in it. A dialog the program makes that the table below does not
// name fails the walk: a new dialog comes with its Enter.
#include "CommandsFixture.h"

#include "editors/MonetyFormularz.h"
#include "editors/USkanowanie.h"
#include "shell/InputHaslo.h"
#include "shell/PasswordDlg.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <optional>
#include <set>

namespace {

enum class FieldEnter {
    Default, // presses the default button
    MovesOn, // goes to the next control, as Tab does
    None,    // presses no button
};

struct DialogCase {
    const char *name;          // the dialog's object name
    const char *defaultButton; // the marked button Enter in a field presses; "" for none
    FieldEnter fieldEnter;
    const char *field;         // the field Enter is pressed in; "" for the first of the tab order
};

void PrintTo(const DialogCase &c, std::ostream *out)
{
    *out << c.name;
}

// The dialogs made only when they are needed; the rest are made at start-up.
const std::set<std::string> kMadeWhenNeeded = {"TFormSkanowanie", "TPasswordDlg", "TInputHaslo"};

const DialogCase kDialogs[] = {
    // shared small dialogs
    {"TFormPytanie", "ButtonNie", FieldEnter::Default, "-"},
    {"TFormTekst", "ButtonAkceptuj", FieldEnter::Default, ""},
    {"TFormWyborPol", "ButtonWybierz", FieldEnter::Default, "-"},
    {"TFormSortujOsoby", "ButtonZastosuj", FieldEnter::Default, ""},
    {"TFormFormularzEdycjaPolaRaportu", "ButtonZastosuj", FieldEnter::Default, ""},
    {"TFormWczytywanieDanych", "ButtonZamknij", FieldEnter::Default, "-"},
    {"TOProgramie", "ButtonZamknij", FieldEnter::Default, "-"},
    {"TFormDaneDemo", "Button1", FieldEnter::Default, "-"},
    {"TFormSlownikWybor", "ButtonWybierz", FieldEnter::Default, "-"},
    {"TFormSlownikEdycja", "ButtonZapisz", FieldEnter::Default, "-"},
    {"TFormZestawyParametrow", "ButtonZapisz", FieldEnter::Default, "-"},
    {"TFormEdycjaPliku", "ButtonZapisz", FieldEnter::Default, ""},
    // main window's dialogs
    {"TFormImportCSV", "BitBtn1", FieldEnter::Default, ""},
    {"TFormSzukajOsoby", "BitBtn1", FieldEnter::Default, ""},
    {"TFormKonfiguratorNarzedzi", "", FieldEnter::None, "-"},
    {"TFormEdycjaNarzedzia", "BitBtn1", FieldEnter::Default, ""},
    {"TFormUstawieniaProgramu", "BitBtnZapisz", FieldEnter::Default, ""},
    {"TFormDokumentyDownload", "BitBtnStart", FieldEnter::Default, ""},
    {"TFormListaFolderowNaZdjecia", "", FieldEnter::None, "-"},
    {"TFormDodawanieMonet", "BitBtnZapisz", FieldEnter::Default, ""},
    {"TPasswordDlg", "SBHaslo", FieldEnter::Default, ""},
    {"TInputHaslo", "OKBtn", FieldEnter::Default, ""},
    // record window and its windows
    {"TFormDMonety", "", FieldEnter::MovesOn, ""},
    {"TFormPwiekszenie", "Button2", FieldEnter::Default, "-"},
    {"TFormZnajdzZdjecie", "", FieldEnter::None, "-"},
    {"TFormSkanuj", "", FieldEnter::None, "-"},
    {"TFormSkanowanie", "ButtonSkanuj", FieldEnter::Default, ""},
    // definition editors
    {"TEdytorObiektowForm", "", FieldEnter::None, ""},
    {"TFormAtrybutEdycja", "BitBtn1", FieldEnter::Default, ""},
    {"TFormListaModulow", "SpeedButtonDodajAtr", FieldEnter::Default, "-"},
    {"TFormDostosujKolumny", "BitBtn2", FieldEnter::Default, ""},
    // reports
    {"TFormRaportListaObiektow", "BitBtnRaportLista", FieldEnter::Default, ""},
    {"TFormEdycjaZestawu", "", FieldEnter::None, ""},
    {"TFormRaportStatystykaMonety", "BitBtn2", FieldEnter::Default, ""},
    {"frmPreview", "", FieldEnter::None, ""},
    // person picker
    {"TFormListaOsobGQ", "", FieldEnter::None, ""},
};

bool IsPushOrToolButton(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget);
}

// What a user can put the keyboard on and type into or tick: no list, whose Enter is its own.
bool IsField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget);
}

bool Reachable(const QWidget *widget, const QWidget *dialog)
{
    return widget->isVisibleTo(dialog) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

QWidget *FirstField(QWidget *dialog)
{
    for (QWidget *next = dialog->nextInFocusChain(); next && next != dialog; next = next->nextInFocusChain()) {
        if (next->window() == dialog && IsField(next) && !next->focusProxy() && Reachable(next, dialog))
            return next;
    }
    return nullptr;
}

// A prompt that answers every box as its close box would, so that no press can block.
class DismissingPrompt : public Prompt
{
public:
    DismissingPrompt() : previous_(Prompt::install(this)) {}
    ~DismissingPrompt() override { Prompt::install(previous_); }
    Button show(const Request &request) override { return dismissAnswer(request.buttons); }

private:
    Prompt *previous_;
};

// Closes any modal window that a press opens besides the dialog walked.
class ModalCloser
{
public:
    explicit ModalCloser(QWidget *walked)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [walked] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal != walked) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

class EveryDialogKeysTest : public CommandsTest, public ::testing::WithParamInterface<DialogCase>
{
protected:
    // The dialog as the program has it; one made only when needed is made here.
    QDialog *dialogNamed(const QString &name)
    {
        if (name == QLatin1String("TFormSkanowanie"))
            return own(std::make_unique<TFormSkanowanie>(FormSlownikDrzew));
        if (name == QLatin1String("TPasswordDlg"))
            return own(std::make_unique<TPasswordDlg>(FormSlownikDrzew));
        if (name == QLatin1String("TInputHaslo"))
            return own(std::make_unique<TInputHaslo>(FormSlownikDrzew));
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name)
                return qobject_cast<QDialog *>(window);
        }
        return nullptr;
    }

    QDialog *own(std::unique_ptr<QDialog> dialog)
    {
        made_ = std::move(dialog);
        return made_.get();
    }

    // The program started on a catalogue, every box it shows dismissed, and the dialog of the
    // case ready to walk.
    void openWalked(const DialogCase &c, QDialog *&dialog)
    {
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        prompt_.emplace();
        dialog = dialogNamed(QLatin1String(c.name));
        ASSERT_NE(dialog, nullptr) << c.name;
        // the record window builds its fields for the object it shows
        if (dialog == FormDMonety) {
            ASSERT_TRUE(FormDMonety->EditObject(object(100001), false, true));
        }
    }

    void TearDown() override
    {
        prompt_.reset();
        made_.reset();
        CommandsTest::TearDown();
    }

private:
    std::optional<DismissingPrompt> prompt_;
    std::unique_ptr<QDialog> made_;
};

} // namespace

TEST_F(EveryDialogKeysTest, EveryDialogOfTheProgramIsWalked)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    std::set<std::string> walked;
    for (const DialogCase &c : kDialogs)
        walked.insert(c.name);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == FormSlownikDrzew || (type != Qt::Window && type != Qt::Dialog))
            continue;
        const std::string name = window->objectName().toStdString();
        // every window of the program but the main one is a dialog, which the keys need
        EXPECT_TRUE(window->inherits("QDialog")) << name << " (" << window->metaObject()->className() << ")";
        EXPECT_TRUE(walked.count(name)) << "the dialog " << name << " (" << window->metaObject()->className()
                                        << ") is not walked: add it with its Enter";
        EXPECT_FALSE(kMadeWhenNeeded.count(name)) << name << " is made at start-up now";
    }
}

TEST_P(EveryDialogKeysTest, EnterPressesTheFocusedButtonAndInAFieldTheDefault)
{
    const DialogCase &c = GetParam();
    QDialog *dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWalked(c, dialog));

    // the presses are counted, not acted on: what each button does is tested where it is built
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    std::map<QAbstractButton *, std::unique_ptr<QSignalSpy>> spies;
    for (QAbstractButton *button : buttons) {
        if (!IsPushOrToolButton(button))
            continue;
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::disconnect(button, &QAbstractButton::pressed, nullptr, nullptr);
        QObject::disconnect(button, &QAbstractButton::released, nullptr, nullptr);
        QObject::disconnect(button, &QAbstractButton::toggled, nullptr, nullptr);
        spies[button] = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
    }
    const auto pressedNames = [&] {
        QStringList names;
        for (auto &[button, spy] : spies) {
            if (!spy->isEmpty())
                names.append(button->objectName());
            spy->clear();
        }
        return names;
    };
    ModalCloser closer(dialog);
    ASSERT_NO_FATAL_FAILURE(ActivateWindow(dialog));

    // the default button is marked, and no other
    QStringList marked;
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->isDefault() && button->isVisibleTo(dialog))
            marked.append(button->objectName());
    }
    EXPECT_EQ(marked.join(u',').toStdString(), c.defaultButton);

    for (auto &[button, spy] : spies) {
        if (!dialog->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(ActivateWindow(dialog));
        }
        if (button->window() != dialog || !Reachable(button, dialog))
            continue;
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
        pressedNames();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(pressedNames().join(u',').toStdString(), button->objectName().toStdString()) << "Enter on a button";
    }

    if (QLatin1String(c.field) == QLatin1String("-")) {
        EXPECT_EQ(FirstField(dialog), nullptr) << "the dialog has a field now: name what Enter does in it";
        return;
    }
    if (!dialog->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(ActivateWindow(dialog));
    }
    QWidget *field = *c.field ? dialog->findChild<QWidget *>(QLatin1String(c.field)) : FirstField(dialog);
    ASSERT_NE(field, nullptr) << "no field in " << c.name;
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
    // something typed, as a user does before Enter (a button may wait for it)
    if (auto *edit = qobject_cast<QLineEdit *>(field); edit && !edit->isReadOnly())
        QTest::keyClicks(edit, QStringLiteral("1"));
    pressedNames();
    QTest::keyClick(field, Qt::Key_Return);
    const std::string pressed = pressedNames().join(u',').toStdString();
    SCOPED_TRACE("Enter in " + field->objectName().toStdString());
    switch (c.fieldEnter) {
    case FieldEnter::Default:
        // a disabled default button is not pressed, and no other is
        EXPECT_EQ(pressed, dialog->findChild<QPushButton *>(QLatin1String(c.defaultButton))->isEnabled() ? c.defaultButton : "");
        break;
    case FieldEnter::MovesOn:
        EXPECT_EQ(pressed, "");
        EXPECT_FALSE(field->hasFocus());
        EXPECT_TRUE(dialog->isVisible());
        break;
    case FieldEnter::None:
        EXPECT_EQ(pressed, "");
        break;
    }
}

TEST_P(EveryDialogKeysTest, EscapeClosesTheDialogFromWhereverTheFocusIs)
{
    const DialogCase &c = GetParam();
    QDialog *dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWalked(c, dialog));
    ModalCloser closer(dialog);
    // every place the keyboard can stand in the dialog, each time with the dialog opened again
    // (a dialog may build some of its buttons anew when it opens)
    const auto places = [dialog] {
        QList<QWidget *> found;
        for (QWidget *next = dialog->nextInFocusChain(); next && next != dialog; next = next->nextInFocusChain()) {
            if (next->window() == dialog && !next->focusProxy() && Reachable(next, dialog))
                found.append(next);
        }
        return found;
    };
    for (qsizetype i = 0;; ++i) {
        ASSERT_NO_FATAL_FAILURE(ActivateWindow(dialog));
        const QList<QWidget *> now = places();
        if (i >= now.size())
            break;
        QWidget *place = now[i];
        place->setFocus(Qt::TabFocusReason);
        if (!place->hasFocus())
            continue;
        const QString where = place->objectName();
        QTest::keyClick(place, Qt::Key_Escape);
        QTRY_VERIFY2_WITH_TIMEOUT(!dialog->isVisible(),
                                  qPrintable(QStringLiteral("Escape in %1 left %2 open").arg(where, dialog->objectName())),
                                  1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialogKeysTest, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase> &info) { return std::string(info.param.name); });
