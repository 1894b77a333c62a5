#pragma once
// The main window started over the object commands' catalogue (tests/fixtures/shell/commands):
// "Monety" (MON: Dukat with the picture "#dukat.png", Talar, Grosz, Denar), "Książki" (KS: a
// 30-character name padded with blanks, Lalka), "Płyty & kasety" (PL: Abbey Road), "Archiwum"
// (ARCH, empty) and one object of the unknown module "ZZZ", kept whole. The window is shown and
// active, the list or its tiles have the keyboard.
#include "MainWindowFixture.h"
#include "support/ModalScript.h"
#include "support/PictureFiles.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "shell/ListaObiektowModel.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

#include <memory>

class CommandsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        prompt_ = std::make_unique<ScriptedPrompt>();
        shell_ = std::make_unique<RecordingShell>();
    }

    void TearDown() override
    {
        MainWindowTest::TearDown();
        shell_.reset();
        prompt_.reset();
    }

    QString dataRoot() const { return documents() + QStringLiteral("/Trovanta/"); }
    QString media() const { return dataRoot() + QStringLiteral("BazaDanych/Multimedia/"); }

    // The program started over the fixture as the given edition, the module shown, the window
    // active; tiles instead of the list when asked.
    void startWithCatalogue(const QString &module = QStringLiteral("ALL"), bool tiles = false,
                            const QString &exeName = QStringLiteral("trovanta"))
    {
        const QString root = exeName == QLatin1String("trovanta") ? dataRoot()
                                                                   : documents() + QStringLiteral("/Monety/");
        WriteTextFile(root + QStringLiteral("BazaDanych/baza.xml"),
                      ReadTextFile(TestEnv::fixture(QStringLiteral("shell/commands/baza.xml"))));
        PictureFiles::write(root + QStringLiteral("BazaDanych/Multimedia/dukat.png"), 60, 40, Qt::yellow);
        start(exeName);
        FormSlownikDrzew->FormActivate();
        ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
        showModule(module);
        // the view buttons' tags: 9 the list, 10 the tiles
        FormSlownikDrzew->SBLVListaClick(tiles ? 10 : 9);
        FormSlownikDrzew->show();
        FormSlownikDrzew->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FormSlownikDrzew));
        // the content shows without waiting for the reveal timer
        FormSlownikDrzew->Timer1Timer();
        shownView()->setFocus();
        // what the load told about the object of the unknown module is no concern here
        prompt_->clear();
    }

    static void showModule(const QString &code)
    {
        FormSlownikDrzew->SelectModule(code, false);
        FormSlownikDrzew->BuildColumns(code, gColumnSettings->GetSetName(code), false);
        FormSlownikDrzew->FillList(-1, false);
        FormSlownikDrzew->RefreshList(-1);
    }

public:
    static QTableView *list() { return FormSlownikDrzew->findChild<QTableView *>(QStringLiteral("ListViewOsoby")); }
    static QListView *tiles() { return FormSlownikDrzew->findChild<QListView *>(QStringLiteral("ListViewOsobyKafelki")); }
    static QAbstractItemView *shownView()
    {
        return list()->isVisible() ? static_cast<QAbstractItemView *>(list()) : static_cast<QAbstractItemView *>(tiles());
    }
    static TListaObiektowModel *model() { return FormSlownikDrzew->ListModel; }
    static TObiektSK *object(int id) { return gCatalogue->Objects->FindByID(id); }
    static QAction *item(const char *name) { return FormSlownikDrzew->MenuItem(name); }

    // The IDs the list shows, in order.
    static QList<int> listedIds()
    {
        QList<int> ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            ids.append(model()->IdAt(row));
        return ids;
    }

    // Selects the objects' rows as a user does with Ctrl held, the first one becoming current;
    // none clears the selection.
    static void selectIds(std::initializer_list<int> ids)
    {
        QItemSelectionModel *selection = list()->selectionModel();
        selection->clear();
        bool first = true;
        for (int id : ids) {
            const QModelIndex index = model()->index(model()->RowOfId(id), 0);
            ASSERT_TRUE(index.isValid()) << id;
            if (first)
                selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            first = false;
        }
    }

    // Answers the next yes/no question with its button ("ButtonTak" or "ButtonNie") and keeps its
    // text.
    static ModalScript *answer(const char *button, QString *question)
    {
        return new ModalScript([button, question](QDialog *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelTekstPytania")); label && question)
                *question = label->text();
            auto *pressed = dialog->findChild<QPushButton *>(QLatin1String(button));
            if (pressed)
                pressed->click();
            else
                dialog->reject();
        });
    }

    // The main window active again once a question has closed, as a desktop makes it (the
    // offscreen platform gives the activation back to no one).
    static void waitActive() { ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew)); }

    // Closes whatever modal window opens next, keeping its title.
    static ModalScript *closeWindow(QString *title)
    {
        return new ModalScript([title](QDialog *dialog) {
            if (title)
                *title = dialog->windowTitle();
            dialog->reject();
        });
    }

    static QByteArray digest(const QString &path)
    {
        return QCryptographicHash::hash(ReadTextFile(path), QCryptographicHash::Md5);
    }

    // Handles the modal windows that open one after another, each with the next action.
    class DialogSequence
    {
    public:
        explicit DialogSequence(std::vector<std::function<void(QDialog *)>> actions)
            : actions_(std::move(actions))
        {
            timer_.setInterval(10);
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (dialog && next_ < actions_.size())
                    actions_[next_++](dialog);
            });
            timer_.start();
        }
        size_t handled() const { return next_; }

    private:
        std::vector<std::function<void(QDialog *)>> actions_;
        size_t next_ = 0;
        QTimer timer_;
    };

    static std::function<void(QDialog *)> press(const char *button, QString *question = nullptr)
    {
        return [button, question](QDialog *dialog) {
            if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("LabelTekstPytania")); label && question)
                *question = label->text();
            if (auto *pressed = dialog->findChild<QPushButton *>(QLatin1String(button)))
                pressed->click();
            else
                dialog->reject();
        };
    }

    static std::function<void(QDialog *)> close(QString *name = nullptr)
    {
        return [name](QDialog *dialog) {
            if (name)
                *name = dialog->objectName();
            dialog->reject();
        };
    }

protected:
    std::unique_ptr<ScriptedPrompt> prompt_;
    std::unique_ptr<RecordingShell> shell_;
};

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
