// A stand-in fuzz target for the replay's own test: it fails on the inputs named after a way a
// real target fails, and takes every other input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
volatile uint8_t Sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    if (input == "abort")
        std::abort();
    if (input == "leak") {
        int *lost = new int[16];
        lost[0] = int(size);
        Sink = uint8_t(lost[0]);
    }
    if (input == "overflow")
        Sink = data[size]; // one past the input's end
    return 0;
}
