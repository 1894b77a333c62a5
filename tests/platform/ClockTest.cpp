/*
 * Fixes the clock at one moment, then resets it and allows five seconds' drift from system time.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"

TEST(Clock, FixedMomentUntilReset)
{
    const QDateTime moment(QDate(2024, 5, 17), QTime(13, 45));
    Clock::setFixed(moment);
    EXPECT_EQ(Clock::now(), moment);
    EXPECT_EQ(Clock::today(), QDate(2024, 5, 17));
    Clock::reset();
    EXPECT_LE(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())), 5);
}
