#pragma once
#include <QDate>
#include <QDateTime>

// Today and now for the whole program. Tests pin the time with setFixed() so that backup names,
// modification dates and "today" in the importers are predictable.
namespace Clock {
QDateTime now();
QDate today();
// From now on now() returns this moment (an invalid moment returns to the real clock).
void setFixed(const QDateTime &moment);
void reset();
} // namespace Clock
