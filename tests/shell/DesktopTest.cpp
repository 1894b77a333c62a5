// The main window as a desktop user meets it: questions that take the keyboard and speak Polish,
// Tab between the controls, arrows in the module tree, captions and sums that are never cut
// without a sign, and a message when the system cannot open something.
#include "ObjectListFixture.h"
#include "support/ModalScript.h"
#include "support/RecordingShell.h"

#include "platform/QtTexts.h"
#include "platform/widgets/MessageBoxPrompt.h"
#include "widgets/ElidedTexts.h"
#include "widgets/UPytanie.h"
#include "widgets/UZestawyParametrow.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QTranslator>
#include <QTreeWidget>

namespace {

// Qt's Polish texts for one case: installed as the program installs them, removed afterwards.
class PolishQtTexts
{
public:
    PolishQtTexts() { installed_ = InstallPolishQtTexts(); }
    ~PolishQtTexts()
    {
        delete qApp->findChild<QTranslator *>(QStringLiteral("PolishQtTexts"), Qt::FindDirectChildrenOnly);
    }
    bool installed() const { return installed_; }

private:
    bool installed_ = false;
};

QString withoutMnemonic(QString text)
{
    return text.remove(u'&');
}

// The tooltip shown when the mouse rests at the point of the widget.
QString toolTipAt(QWidget *widget, const QPoint &at)
{
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class DesktopTest : public ObjectListTest
{
protected:
    // The window on screen at the size, its content shown as a list, and active.
    static void showAt(int width, int height)
    {
        FormSlownikDrzew->SBLVListaClick(9);
        FormSlownikDrzew->showNormal();
        FormSlownikDrzew->resize(width, height);
        FormSlownikDrzew->Timer1Timer();
        FormSlownikDrzew->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FormSlownikDrzew));
        QApplication::processEvents();
    }

    template <typename T = QWidget>
    static T *control(const char *name)
    {
        T *found = FormSlownikDrzew->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};

TEST_F(DesktopTest, TheCloseQuestionSpeaksPolishTakesTheKeyboardAndReturnCloses)
{
    PolishQtTexts polish;
    ASSERT_TRUE(polish.installed()) << "Qt's Polish catalogue (qt6-translations-l10n) is missing";
    startWithCatalogue();
    showAt(1000, 700);
    MessageBoxPrompt boxes;
    Prompt *previous = Prompt::install(&boxes);

    QStringList buttons;
    QString text, focused, defaultButton;
    bool active = false;
    ModalScript answer([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_NE(box, nullptr);
        // the box makes itself the active window; the wait only gives the platform its turn
        active = ModalScript::waitActive(box);
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons.append(withoutMnemonic(button->text()));
        focused = box->focusWidget() ? withoutMnemonic(box->focusWidget()->property("text").toString()) : QString();
        defaultButton = box->defaultButton() ? withoutMnemonic(box->defaultButton()->text()) : QString();
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
    });
    const bool closed = FormSlownikDrzew->close();
    Prompt::install(previous);

    ASSERT_TRUE(answer.ran());
    EXPECT_EQ(text, QStringLiteral("Czy zamknąć program?"));
    EXPECT_TRUE(active);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Anuluj", "Nie", "Tak"}));
    EXPECT_EQ(focused, QStringLiteral("Tak"));
    EXPECT_EQ(defaultButton, QStringLiteral("Tak"));
    EXPECT_TRUE(closed);
}

// The save question at close: Enter right away keeps the work.
TEST_F(DesktopTest, EnterOnTheSaveQuestionSaves)
{
    startWithCatalogue();
    showAt(1000, 700);
    const QString catalogue = gDatabaseFolder + QStringLiteral("baza.xml");
    const QByteArray before = ReadTextFile(catalogue);
    gCatalogue->Objects->FindByID(100001)->SetValue(FixedAttr::Nazwa, QStringLiteral("Dukat koronny"), true, 0);
    gCatalogue->Objects->SetModified(true);

    QString focused;
    bool active = false;
    ModalScript enter([&](QDialog *dialog) {
        // Return goes once the question is the active window, as a user waits to see it
        active = ModalScript::waitActive(dialog);
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    prompt_->answer(Prompt::Yes);
    EXPECT_TRUE(FormSlownikDrzew->close());
    ASSERT_TRUE(enter.ran());
    EXPECT_TRUE(active);
    EXPECT_EQ(focused, QStringLiteral("ButtonTak"));
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Czy zamknąć program?")});
    const QByteArray after = ReadTextFile(catalogue);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after.contains("Dukat koronny"));
}

// A script that waits for its question (as on a loaded machine) keeps the question open for its
// answer, however long the wait: the time allowed counts from the answer on.
TEST_F(DesktopTest, AQuestionStaysOpenWhileItsScriptWaits)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Uwaga"), QStringLiteral("Czy zapisać dane?"),
                    QMessageBox::Yes | QMessageBox::No);
    bool openAfterTheWait = false;
    ModalScript yes([&](QDialog *dialog) {
        QTest::qWait(400);
        openAfterTheWait = dialog->isVisible();
        static_cast<QMessageBox *>(dialog)->button(QMessageBox::Yes)->click();
    }, 100);
    EXPECT_EQ(box.exec(), QMessageBox::Yes);
    ASSERT_TRUE(yes.ran());
    EXPECT_TRUE(openAfterTheWait);
}

// A deletion, then the save question at close: it offers "Anuluj" beside TAK and NIE, and Escape
// answers it. The program stays open with its caption marked, the deletion still made and nothing
// written; the next close's Enter saves it.
TEST_F(DesktopTest, EscapeOnTheSaveQuestionKeepsTheProgramOpenAndItsChange)
{
    startWithCatalogue();
    showAt(1000, 700);
    const QString catalogue = gDatabaseFolder + QStringLiteral("baza.xml");
    const QByteArray before = ReadTextFile(catalogue);
    const int deleted = model()->IdAt(0);
    ASSERT_TRUE(before.contains("ID=\"" + QByteArray::number(deleted) + '"'));
    selectRows({0});
    ModalScript yes([](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("ButtonTak"))->click(); });
    FormSlownikDrzew->BitBtnUsunOsobeClick();
    ASSERT_TRUE(yes.ran());
    ASSERT_EQ(gCatalogue->Objects->FindByID(deleted), nullptr);
    ActivateWindow(FormSlownikDrzew);
    ASSERT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));

    QStringList buttons;
    QString focused;
    ModalScript escape([&](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible())
                buttons.append(button->text());
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_FALSE(FormSlownikDrzew->close());
    ASSERT_TRUE(escape.ran());
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Anuluj", "NIE", "TAK"}));
    EXPECT_EQ(focused, QStringLiteral("ButtonTak"));
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*')) << FormSlownikDrzew->windowTitle().toStdString();
    EXPECT_TRUE(gCatalogue->IsModified());
    EXPECT_EQ(gCatalogue->Objects->FindByID(deleted), nullptr);
    EXPECT_EQ(ReadTextFile(catalogue), before);
    EXPECT_TRUE(prompt_->texts().isEmpty()) << "the close went on to its next question";

    // Enter on the same question saves the deletion
    ActivateWindow(FormSlownikDrzew);
    ModalScript enter([](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    });
    prompt_->answer(Prompt::Yes);
    EXPECT_TRUE(FormSlownikDrzew->close());
    ASSERT_TRUE(enter.ran());
    EXPECT_FALSE(ReadTextFile(catalogue).contains("ID=\"" + QByteArray::number(deleted) + '"'));
}

// "Słowniki" after an edit: Escape asks as "Zamknij" does; Escape on the question (Anuluj) keeps
// the dialog and the edit, and the next Escape's TAK stores it.
TEST_F(DesktopTest, EscapeInSlownikiAfterAnEditAsks)
{
    startWithCatalogue();
    showAt(1000, 700);
    TOpisAtr *stan = gCatalogue->FindAttr(QStringLiteral("KOL"), 1003);
    ASSERT_NE(stan, nullptr);
    stan->Dictionary = 1;
    stan->DictionaryValue = QStringList{QStringLiteral("dobry"), QStringLiteral("bardzo dobry")};

    bool openAfterCancel = false;
    QString memoAfterCancel;
    QStringList storedAfterCancel;
    ModalScript edit([&](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("ListViewSlowniki"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("MemoSlownikWartosci"));
        ASSERT_TRUE(memo->isVisible());
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("menniczy"));
        prompt_->answer(Prompt::Cancel);
        QTest::keyClick(memo, Qt::Key_Escape);
        openAfterCancel = dialog->isVisible();
        memoAfterCancel = memo->toPlainText();
        storedAfterCancel = stan->DictionaryValue;
        prompt_->answer(Prompt::Yes);
        QTest::keyClick(memo, Qt::Key_Escape);
    });
    FormSlownikDrzew->MenuItem("Usugi1")->trigger();
    ASSERT_TRUE(edit.ran());
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(memoAfterCancel, QStringLiteral("dobry\nbardzo dobry\nmenniczy"));
    EXPECT_EQ(storedAfterCancel, (QStringList{"dobry", "bardzo dobry"}));
    EXPECT_EQ(prompt_->texts(), QStringList(2, QStringLiteral("Słownik został zmieniony! Czy zapisać zmiany?")));
    EXPECT_EQ(stan->DictionaryValue, (QStringList{"dobry", "bardzo dobry", "menniczy"}));
    EXPECT_FALSE(FormZestawyParametrow->isVisible());
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().endsWith(u'*'));
}

TEST_F(DesktopTest, TabWalksTheControlsAndLeavesTheList)
{
    startWithCatalogue(QStringLiteral("ALL"));
    showAt(1000, 700);
    QTableView *objects = list();
    auto *tree = control<QTreeWidget>("TreeViewStruktura");

    objects->setFocus();
    const QModelIndex before = objects->currentIndex();
    QTest::keyClick(objects, Qt::Key_Tab);
    EXPECT_FALSE(objects->hasFocus()) << "Tab stays in the list";
    EXPECT_EQ(objects->currentIndex(), before);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "SBLVLista");

    // from the tree forward: its menu button, the quick search and then the list
    tree->setFocus();
    QStringList walked;
    for (int i = 0; i < 8 && !objects->hasFocus(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QApplication::focusWidget()->objectName());
    }
    QStringList expected = {"ComboBoxWyszukajSposob", "ButtonedEditFiltrNazwa", "ButtonedEditFiltrOpis",
                            "AdvToolButton1",         "SpeedButtonUsunFiltr",   "ListViewOsoby"};
    expected.prepend(QStringLiteral("AdvToolButton2"));
    if (control("Buttondodaj")->isVisible() && control("Buttondodaj")->isEnabled())
        expected.insert(1, QStringLiteral("Buttondodaj"));
    EXPECT_EQ(walked.join(u' ').toStdString(), expected.join(u' ').toStdString());
    // and back
    QTest::keyClick(objects, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "SpeedButtonUsunFiltr");
}

TEST_F(DesktopTest, ArrowsWalkTheModuleTreeAcrossModuleSwitches)
{
    startWithCatalogue(QStringLiteral("ALL"));
    showAt(1000, 700);
    auto *tree = control<QTreeWidget>("TreeViewStruktura");
    ASSERT_EQ(tree->currentItem(), tree->topLevelItem(0));
    tree->setFocus();
    const QStringList modules = {"KOL", "NOTE", "PUSTE"};
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(tree, Qt::Key_Down);
        EXPECT_TRUE(tree->hasFocus()) << i;
        EXPECT_EQ(tree->currentItem(), tree->topLevelItem(i + 1)) << i;
        EXPECT_EQ(FormSlownikDrzew->GetModuleCode(), modules[i]);
    }
    QTest::keyClick(tree, Qt::Key_Up);
    EXPECT_EQ(FormSlownikDrzew->GetModuleCode(), QStringLiteral("NOTE"));
    EXPECT_EQ(model()->rowCount(), 1);
}

TEST_F(DesktopTest, HeaderCaptionsFitTheirHeightAndEndInAnEllipsisWhenCut)
{
    startWithCatalogue();
    showAt(1000, 700);
    auto *header = qobject_cast<TCaptionHeader *>(list()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // the captions have the font's whole height inside the header's frame
    EXPECT_GE(header->height() - 2 * header->frameWidth(), header->fontMetrics().height());

    for (const int attrId : {FixedAttr::Nazwa, 1002 /* Rok, right-aligned */, 1003 /* Stan, centred */}) {
        int column = -1;
        for (int c = 0; c < model()->columnCount(); ++c)
            if (FormSlownikDrzew->ColumnAttrId(QStringLiteral("KOL"), c) == attrId)
                column = c;
        ASSERT_GE(column, 0) << attrId;
        const QString caption = model()->headerData(column, Qt::Horizontal).toString();
        header->resizeSection(column, 200);
        // a right-aligned caption keeps a gap before the caption at its right
        const bool right = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight;
        EXPECT_EQ(header->shownCaption(column), right ? caption + QChar(0x2002) : caption);
        // a pixel short of the room the caption needs
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        header->resizeSection(column, 2 * margin + 2 + header->fontMetrics().horizontalAdvance(caption) - 1);
        const QString shown = header->shownCaption(column).trimmed();
        ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString() << " of " << caption.toStdString();
        EXPECT_TRUE(caption.startsWith(shown.chopped(1))) << shown.toStdString();

        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        EXPECT_EQ(toolTipAt(header->viewport(), middle), caption);
    }
}

TEST_F(DesktopTest, TreeNodesTooLongForThePanelShowWholeInTheirTooltip)
{
    startWithCatalogue();
    showAt(1000, 700);
    auto *tree = control<QTreeWidget>("TreeViewStruktura");
    QTreeWidgetItem *module = tree->topLevelItem(1);
    const QString caption = module->text(0);
    const QPoint at = tree->visualItemRect(module).center();
    EXPECT_EQ(toolTipAt(tree->viewport(), at), QString());
    tree->resize(tree->fontMetrics().horizontalAdvance(caption) / 2 + 30, tree->height());
    QApplication::processEvents();
    EXPECT_EQ(toolTipAt(tree->viewport(), tree->visualItemRect(module).center()), caption);
}

TEST_F(DesktopTest, SumsBarIsWholeAt1600AndElidedWithItsTooltipAt800)
{
    startWithCatalogue();
    // the catalogue's EUR price at a rate: the bar has no note of its own to show
    gRateEUR = QStringLiteral("4,30");
    showAt(1600, 1000);
    ASSERT_TRUE(control<QAction>("Pokaszczegy1")->isChecked());
    ASSERT_FALSE(control("PanelSzczegoly")->isHidden());
    selectRows({0, 1, 2, 3, 4});
    auto *sums = control<TElidedLabel>("LabelSumator");
    const QString whole = sums->text();
    ASSERT_TRUE(whole.contains(QStringLiteral("Wartość katalogowa"))) << whole.toStdString();
    QApplication::processEvents();
    EXPECT_FALSE(sums->isElided()) << sums->width() << " px for " << whole.toStdString();
    EXPECT_EQ(toolTipAt(sums, sums->rect().center()), QString());

    showAt(800, 600);
    const QString shown = sums->shownText();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
    EXPECT_EQ(sums->text(), whole);
    EXPECT_EQ(toolTipAt(sums, sums->rect().center()), whole);

    // the EUR price added without a rate: the tooltip says so first, then shows the caption whole
    gRateEUR.clear();
    selectRows({0, 1, 2, 3, 4});
    const QString tip = toolTipAt(sums, sums->rect().center());
    EXPECT_TRUE(tip.startsWith(QStringLiteral("Kwoty w EUR dodano po kursie 1, bo kurs tej waluty nie jest ustawiony")))
        << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("\n\n") + sums->text().trimmed())) << tip.toStdString();
}

TEST_F(DesktopTest, AnAddressTheSystemCannotOpenIsNamedInAMessage)
{
    startWithCatalogue();
    RecordingShell shell;
    shell.setResult(false);
    control<QAction>("Sprawdczyjestnowawersjaprogramu1")->trigger();
    ASSERT_EQ(shell.opened().size(), 1);
    ASSERT_EQ(prompt_->shown().size(), 1);
    const ScriptedPrompt::Shown &message = prompt_->shown().front();
    EXPECT_EQ(message.icon, Prompt::Icon::Error);
    EXPECT_EQ(message.text, QStringLiteral("Nie udało się otworzyć adresu internetowego:\n\n") + shell.opened().front()
                                + QStringLiteral("\n\nSprawdź, czy w systemie jest zainstalowana przeglądarka internetowa."));

    // one that opens says nothing
    shell.setResult(true);
    control<QAction>("Sprawdczyjestnowawersjaprogramu1")->trigger();
    EXPECT_EQ(prompt_->shown().size(), 1);
}

TEST_F(DesktopTest, ShowingPanelZbioryAgainPutsItsSplitterAt100)
{
    startWithCatalogue();
    showAt(1000, 700);
    auto *item = control<QAction>("PokapanelFoldery1");
    auto *splitter = control<QSplitter>("AdvSplitterGrupy");
    splitter->setSizes({300, 700});
    item->trigger();
    EXPECT_TRUE(control("PanelGrupowanie")->isHidden());
    item->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(control("PanelGrupowanie")->isHidden());
    EXPECT_EQ(splitter->sizes().value(0), 100);
}
