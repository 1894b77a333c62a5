/*
 * Reads one figure from this process's Linux status file and resets its peak resident size, so
 * that a caller can measure a single stretch of work.
 */
#include "ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

long ProcessMemory::StatusKilobytes(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t keySize = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        // The colon makes the key match a whole name, not just the start of a longer one.
        if (std::strncmp(line, key, keySize) == 0 && line[keySize] == ':') {
            value = std::atol(line + keySize + 1);
            break;
        }
    }
    std::fclose(status);
    return value;
}

bool ProcessMemory::ResetPeak()
{
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool ok = std::fputs("5", refs) >= 0;
    // The text is buffered, so a refused write may show only when fclose flushes it; fclose stands
    // first so that it runs even when ok is false.
    return std::fclose(refs) == 0 && ok;
}
