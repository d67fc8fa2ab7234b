#include "engine/io/UserDefault.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using engine::UserDefault;

namespace {

class UserDefaultTransactionTest : public ::testing::Test {
protected:
    std::string getStorePath() const { return temporaryFolder.getPath() + "/settings.sqlite3"; }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-store-group"};
    testing_support::LogCapture log;
};

// What the store and a second connection (another process would see the same) read at each moment of a
// nested group: the writer sees its writes at once, the other connection only after the outermost commit.
TEST_F(UserDefaultTransactionTest, NestedGroupIsVisibleToOthersOnlyAfterTheOutermostCommit) {
    auto store = UserDefault::openAt(getStorePath());
    auto other = UserDefault::openAt(getStorePath());
    store->setIntegerForKey("route", 1);
    store->setStringForKey("event", "e1_enter.txt");

    struct Reading {
        const char* moment;
        int ownRoute;
        int otherRoute;
        std::string otherEvent;
        bool otherHasFlag;
    };
    auto read = [&](const char* moment) {
        return Reading{moment, store->getIntegerForKey("route"), other->getIntegerForKey("route"),
                       other->getStringForKey("event"), other->hasKey("flag")};
    };
    std::vector<Reading> readings;
    store->setIntegerForKey("flag", 1);
    store->beginTransaction();
    store->setIntegerForKey("route", 3);
    readings.push_back(read("inside the outer group"));
    store->beginTransaction();
    store->setStringForKey("event", "e3_enter.txt");
    store->deleteValueForKey("flag");
    store->commitTransaction();
    readings.push_back(read("after the inner commit"));
    EXPECT_TRUE(store->isInTransaction());
    store->commitTransaction();
    readings.push_back(read("after the outer commit"));
    EXPECT_FALSE(store->isInTransaction());

    const Reading expected[] = {
        {"inside the outer group", 3, 1, "e1_enter.txt", true},
        {"after the inner commit", 3, 1, "e1_enter.txt", true},
        {"after the outer commit", 3, 3, "e3_enter.txt", false},
    };
    ASSERT_EQ(readings.size(), std::size(expected));
    for (size_t i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE(expected[i].moment);
        EXPECT_EQ(readings[i].ownRoute, expected[i].ownRoute);
        EXPECT_EQ(readings[i].otherRoute, expected[i].otherRoute);
        EXPECT_EQ(readings[i].otherEvent, expected[i].otherEvent);
        EXPECT_EQ(readings[i].otherHasFlag, expected[i].otherHasFlag);
    }
    EXPECT_TRUE(log.getLines().empty());
}

// Whoever copies the store's folder elsewhere copies again when the commit count moves: after each
// single write, and for a group once, at its outermost commit, never while it is open.
TEST_F(UserDefaultTransactionTest, CommitCountMovesWithEachCommitAndOnceForAWholeGroup) {
    auto store = UserDefault::openAt(getStorePath());
    const struct {
        const char* step;
        std::function<void()> run;
        uint64_t commits;
    } steps[] = {
        {"opened", [] {}, 0},
        {"a write", [&] { store->setIntegerForKey("route", 1); }, 1},
        {"a deletion", [&] { store->deleteValueForKey("route"); }, 2},
        {"a group opened and written",
         [&] {
             store->beginTransaction();
             store->setIntegerForKey("route", 3);
             store->beginTransaction();
             store->setStringForKey("event", "e3_enter.txt");
         },
         2},
        {"the inner commit", [&] { store->commitTransaction(); }, 2},
        {"the outer commit", [&] { store->commitTransaction(); }, 3},
        {"a read", [&] { store->getIntegerForKey("route"); }, 3},
    };
    for (const auto& step : steps) {
        step.run();
        EXPECT_EQ(store->getCommitCount(), step.commits) << step.step;
    }
}

// A process killed inside a group leaves the store as it was before the group; the groups committed
// before the kill are kept whole.
TEST_F(UserDefaultTransactionTest, KillInsideAGroupKeepsNoneOfItsWrites) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        auto store = UserDefault::openAt(getStorePath());
        store->beginTransaction();
        store->setIntegerForKey("route", 3);
        store->setIntegerForKey("exp", 0);
        store->commitTransaction();
        store->beginTransaction();
        store->setIntegerForKey("route", 5);
        store->deleteValueForKey("exp");
        store->setStringForKey("event", "e5_enter.txt");
        char ready = 1;
        if (write(pipeEnds[1], &ready, 1) != 1)
            _exit(2);
        pause();
        _exit(0);
    }
    close(pipeEnds[1]);
    char ready = 0;
    ASSERT_EQ(read(pipeEnds[0], &ready, 1), 1);
    close(pipeEnds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = UserDefault::openAt(getStorePath());
    EXPECT_EQ(store->getIntegerForKey("route"), 3);
    EXPECT_TRUE(store->hasKey("exp"));
    EXPECT_FALSE(store->hasKey("event"));
    EXPECT_TRUE(log.getLines().empty());
}

// A group still open when its store closes keeps its writes, as single writes would have been kept.
TEST_F(UserDefaultTransactionTest, StoreClosedInsideAGroupKeepsItsWrites) {
    {
        auto store = UserDefault::openAt(getStorePath());
        store->beginTransaction();
        store->beginTransaction();
        store->setIntegerForKey("route", 7);
    }
    auto store = UserDefault::openAt(getStorePath());
    EXPECT_EQ(store->getIntegerForKey("route"), 7);
    EXPECT_FALSE(store->isInTransaction());
}

// An unmatched commit says so once and leaves later writes committing one by one.
TEST_F(UserDefaultTransactionTest, CommitWithoutAGroupIsLoggedAndIgnored) {
    auto store = UserDefault::openAt(getStorePath());
    auto other = UserDefault::openAt(getStorePath());
    store->commitTransaction();
    EXPECT_EQ(log.count("commit without a transaction"), 1u);
    store->setIntegerForKey("route", 2);
    EXPECT_EQ(other->getIntegerForKey("route"), 2);
    EXPECT_FALSE(store->isInTransaction());
}

} // namespace
