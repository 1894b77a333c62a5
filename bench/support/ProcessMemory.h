#pragma once
// What the running process holds, from /proc/self/status, for the benchmarks' memory figures.

namespace ProcessMemory {
// A "Vm..." line of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), -1 when unreadable.
long StatusKilobytes(const char *key);
// Starts the peak resident size (VmHWM) again from the current size (Linux 4.0 and later).
bool ResetPeak();
} // namespace ProcessMemory
