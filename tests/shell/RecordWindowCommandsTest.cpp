// Adding and editing objects from the main window: "Dodaj" and its keys, the module menu, the
// record window opened for a new or the selected object, and what the list shows afterwards.
#include "ObjectListFixture.h"

#include "support/ModalScript.h"

#include "editors/MonetyFormularz.h"
#include "editors/UPwiekszenie.h"
#include "shell/SzczegolyPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// What the record window showed, and the name typed into it before "Zapisz" (none: closed as is).
struct RecordSession {
    QString title;
    QString nameShown;
};

ModalScript *TypeNameAndSave(RecordSession &session, const QString &name)
{
    return new ModalScript([&session, name](QDialog *dialog) {
        session.title = dialog->windowTitle();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("ATR_1"));
        session.nameShown = edit ? edit->text() : QStringLiteral("<no name editor>");
        if (edit && !name.isNull()) {
            edit->setText(name);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz")), Qt::LeftButton);
        }
        dialog->reject();
    });
}

void Activate()
{
    ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew));
}

} // namespace

using RecordWindowCommandsTest = ObjectListTest;

TEST_F(RecordWindowCommandsTest, InsertWithAllShownOffersTheModules)
{
    startWithCatalogue(QStringLiteral("ALL"));
    Activate();
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Insert);
    QMenu *menu = FormSlownikDrzew->PopupMenuTypyObiektow;
    ASSERT_TRUE(menu->isVisible());
    QStringList items;
    for (QAction *item : menu->actions()) {
        if (!item->isSeparator())
            items << item->text();
    }
    menu->hide();
    EXPECT_EQ(items.first(), "Obiekt");
    EXPECT_EQ(items.last(), "Edytor zbiorów...");
    EXPECT_FALSE(items.contains(QStringLiteral("Wszystkie")));

    // a module's item makes a new object of it
    RecordSession session;
    std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QStringLiteral("Z menu")));
    menu->actions().first()->trigger();
    EXPECT_TRUE(script->ran());
    EXPECT_EQ(session.title, "Obiekt - nowy wpis");
}

TEST_F(RecordWindowCommandsTest, InsertOpensANewEntryAndTheSavedObjectIsListed)
{
    startWithCatalogue();
    Activate();
    const int before = gCatalogue->FindModule(QStringLiteral("KOL"))->ObjectCount;
    const int id = gCatalogue->Objects->LastID + 1;
    RecordSession session;
    std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QStringLiteral("Nowy ząb")));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Insert);
    ASSERT_TRUE(script->ran());
    EXPECT_EQ(session.title, "Obiekt - nowy wpis");
    EXPECT_EQ(session.nameShown, "");

    const TObiektSK *object = gCatalogue->Objects->FindByID(id);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRawValue(FixedAttr::Nazwa), "Nowy ząb");
    EXPECT_EQ(object->GetRawValue(FixedAttr::ID), QString::number(id));
    EXPECT_EQ(object->GetRawValue(FixedAttr::DataWprowadzenia), "17-05-2024");
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("KOL"))->ObjectCount, before + 1);
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), id);
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
    // the list takes the focus back, as list or as tiles
    QWidget *shown = list()->isVisible() ? static_cast<QWidget *>(list()) : tiles();
    EXPECT_EQ(FormSlownikDrzew->focusWidget(), shown);
}

TEST_F(RecordWindowCommandsTest, NumpadPlusAddsButStaysTypeableInTheSearchBox)
{
    startWithCatalogue();
    Activate();
    bool opened = false;
    {
        ModalScript script([&](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
        auto *search = FormSlownikDrzew->findChild<QLineEdit *>(QStringLiteral("ButtonedEditFiltrNazwa"));
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(search->text(), "+");
        EXPECT_FALSE(opened);
        search->clear();
    }
    RecordSession session;
    std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QString()));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(script->ran());
    EXPECT_EQ(session.title, "Obiekt - nowy wpis");
}

TEST_F(RecordWindowCommandsTest, AnAbandonedObjectLeavesNothingButUsesItsNumber)
{
    startWithCatalogue();
    const int count = gCatalogue->Objects->GetCount(false);
    const int first = gCatalogue->Objects->LastID + 1;
    // new objects are made only from the active main window
    Activate();
    {
        RecordSession session;
        std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QString()));
        FormSlownikDrzew->SpeedButtonDodajClick();
        ASSERT_TRUE(script->ran());
    }
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), count);
    EXPECT_EQ(gCatalogue->Objects->FindByID(first), nullptr);
    EXPECT_FALSE(gCatalogue->IsModified());

    Activate();
    RecordSession session;
    std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QStringLiteral("Drugi")));
    FormSlownikDrzew->SpeedButtonDodajClick();
    EXPECT_EQ(gCatalogue->Objects->FindByID(first), nullptr);
    ASSERT_NE(gCatalogue->Objects->FindByID(first + 1), nullptr);
}

TEST_F(RecordWindowCommandsTest, EnterEditsTheSelectedObject)
{
    startWithCatalogue();
    Activate();
    selectRows({1});
    const int id = FormSlownikDrzew->FocusedObjectId();
    TObiektSK *object = gCatalogue->Objects->FindByID(id);
    const QString oldName = object->GetRawValue(FixedAttr::Nazwa);
    EXPECT_TRUE(button("SpeedButtonEdytuj")->isEnabled());

    RecordSession session;
    std::unique_ptr<ModalScript> script(TypeNameAndSave(session, QStringLiteral("Poprawiony")));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_TRUE(script->ran());
    EXPECT_EQ(session.title, "Obiekt - edycja wpisu");
    EXPECT_EQ(session.nameShown, oldName);
    EXPECT_EQ(object->GetRawValue(FixedAttr::Nazwa), "Poprawiony");
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), id);
    EXPECT_EQ(cell(1, FixedAttr::Nazwa), "Poprawiony");
    EXPECT_EQ(FormSlownikDrzew->DetailsPanel()->CurrentObjectId(), id);
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
}

TEST_F(RecordWindowCommandsTest, PictureViewerShowsThePictureAndEndsWithTheProgram)
{
    startWithCatalogue();
    FormSlownikDrzew->show();
    const TObiektSK *object = gCatalogue->Objects->FindByID(100001);
    ASSERT_FALSE(object->Pictures.empty());
    selectRows({0});
    FormSlownikDrzew->DetailsPanel()->ShowObject(100001);
    const QString second = ResolveMediaPath(object->Pictures.back().Path, true);
    FormSlownikDrzew->DetailsPanel()->OpenLink(QUrl(EncodeDetailsLink(kPictureLinkPrefix, second)));
    ASSERT_TRUE(FormPwiekszenie->isVisible());
    EXPECT_EQ(FormPwiekszenie->PicturePaths.back(), second);
    QWidget *area = FormPwiekszenie->findChild<QWidget *>(QStringLiteral("PaintBoxPowieksz"));
    // the picture is decoded off the window thread once a paint asks for it
    area->grab();
    ASSERT_TRUE(QTest::qWaitFor([] { return FormPwiekszenie->PicturesSettled(); }, 60000));
    QApplication::processEvents();
    EXPECT_EQ(area->grab().toImage().pixelColor(area->width() / 2, 30), QColor(Qt::blue));

    // the main window closed, the program ends although the viewer is open
    prompt_->answer(Prompt::Yes);
    bool timedOut = false;
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, FormSlownikDrzew, [] { FormSlownikDrzew->close(); });
    // a timer of this test's own: one left running would fire into a later test; a bound for a
    // program that never ends, not for a slow one, since a loaded machine can take its time
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, qApp, [&] {
        timedOut = true;
        QApplication::quit();
    });
    limit.start(60000);
    QApplication::exec();
    QApplication::setQuitOnLastWindowClosed(false);
    EXPECT_FALSE(timedOut);
}

// Three new objects in a row, as a collector enters them: whatever page the previous one ended on,
// each opens on "Ogólne" with the keyboard in "Nazwa", and a page chosen by a click takes the
// keyboard to its first field.
TEST_F(RecordWindowCommandsTest, EveryNewObjectOpensOnTheGeneralPageWithTheNameFocused)
{
    startWithCatalogue();
    Activate();
    const char *pageUsed[] = {"TabSheetNabSprzWyc", "TabSheetDokumenty", nullptr};
    for (int n = 0; n < 3; ++n) {
        const int id = gCatalogue->Objects->LastID + 1;
        QString page;
        QString focused;
        QString pageFieldFocused;
        QString afterCtrlTab;
        ModalScript script([&](QDialog *dialog) {
            // The widget the window gives the keyboard to. The offscreen platform does not always
            // pass the activation on after another modal window closed, so the keys go to that
            // widget directly; the end-to-end run types into the real window.
            auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            page = pages->currentWidget()->objectName();
            QWidget *keyboard = dialog->focusWidget();
            focused = keyboard ? keyboard->objectName() : QString();
            if (keyboard)
                QTest::keyClicks(keyboard, QStringLiteral("Moneta %1").arg(n + 1));
            if (!dialog->isActiveWindow())
                QApplication::setActiveWindow(dialog);
            if (pageUsed[n]) {
                QWidget *target = dialog->findChild<QWidget *>(QLatin1String(pageUsed[n]));
                QTabBar *bar = pages->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(target)).center());
                EXPECT_EQ(pages->currentWidget(), target);
                QWidget *field = dialog->focusWidget();
                pageFieldFocused = field && target->isAncestorOf(field) ? field->objectName() : QStringLiteral("<none>");
                // Ctrl+Tab turns the page also from the document list, which would keep the key
                QTest::keyClick(field, Qt::Key_Tab, Qt::ControlModifier);
                afterCtrlTab = pages->currentWidget()->objectName() + u'/'
                               + (dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString());
            }
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz"))->click();
            dialog->reject();
        });
        Activate();
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Insert);
        ASSERT_TRUE(script.ran()) << n;
        EXPECT_EQ(page, "TabSheetAtrList") << n;
        EXPECT_EQ(focused, "ATR_1") << n;
        const TObiektSK *object = gCatalogue->Objects->FindByID(id);
        ASSERT_NE(object, nullptr) << n;
        EXPECT_EQ(object->GetRawValue(FixedAttr::Nazwa), QStringLiteral("Moneta %1").arg(n + 1));
        if (n == 0) {
            EXPECT_EQ(pageFieldFocused, "ATR_30"); // "Sposób" of the purchase
        } else if (n == 1) {
            EXPECT_EQ(pageFieldFocused, "ListViewPlikiDodatkowe");
            EXPECT_EQ(afterCtrlTab, "TabSheetNabSprzWyc/ATR_30");
        }
    }
}
