// The core globals exist for the whole run of the core suite, as they do in the program.
#include <gtest/gtest.h>

#include "core/CoreStartup.h"

namespace {
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CoreStartup(); }
    void TearDown() override { CoreShutdown(); }
};

const auto *const kCoreEnvironment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);
} // namespace
