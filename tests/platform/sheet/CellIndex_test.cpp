#include "platform/sheet/CellIndex.h"

#include <gtest/gtest.h>
#include <random>
#include <unordered_map>

using bv::sheet::CellIndex;

// Random additions and removals over a small key space (so that probe runs
// collide and wrap around) agree with a reference map at every step.
TEST(CellIndex, AgreesWithAReferenceMapUnderChurn)
{
    CellIndex idx;
    std::unordered_map<std::uint64_t, int> ref;
    std::mt19937_64 rng(7);
    for (int step = 0; step < 200000; ++step) {
        const std::uint64_t key = 1 + rng() % 3000;
        switch (rng() % 3) {
        case 0:
            idx.get(key, int(key)) += 1;
            ref.emplace(key, int(key)).first->second += 1;
            break;
        case 1:
            idx.erase(key);
            ref.erase(key);
            break;
        default: {
            const int* v = idx.find(key);
            const auto it = ref.find(key);
            ASSERT_EQ(v != nullptr, it != ref.end()) << step;
            if (v) {
                ASSERT_EQ(*v, it->second) << step;
            }
        }
        }
        ASSERT_EQ(idx.size(), ref.size()) << step;
    }
    std::size_t seen = 0;
    idx.forEach([&](std::uint64_t k, int v) {
        ++seen;
        EXPECT_EQ(ref.at(k), v);
    });
    EXPECT_EQ(seen, ref.size());
    for (const auto& [k, v] : ref)
        idx.erase(k);
    EXPECT_EQ(idx.size(), 0u);
    EXPECT_EQ(idx.find(5), nullptr);
}
