#pragma once
#include <gtest/gtest.h>

#include "shell/SharedDialogs.h"

// Every dialog test starts from freshly created shared dialogs, made the way the program does.
class SharedDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateSharedDialogs(); }
    void TearDown() override { DestroySharedDialogs(); }
};
