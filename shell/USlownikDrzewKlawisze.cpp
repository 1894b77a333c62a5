// The main window's keys: F1 anywhere in the program, and the window's own keys, taken by their
// key alone whatever Shift, Ctrl or Alt are held, before any menu shortcut sees them.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/Shell.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// The help page beside the program.
const QString kHelpFileName = QStringLiteral("help.html");

// A text box with the focus keeps its keys: "+" stays typeable in the quick-search boxes.
bool IsTextBox(const QWidget *focus)
{
    if (!focus)
        return false;
    if (auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->isEditable();
    return qobject_cast<const QLineEdit *>(focus) || qobject_cast<const QTextEdit *>(focus)
           || qobject_cast<const QPlainTextEdit *>(focus) || qobject_cast<const QAbstractSpinBox *>(focus);
}

// Watches the whole program's keys for the main window.
class TMainWindowKeys : public QObject
{
public:
    explicit TMainWindowKeys(TFormSlownikDrzew *window)
        : QObject(window), m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~TMainWindowKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // a key the control did not take travels up to its parents: it is judged by the control
        // that had it first
        if (event == m_event && key->timestamp() == m_timestamp && type == m_type && m_firstReceiver)
            widget = m_firstReceiver;
        m_event = event;
        m_timestamp = key->timestamp();
        m_type = type;
        m_firstReceiver = widget;
        std::function<void()> action = m_window->KeyAction(*key, widget);
        if (!action)
            return false;
        // the key is ours: no menu shortcut takes it, and it acts once, when it arrives
        event->accept();
        if (type == QEvent::KeyPress)
            action();
        return true;
    }

private:
    TFormSlownikDrzew *m_window;
    // The key event seen last and the control it reached first.
    const QEvent *m_event = nullptr;
    quint64 m_timestamp = 0;
    QEvent::Type m_type = QEvent::None;
    QPointer<QWidget> m_firstReceiver;
};

} // namespace

void TFormSlownikDrzew::SetUpKeys()
{
    new TMainWindowKeys(this);
}

std::function<void()> TFormSlownikDrzew::KeyAction(const QKeyEvent &key, QWidget *target)
{
    if (key.key() == Qt::Key_F1)
        return [] { Shell::openOrTell(gProgramFolder + kHelpFileName); };
    // the window's own keys, while it has the keyboard and no menu is open
    if (target->window() != this || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return {};
    const bool textBox = IsTextBox(target);
    switch (key.key()) {
    case Qt::Key_Insert:
        return textBox ? std::function<void()>() : [this] { SpeedButtonDodajClick(); };
    case Qt::Key_Plus:
        if (!(key.modifiers() & Qt::KeypadModifier) || textBox)
            return {};
        return [this] { SpeedButtonDodajClick(); };
    case Qt::Key_F10:
        return [this] { WyczyscFiltrOsob(); };
    case Qt::Key_F2:
        return [this] { WyszukajOsoby(); };
    case Qt::Key_F3:
        return [] {};
    case Qt::Key_F5:
        return [this] { OdswiezListe(); };
    case Qt::Key_Delete:
        if (SelectedRows().empty() || (target != ui->ListViewOsoby && target != ui->ListViewOsobyKafelki))
            return {};
        return [this] { BitBtnUsunOsobeClick(); };
    default:
        return {};
    }
}

QString HelpFileName()
{
    return kHelpFileName;
}
