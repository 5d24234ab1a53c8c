/*
 * Checks that a queue of notices hands out what was posted exactly once and in posting order,
 * first on one thread, then with four threads posting while the test thread takes. A take returns
 * everything waiting and empties the queue, so what arrived is the sum of the takes.
 */
#include "app/NoticeQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (NoticeQueue, HandsEachNoticeOutOnceInTheOrderPosted)
{
    NoticeQueue queue;
    EXPECT_TRUE (queue.take().isEmpty());

    queue.post ("first");
    queue.post ("second");
    EXPECT_EQ (queue.take(), juce::StringArray ({ "first", "second" }));
    EXPECT_TRUE (queue.take().isEmpty());

    queue.post ("third");
    EXPECT_EQ (queue.take(), juce::StringArray ({ "third" }));
}

TEST (NoticeQueue, NoticesPostedOnManyThreadsAllArriveOnce)
{
    NoticeQueue queue;
    constexpr int threads = 4, perThread = 250;
    juce::StringArray taken;
    {
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
            posters.emplace_back ([&queue, t]
                                  {
                                      for (int i = 0; i < perThread; ++i)
                                          queue.post (juce::String (t) + ":" + juce::String (i));
                                  });
        // These takes run while the posters may still be posting, so the batches are cut at
        // arbitrary points; nothing may be lost or doubled there.
        for (int round = 0; round < 100; ++round)
            taken.addArray (queue.take());
        for (auto& poster : posters)
            poster.join();
    }
    // After the joins nothing more is posted, so this take collects the rest.
    taken.addArray (queue.take());

    // Every notice once, and each thread's in the order it posted them.
    ASSERT_EQ (taken.size(), threads * perThread);
    std::vector<int> next (threads, 0);
    for (const auto& notice : taken)
    {
        const auto t = notice.upToFirstOccurrenceOf (":", false, false).getIntValue();
        ASSERT_EQ (notice.fromFirstOccurrenceOf (":", false, false).getIntValue(), next[static_cast<size_t> (t)]) << notice;
        ++next[static_cast<size_t> (t)];
    }
}
