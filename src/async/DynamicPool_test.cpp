/*
 * Runs the pool through reuse and closing, with a fixture whose three functions record each
 * creation, reset and disposal. A last test covers turning vectors into arrays.
 */
#include "async/DynamicPool.h"
#include "async/VectorUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brimble {
namespace {

struct Cell {
    int resets {0};
};
using CellPtr = std::shared_ptr<Cell>;

struct PoolFixture {
    int created {0};
    // Used for counting only: a cell may be freed once the pool drops it, so these pointers must
    // not be followed.
    std::vector<Cell*> disposed;
    DynamicPool<CellPtr> pool {
        [this] {
            ++created;
            return std::make_shared<Cell>();
        },
        [](CellPtr& c) { ++c->resets; },
        [this](CellPtr& c) { disposed.push_back(c.get()); },
    };
};

TEST(DynamicPool, PopCreatesAndPushReuses)
{
    PoolFixture f;
    auto c = f.pool.pop();
    EXPECT_EQ(f.created, 1);
    EXPECT_EQ(f.pool.allocated(), 1);
    f.pool.push(c);
    EXPECT_EQ(c->resets, 1);
    // The test keeps its own reference in c, so it can compare identity after the push.
    EXPECT_EQ(f.pool.pop(), c); // the same element, without create and not reset again
    EXPECT_EQ(f.created, 1);
    EXPECT_EQ(c->resets, 1);
}

TEST(DynamicPool, Close)
{
    PoolFixture f;
    f.pool.alloc(3);
    EXPECT_EQ(f.pool.allocated(), 3);
    EXPECT_NO_THROW(f.pool.close());
    EXPECT_EQ(f.disposed.size(), 3u);
    EXPECT_EQ(f.pool.allocated(), 0);

    // Closing did not end the pool. This pop finds no free element and creates one, and alloc(1)
    // brings the count to 2; close() then disposes of the free one and throws over the one still
    // held here.
    auto out = f.pool.pop();
    f.pool.alloc(1);
    try {
        f.pool.close();
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.message(), "Close pool exception, some allocated elements are still swiming somewhere");
    }
    EXPECT_EQ(f.disposed.size(), 4u); // the free one went first
    EXPECT_EQ(f.pool.allocated(), 1);
    EXPECT_EQ(f.pool.freeCount(), 0);
}

TEST(VectorUtil, ArrayFromVector)
{
    EXPECT_EQ(VectorUtil::arrayFromVector(std::vector<int> {})->length(), 0u);
    EXPECT_EQ(VectorUtil::arrayFromVector(std::vector<std::string> {"a", "b"})->join(), "a,b");
}

} // namespace
} // namespace brimble
