#include "core/memory/HeapReuse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>

namespace {

constexpr std::size_t kMB = 1024 * 1024;

// A large reply is millions of small blocks: once freed they must stay in the process, and the
// list arrays and reply texts of a few MB must come from that reused heap, not from fresh
// mappings the system zero-fills on every request.
TEST(HeapReuseTest, FreedBlocksStayForTheNextLargeReply) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps a heap of its own, which the C library's figures do not count";
#endif
    mw::keepFreedHeapForReuse();
    {
        std::vector<std::unique_ptr<char[]>> blocks;
        blocks.reserve(400'000);
        for (int i = 0; i < 400'000; ++i) {
            blocks.emplace_back(new char[160]);
            blocks.back()[0] = static_cast<char>(i);
        }
        ASSERT_GE(mallinfo2().arena, 64 * kMB);
    }
    EXPECT_GE(mallinfo2().arena, 64 * kMB) << "the freed heap went back to the system";
    {
        // The keys and short texts of a reply: blocks small enough for the fast lists.
        std::vector<std::unique_ptr<char[]>> small;
        for (int i = 0; i < 10'000; ++i)
            small.emplace_back(new char[24]);
        for (auto& block : small)
            block.reset();
        EXPECT_EQ(mallinfo2().fsmblks, 0U) << "freed small blocks were parked instead of merged";
    }

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    const auto text = std::make_unique<char[]>(8 * kMB);
    text[0] = 'x';
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "an 8 MB block was mapped afresh";
    // Above the largest mapping threshold glibc allows (32 MB): the text of a large list.
    const auto listText = std::make_unique<char[]>(48 * kMB);
    listText[0] = 'x';
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "a 48 MB block was mapped afresh";
}

}  // namespace
#endif
