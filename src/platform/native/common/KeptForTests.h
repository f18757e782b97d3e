#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace brimble::native {

// What a simulated device service keeps of what it was asked, for tests and the device log to
// read back: the newest entries only, so that a long run (a banner refresh every 30 s) never
// grows it without end.
constexpr std::size_t KEPT_FOR_TESTS = 1000;

template <typename T>
void keepNewest(std::vector<T>& kept, T entry)
{
    if (kept.size() >= KEPT_FOR_TESTS)
        kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - KEPT_FOR_TESTS + 1));
    kept.push_back(std::move(entry));
}

} // namespace brimble::native
