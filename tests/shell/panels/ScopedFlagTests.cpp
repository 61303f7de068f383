// The run-state flags come back however a handler ends.
#include "panels/ScopedFlag.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gridora::shell::test {
namespace {

TEST(ScopedFlag, GivesTheFlagBackOnReturnAndOnException)
{
    // Both starting values are tried, so the guard must restore whichever value was there, not
    // just reset to false.
    for (const bool before : {false, true}) {
        bool flag = before;
        {
            const ScopedFlag guard(flag, !before);
            EXPECT_EQ(flag, !before);
        }
        EXPECT_EQ(flag, before);
        try {
            const ScopedFlag guard(flag, !before);
            // The throw leaves the scope by unwinding, and the guard's destructor still restores
            // the flag.
            throw std::runtime_error("handler failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(flag, before);
    }
}

} // namespace
} // namespace gridora::shell::test
