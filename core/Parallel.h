#pragma once
// A pass over a large range split among the processor's cores. Only for work whose pieces share
// nothing they change: checking a whole file's bytes, building each object's own data.

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace Parallel {

// How many pieces a range of `size` items is worth splitting into when a piece should hold at
// least `minPiece` items: one on a single core or for a small range, at most eight.
inline size_t PieceCount(size_t size, size_t minPiece)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(size / std::max<size_t>(minPiece, 1), 1, std::min<size_t>(cores, 8));
}

// The starts of `count` pieces of [0, size) of nearly equal length, and size at the end.
inline std::vector<size_t> EvenBounds(size_t size, size_t count)
{
    std::vector<size_t> bounds;
    bounds.reserve(count + 1);
    for (size_t k = 0; k < count; ++k)
        bounds.push_back(size / count * k);
    bounds.push_back(size);
    return bounds;
}

// Calls work(k, bounds[k], bounds[k + 1]) for every piece, piece 0 on the calling thread and each
// other on a thread of its own, and returns when all are done. A piece the system gives no thread
// for is done on the calling thread too.
template <typename Work>
void RunPieces(const std::vector<size_t> &bounds, Work work)
{
    const size_t count = bounds.size() < 2 ? 0 : bounds.size() - 1;
    if (count == 0)
        return;
    std::vector<std::thread> threads;
    std::vector<size_t> here{0};
    threads.reserve(count - 1);
    for (size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back([&work, &bounds, k] { work(k, bounds[k], bounds[k + 1]); });
        } catch (const std::system_error &) {
            here.push_back(k);
        }
    }
    for (size_t k : here)
        work(k, bounds[k], bounds[k + 1]);
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace Parallel
