#pragma once
#include "MainWindowFixture.h"
#include "support/TestEnv.h"

#include "core/Bazaunit.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <QTreeWidget>

// A menu's item texts in order, separators as "-".
inline QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *item : menu->actions())
        texts.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return texts;
}

inline QAction *menuItem(const QMenu *menu, const QString &text)
{
    for (QAction *item : menu->actions()) {
        if (item->text() == text)
            return item;
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
    return nullptr;
}

// The full edition started on the catalogue tests/fixtures/shell/tree/baza.xml: the modules
// "Wszystkie", "Monety" (MON: Dukat b, Talar a, Grosz a, Denar A, Żeton without a country) and
// "Książki" (KS: Pan Tadeusz, Lalka), with three groupings.
class TreeWindowTest : public MainWindowTest
{
protected:
    void startWithCatalogue()
    {
        WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"),
                      ReadTextFile(TestEnv::fixture(QStringLiteral("shell/tree/baza.xml"))));
        start();
        FormSlownikDrzew->FormActivate();
        ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
        ASSERT_EQ(gCatalogue->Objects->Items.size(), 7u);
    }

    static QTreeWidget *tree() { return FormSlownikDrzew->findChild<QTreeWidget *>(QStringLiteral("TreeViewStruktura")); }

    template <typename T = QWidget>
    static T *control(const char *name)
    {
        T *found = FormSlownikDrzew->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The node reached by its captions from the top; null when there is none.
    static QTreeWidgetItem *node(const QStringList &captions)
    {
        QTreeWidgetItem *found = nullptr;
        for (const QString &caption : captions) {
            const int count = found ? found->childCount() : tree()->topLevelItemCount();
            QTreeWidgetItem *next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *child = found ? found->child(i) : tree()->topLevelItem(i);
                if (child->text(0) == caption)
                    next = child;
            }
            if (!next) {
                ADD_FAILURE() << "no node " << captions.join(QStringLiteral(" / ")).toStdString();
                return nullptr;
            }
            found = next;
        }
        return found;
    }

    static QStringList childCaptions(const QTreeWidgetItem *parent)
    {
        QStringList captions;
        const int count = parent ? parent->childCount() : tree()->topLevelItemCount();
        for (int i = 0; i < count; ++i)
            captions.append((parent ? parent->child(i) : tree()->topLevelItem(i))->text(0));
        return captions;
    }

    static void select(const QStringList &captions)
    {
        QTreeWidgetItem *found = node(captions);
        ASSERT_NE(found, nullptr);
        tree()->setCurrentItem(found);
    }

    // Names of the objects the list shows: visible and of the shown module.
    static QStringList listed()
    {
        QStringList names;
        for (const auto &object : gCatalogue->Objects->Items) {
            if (object->IsVisible(true))
                names.append(object->GetRawValue(FixedAttr::Nazwa));
        }
        return names;
    }
};
