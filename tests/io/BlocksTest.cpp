// Blocks computed on several threads: handed on in the order they were read, never more than 2·jobs
// of them read and not yet written, and a failed block's error in its turn.

#include "io/Blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBlocks = 300;

TEST(ComputeInOrder, ResultsInTheOrderReadWithFewInFlight) {
    for (const unsigned jobs : {1u, 2u, 7u}) {
        int next = 0;
        std::size_t inFlight = 0, mostInFlight = 0;
        std::vector<int> written;
        std::mutex mutex;
        std::set<std::thread::id> computedOn;
        io::computeInOrder<int>(
            jobs,
            [&](int& block) {
                if (next == kBlocks)
                    return false;
                block = next++;
                mostInFlight = std::max(mostInFlight, ++inFlight);
                return true;
            },
            [&](int& block) {
                // Every fifth block takes longer, so that blocks after it are done first.
                if (block % 5 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                block *= 3;
                std::lock_guard lock(mutex);
                computedOn.insert(std::this_thread::get_id());
            },
            [&](const int& block) {
                --inFlight;
                written.push_back(block);
            });
        std::vector<int> expected;
        for (int i = 0; i < kBlocks; ++i)
            expected.push_back(3 * i);
        EXPECT_EQ(written, expected) << jobs << " jobs";
        EXPECT_LE(mostInFlight, 2 * jobs) << jobs << " jobs";
        EXPECT_LE(computedOn.size(), jobs);
        EXPECT_EQ(computedOn.count(std::this_thread::get_id()), jobs == 1 ? 1u : 0u) << jobs << " jobs";
    }
}

TEST(ComputeInOrder, FailedBlockEndsTheRunInItsTurn) {
    for (const unsigned jobs : {1u, 3u}) {
        int next = 0;
        std::vector<int> written;
        try {
            io::computeInOrder<int>(
                jobs,
                [&](int& block) {
                    block = next++;
                    return next <= kBlocks;
                },
                [](const int& block) {
                    if (block == 10)
                        throw std::runtime_error("block 10 failed");
                },
                [&](const int& block) { written.push_back(block); });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "block 10 failed");
        }
        EXPECT_EQ(written, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << jobs << " jobs";
    }
}

} // namespace
