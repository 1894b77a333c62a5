// Replays every file of a folder through the fuzz target linked beside this main: its seeds and
// every input that ever failed it. Each input runs in a process of its own, as the fuzzer runs a
// single input, so that a crash, an abort, a sanitizer report or a leak names the input and the
// other inputs still run.
//   <replay program> <folder>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

// an input that runs longer than this under the sanitizers is stuck
constexpr unsigned kSecondsPerInput = 120;

std::vector<std::filesystem::path> InputsIn(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

[[noreturn]] void RunOne(const std::filesystem::path &input, int argc, char **argv)
{
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.good() && !file.eof()) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        std::_Exit(2);
    }
    alarm(kSecondsPerInput);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    // a copy of its own, as the fuzzer hands it: a read past the end is a sanitizer report
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.data(), data.size());
    std::exit(0); // the leak check runs at the exit
}

std::string Outcome(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status) == 0 ? std::string() : "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "still running after " + std::to_string(kSecondsPerInput) + " s"
                                            : std::string("signal ") + strsignal(WTERMSIG(status));
    return "ended oddly";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder of inputs>\n", argv[0]);
        return 2;
    }
    const std::vector<std::filesystem::path> inputs = InputsIn(argv[1]);
    if (inputs.empty()) {
        std::printf("FAILED: no inputs in %s; a fuzz target keeps its seeds and every input that "
                    "ever failed it there\n", argv[1]);
        return 1;
    }
    int failed = 0;
    for (const std::filesystem::path &input : inputs) {
        std::fflush(stdout);
        std::fflush(stderr);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("fork");
            return 2;
        }
        if (child == 0)
            RunOne(input, argc, argv);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const std::string outcome = Outcome(status);
        if (outcome.empty()) {
            std::printf("ok      %s\n", input.c_str());
        } else {
            ++failed;
            std::printf("FAILED  %s: %s\n", input.c_str(), outcome.c_str());
        }
    }
    std::printf("%zu inputs replayed, %d failed\n", inputs.size(), failed);
    return failed == 0 ? 0 : 1;
}
