/*
 * Gives one shared pinned moment while it is valid, else the system clock.
 */
#include "platform/Clock.h"

namespace {
QDateTime gFixed;
}

QDateTime Clock::now()
{
    return gFixed.isValid() ? gFixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime &moment)
{
    gFixed = moment;
}

void Clock::reset()
{
    // A default-constructed QDateTime is invalid, which unpins now().
    gFixed = QDateTime();
}
