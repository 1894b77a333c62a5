#pragma once
#include <gtest/gtest.h>

#include "core/CoreStartup.h"
#include "widgets/SharedDialogs.h"

// Every dialog test starts from a fresh catalogue and freshly created shared dialogs, made the
// way the program makes them.
class SharedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        CreateSharedDialogs();
    }
    void TearDown() override
    {
        DestroySharedDialogs();
        CoreShutdown();
    }
};
