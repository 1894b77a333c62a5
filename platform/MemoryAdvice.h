#pragma once
#include <cstddef>

namespace Memory {
// Asks the system to back a large block, not yet written, with large pages where it can: a
// block of a hundred megabytes filled once is then not paid for in tens of thousands of page
// faults. Blocks smaller than a few megabytes, and systems without the notion, are left alone.
void PreferLargePages(void *data, std::size_t bytes);
} // namespace Memory
