/*
 * Checks the creation and freeing of the dialogs kept in global pointers, with and without a main
 * window as their owner. Each test starts the core first and shuts it down last, and compares the
 * pointers as they stand after every step.
 */
#include <gtest/gtest.h>

#include "core/CoreStartup.h"
#include "widgets/SharedDialogs.h"
#include "widgets/UDaneDemo.h"
#include "widgets/UFormularzEdycjaPolaRaportu.h"
#include "widgets/UOProgramie.h"
#include "widgets/UPytanie.h"
#include "widgets/USortujOsoby.h"
#include "widgets/UTekst.h"
#include "widgets/UWczytywanieDanych.h"
#include "widgets/UWyborPol.h"

#include <QMainWindow>

namespace {
// Reads the globals anew at each call, so a vector taken earlier keeps the old addresses while a
// new call shows what the pointers hold now.
std::vector<QDialog *> allDialogs()
{
    return {FormPytanie,   FormTekst,  FormWyborPol, FormSortujOsoby, FormFormularzEdycjaPolaRaportu,
            FormWczytywanieDanych, OProgramie, FormDaneDemo};
}
} // namespace

TEST(SharedDialogs, CreatedOnceAndFreedWithTheirPointersCleared)
{
    CoreStartup();
    CreateSharedDialogs();
    const std::vector<QDialog *> first = allDialogs();
    for (QDialog *dialog : first)
        ASSERT_NE(dialog, nullptr);
    // A second creation must leave the same eight objects in place, not replace them.
    CreateSharedDialogs();
    EXPECT_EQ(allDialogs(), first);
    DestroySharedDialogs();
    for (QDialog *dialog : allDialogs())
        EXPECT_EQ(dialog, nullptr);
    DestroySharedDialogs();
    CoreShutdown();
}

TEST(SharedDialogs, OwnedByTheMainWindowTheyStayWindowsAndSurviveItsEnd)
{
    CoreStartup();
    {
        QMainWindow owner;
        CreateSharedDialogs(&owner);
        for (QDialog *dialog : allDialogs()) {
            EXPECT_EQ(dialog->parentWidget(), &owner) << dialog->objectName().toStdString();
            EXPECT_TRUE(dialog->isWindow()) << dialog->objectName().toStdString();
        }
    } // the owner takes its dialogs with it
    // The dialogs died with their owner, so this call must cope with that and still leave the
    // pointers null.
    DestroySharedDialogs();
    for (QDialog *dialog : allDialogs())
        EXPECT_EQ(dialog, nullptr);

    QMainWindow owner;
    CreateSharedDialogs(&owner);
    DestroySharedDialogs(); // before the owner: nothing is freed twice
    EXPECT_TRUE(owner.findChildren<QDialog *>().isEmpty());
    CoreShutdown();
}
