// Start-up, shutdown and the start values of the program-wide globals.
#include <gtest/gtest.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

// Checks what the program-wide globals hold after a reset, and that start-up and shutdown can each
// be called twice. Every test begins with ResetCoreGlobals(), because globals outlive a single
// test and would carry its changes into the next.
TEST(CoreGlobals, StartValues)
{
    ResetCoreGlobals();
    EXPECT_EQ(gSearchSeparator, QString(QChar(0x2333)));
    EXPECT_NE(gColumnSettings, nullptr);
    EXPECT_NE(gFilters, nullptr);
    ASSERT_NE(gAttributeTypes, nullptr);
    EXPECT_EQ(gAttributeTypes->size(), 7u);
    ASSERT_NE(gCatalogue, nullptr);
    EXPECT_EQ(gVersionText, "1.0.0.0");
    EXPECT_EQ(gCheckForUpdates, 1);
    EXPECT_EQ(gProfitPercent, 10);
    EXPECT_TRUE(gPicturesTwoColumns);
    EXPECT_EQ(gMaxGenerations, 15);
    EXPECT_EQ(gHomeCurrency, "");
    EXPECT_EQ(gDataRoot, "");
    EXPECT_FALSE(gSingleModuleEdition);
    EXPECT_EQ(gFrameStyle, 0);
    EXPECT_TRUE(gTemplateFiles.isEmpty());
}

TEST(CoreGlobals, ResetGivesAFreshCatalogueAndStartValues)
{
    ResetCoreGlobals();
    gCatalogue->AddModule(std::make_unique<KWModulItem>("A", "", "A"));
    gCatalogue->Objects->NextID();
    gRateEUR = "4,3";
    gVersionText = "1.6.0.0";
    gProfitPercent = 3;
    gTemplateFiles << "x.xml";
    gListViewAsKafelki = 2;
    ResetCoreGlobals();
    // A fresh catalogue already has one module, so 1 instead of 2 shows that "A" is gone.
    EXPECT_EQ(gCatalogue->ModuleCount(), 1);
    // NextID() was also called before the reset; the first number coming back shows that the
    // counter restarted.
    EXPECT_EQ(gCatalogue->Objects->NextID(), 100001);
    EXPECT_EQ(gRateEUR, "");
    EXPECT_EQ(gVersionText, "1.0.0.0");
    EXPECT_EQ(gProfitPercent, 10);
    EXPECT_TRUE(gTemplateFiles.isEmpty());
    EXPECT_EQ(gListViewAsKafelki, 0);
}

TEST(CoreGlobals, SecondStartupOrShutdownDoesNothing)
{
    ResetCoreGlobals();
    KWBaza *catalogue = gCatalogue;
    catalogue->Title = "kept";
    CoreStartup();
    // The same pointer and the kept title show that the second start-up built nothing new.
    EXPECT_EQ(gCatalogue, catalogue);
    EXPECT_EQ(gCatalogue->Title, "kept");

    CoreShutdown();
    EXPECT_EQ(gCatalogue, nullptr);
    EXPECT_EQ(gAttributeTypes, nullptr);
    EXPECT_EQ(gFilters, nullptr);
    EXPECT_EQ(gColumnSettings, nullptr);
    EXPECT_EQ(gSearchSeparator, "");
    CoreShutdown();
    EXPECT_EQ(gCatalogue, nullptr);
    // Start-up works again after a shutdown, and the empty title shows a new catalogue.
    CoreStartup();
    ASSERT_NE(gCatalogue, nullptr);
    EXPECT_EQ(gCatalogue->Title, "");
}
