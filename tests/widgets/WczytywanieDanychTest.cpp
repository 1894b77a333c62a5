/*
 * Checks the loading window by calling it as a reader would. Progress takes a bar number, a
 * position and a total, and accepts the total only while that bar stands at zero, so a load has to
 * begin with a step at 0. LoadStarted, LoadStep and LoadFinished wrap this for bar 1: they show
 * and clear the window, move the bar, and hide the window again.
 */
#include "support/SharedDialogsFixture.h"

#include "widgets/UWczytywanieDanych.h"

#include <QLabel>
#include <QProgressBar>

namespace {
// Gives null for a name the form does not have, so callers pass only names of existing bars.
QProgressBar *bar(const char *name)
{
    return FormWczytywanieDanych->findChild<QProgressBar *>(name);
}
QLabel *label(const char *name)
{
    return FormWczytywanieDanych->findChild<QLabel *>(name);
}
} // namespace

using WczytywanieDanychTest = SharedDialogsTest;

TEST_F(WczytywanieDanychTest, TotalIsTakenWhileTheBarIsAtZero)
{
    auto *form = FormWczytywanieDanych;
    form->Progress(1, 0, 1500);
    EXPECT_EQ(bar("ProgressBar1")->maximum(), 1500);
    EXPECT_EQ(label("LabelIlosc1")->text(), "1500");
    form->Progress(1, 1, 1500);
    form->Progress(1, 2, 9999); // past zero the total no longer changes
    EXPECT_EQ(bar("ProgressBar1")->value(), 2);
    EXPECT_EQ(bar("ProgressBar1")->maximum(), 1500);
    EXPECT_EQ(label("LabelIlosc1")->text(), "1500");

    // Bar 3 keeps a total and position of its own, apart from the 2 of 1500 on bar 1.
    form->Progress(3, 0, 40);
    form->Progress(3, 7, 40);
    EXPECT_EQ(bar("ProgressBar3")->maximum(), 40);
    EXPECT_EQ(bar("ProgressBar3")->value(), 7);
    EXPECT_EQ(label("LabelIlosc3")->text(), "40");
    form->Progress(2, 5, 10); // there is no bar 2
    EXPECT_EQ(bar("ProgressBar1")->value(), 2);
    EXPECT_EQ(bar("ProgressBar3")->value(), 7);

    // Going back to zero is also what lets the next load bring a new total.
    form->Reset();
    for (const char *name : {"ProgressBar1", "ProgressBar3"})
        EXPECT_EQ(bar(name)->value(), 0) << name;
    EXPECT_TRUE(label("LabelIlosc1")->text().isEmpty());
    EXPECT_TRUE(label("LabelIlosc3")->text().isEmpty());
    form->Progress(1, 0, 20); // a new load takes its own total
    EXPECT_EQ(bar("ProgressBar1")->maximum(), 20);
}

TEST_F(WczytywanieDanychTest, EmptyCatalogueShowsNoBusyBar)
{
    FormWczytywanieDanych->Progress(1, 0, 0);
    EXPECT_EQ(label("LabelIlosc1")->text(), "0");
    // a 0..0 range would animate as if work went on
    EXPECT_GT(bar("ProgressBar1")->maximum(), bar("ProgressBar1")->minimum());
}

TEST_F(WczytywanieDanychTest, ReaderCallbacksShowStepAndClose)
{
    auto *form = FormWczytywanieDanych;
    // Leaves the bar at 3, so the zero checked after LoadStarted can only come from its clearing.
    form->Progress(1, 3, 10); // left over from an earlier load
    form->LoadStarted();
    EXPECT_TRUE(form->isVisible());
    // The window must not be modal: LoadStarted returns at once and the load goes on in the
    // caller.
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(bar("ProgressBar1")->value(), 0);
    // The step at 0 carries the total; the three steps after it only move the bar.
    form->LoadStep(0, 3);
    for (int n = 1; n <= 3; ++n)
        form->LoadStep(n, 3);
    EXPECT_EQ(bar("ProgressBar1")->maximum(), 3);
    EXPECT_EQ(bar("ProgressBar1")->value(), 3);
    EXPECT_EQ(label("LabelIlosc1")->text(), "3");
    // isVisible is true only while the window is shown too, so these checks come before
    // LoadFinished.
    EXPECT_TRUE(label("Label1")->isVisible());
    EXPECT_FALSE(bar("ProgressBar3")->isVisible());
    EXPECT_FALSE(label("Label3")->isVisible());
    form->LoadFinished();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wczytywanie danych"));
}
