/*
 * Checks that a data folder has one lock holder at a time, and that a refusal says why.
 */
#include "engine/io/DataFolderLock.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeAgainOnceItLetsGo) {
    testing_support::TemporaryFolder folder("orvanta-lock");
    std::string error;
    auto first = engine::DataFolderLock::acquire(folder.getPath(), &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(engine::DataFolderLock::acquire(folder.getPath(), &error), nullptr);
    EXPECT_EQ(error, "the data folder " + folder.getPath() + " is in use by another orvanta");
    // Destroying the holder is what frees the folder, with no separate unlock call.
    first.reset();
    EXPECT_NE(engine::DataFolderLock::acquire(folder.getPath()), nullptr);
}

TEST(DataFolderLockTest, AFolderThatCannotHoldTheLockFileIsNamed) {
    std::string error;
    EXPECT_EQ(engine::DataFolderLock::acquire("/nonexistent/orvanta", &error), nullptr);
    // rfind from position 0 tests for a prefix; the reason after the colon is left open.
    EXPECT_EQ(error.rfind("cannot lock the data folder /nonexistent/orvanta: ", 0), 0u) << error;
}

} // namespace
