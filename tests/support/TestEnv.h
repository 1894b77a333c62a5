#pragma once
#include <QString>

#include <functional>

// Where the running test program keeps its files.
namespace TestEnv {
// Points HOME and the XDG folders at the given folder (called once by the test main).
void setHome(const QString &path);
// The temporary home folder of this test run.
QString home();
// A fixture file from tests/fixtures.
QString fixture(const QString &name);
// Runs the write with files limited to the given size, as when the disk fills up half-way
// through; returns what the write returned.
bool writeWithFileSizeLimit(long bytes, const std::function<bool()> &write);
} // namespace TestEnv
