/*
 * Runs a whole main scene and watches the boost in the clock object, the crowd, the tab's label
 * and the saved values. Items and stored times go into the sandbox before start, so that the scene
 * finds them when it comes up. Time then moves in two ways: stepSeconds runs frames, while
 * setWallSeconds moves the wall clock alone. After setting the clock back under a started scene
 * the tests therefore step a frame before they look.
 */
#include "MainSceneSandbox.h"

#include <gtest/gtest.h>

// The boost clock under the main scene: an item's seconds from now or from the running boost's end, the
// end on the first frame past it, the stored end that outlives the scene, no boost without an item, and
// a clock set back that never keeps a boost running past its length.

namespace {

TEST(BoostClockTest, AnItemBoostsForFourSecondsAndASecondOneExtendsIt) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 2);
    GameMainScene* scene = sandbox.start();
    uint32_t start = sandbox.now();
    scene->execBoost();

    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 1);
    EXPECT_EQ(
        VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP)),
        start + 4);
    EXPECT_TRUE(scene->getBoostClock().isActive());
    EXPECT_TRUE(sandbox.getFans()->isBoosting());
    EXPECT_EQ(sandbox.getBoostLabel(), "起動中");
    ASSERT_EQ(sandbox.getBanners().size(), 1u);
    EXPECT_EQ(sandbox.getBanners()[0]->getProductId(), ProductEffectView::boostBanner);

    sandbox.sandbox.harness.stepSeconds(1);
    scene->execBoost();
    // The second item counts from the running boost's end and not from the moment it is used: one
    // second in, that gives start + 8, where counting from now would give start + 5.
    EXPECT_EQ(scene->getBoostClock().getFinishTimestamp(), start + 8);
    EXPECT_EQ(VelmGlobalData::getCurrentPurchaseItemValue(), 0);
    // Ends on the first frame at its end: 7 s after the second item.
    sandbox.sandbox.harness.stepSeconds(6.9);
    // 1 s and 6.9 s make 7.9 s, just short of the end at 8 s; the next 0.2 s crosses it.
    EXPECT_TRUE(scene->getBoostClock().isActive());
    sandbox.sandbox.harness.stepSeconds(0.2);
    EXPECT_FALSE(scene->getBoostClock().isActive());
    EXPECT_FALSE(sandbox.getFans()->isBoosting());
    EXPECT_EQ(sandbox.getBoostLabel(), "残0回");
}

TEST(BoostClockTest, WithoutAnItemTheBoostShowsMessageNineAndStartsNothing) {
    // Two ways to ask for a boost with no item stored. Lambdas without captures convert to a plain
    // function pointer, so one table can hold both.
    const struct {
        const char* name;
        void (*press)(GameMainScene*);
    } cases[] = {
        {"boost button", [](GameMainScene* scene) { scene->onExecBoostButton(); }},
        {"dialog answered after the item went",
         [](GameMainScene* scene) {
             VariantList answer = {Variant(GameMainScene::boostDialogId), Variant(1)};
             scene->eventFromView("onCommonDialogDoneWithYes", &answer);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        GameMainScene* scene = sandbox.start();
        // Compared after the press, this catches any node added to the scene, not only a banner.
        size_t childrenBefore = scene->getChildrenCount();
        c.press(scene);
        EXPECT_TRUE(sandbox.parent->heard("onDialogMsg", 9));
        EXPECT_FALSE(scene->getBoostClock().isActive());
        EXPECT_EQ(scene->getChildrenCount(), childrenBefore);
        EXPECT_TRUE(sandbox.getBanners().empty());
        EXPECT_EQ(VelmUtil::getTimeValueUserDefault(
                      SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP)),
                  0u);
    }
}

TEST(BoostClockTest, ABoostStoredBeforeTheStartResumesAlsoAfter2038) {
    // An end equal to now is already over. The last two rows lie beyond 2147483647, the largest
    // signed 32-bit value, so they fail if a time passes through a signed 32-bit integer on its
    // way.
    const struct {
        int64_t now;
        uint32_t storedEnd;
        bool expected;
    } cases[] = {
        {1767225600, 1767225603, true},
        {1767225600, 1767225600, false},
        {2147483690, 2147483700u, true},
        {2147483790, 2147483700u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedEnd);
        MainSceneSandbox sandbox;
        sandbox.sandbox.harness.getClock().setWallSeconds(c.now);
        // Moves with the clock, so that no time has passed since the last material whichever date
        // the case uses.
        sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), uint32_t(c.now));
        sandbox.storeTime(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP), c.storedEnd);
        GameMainScene* scene = sandbox.start();
        EXPECT_EQ(scene->getBoostClock().isActive(), c.expected);
        EXPECT_EQ(sandbox.getFans()->isBoosting(), c.expected);
    }
}

TEST(BoostClockTest, AClockSetBackNeverKeepsABoostRunningPastItsLength) {
    constexpr uint32_t year = 365 * 86400;
    const struct {
        const char* name;
        // Before the scene starts, on the sandbox's clock: where the clock stands while the boost begins.
        int64_t clockAhead;
        // Where the clock goes, from the boost's start, after the first second of the boost.
        int64_t setBackTo;
    } cases[] = {
        {"begun a year ahead, the clock back at the scene's start", year, -int64_t(year)},
        {"begun now, the clock back 10 s under it", 0, -10},
        {"begun now, the clock back a year under it", 0, -int64_t(year)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 1);
        GameMainScene* scene = sandbox.start();
        auto& clock = sandbox.sandbox.harness.getClock();
        const int64_t start = clock.getWallSeconds() + c.clockAhead;
        // The boost begins on the moved clock, so its end is stored as start + 4. Once the clock
        // is back at start - 10 that end lies 14 s ahead, and in the other cases a year and 4 s
        // ahead, far more than a boost may last.
        clock.setWallSeconds(start);
        scene->execBoost();
        sandbox.sandbox.harness.stepSeconds(1);
        clock.setWallSeconds(start + c.setBackTo);
        // One frame lets the scene meet the earlier time. The label must still show a running
        // boost, because setting the clock back shortens the wait and does not cancel the boost.
        sandbox.sandbox.harness.step();
        EXPECT_EQ(sandbox.getBoostLabel(), "起動中");
        // Its whole length from the set-back at most, never until the clock is back where it began.
        sandbox.sandbox.harness.stepSeconds(BoostClock::boostSeconds + 0.1);
        EXPECT_FALSE(scene->getBoostClock().isActive());
        EXPECT_FALSE(sandbox.getFans()->isBoosting());
        EXPECT_EQ(sandbox.getBoostLabel(), "残0回");
    }
}

// A start date later than now shows that the clock went back while the game was closed. The end is
// read from the store again after the start, so the scene must have written now + 4 over the old
// value and not merely ignored it.
TEST(BoostClockTest, ABoostStoredAsBegunAYearAheadResumesForItsLengthOnly) {
    constexpr uint32_t year = 365 * 86400;
    MainSceneSandbox sandbox;
    const uint32_t now = sandbox.now();
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::BOOST_START_DATE), now + year);
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP), now + year + 4);
    GameMainScene* scene = sandbox.start();
    EXPECT_TRUE(scene->getBoostClock().isActive());
    EXPECT_EQ(
        VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP)),
        now + 4);
    sandbox.sandbox.harness.stepSeconds(BoostClock::boostSeconds + 0.1);
    EXPECT_FALSE(scene->getBoostClock().isActive());
    EXPECT_EQ(sandbox.getBoostLabel(), "残0回");
}

TEST(BoostClockTest, ABoostOverBeforeTheClockWentBackStaysOver) {
    MainSceneSandbox sandbox;
    sandbox.storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), 1);
    GameMainScene* scene = sandbox.start();
    const uint32_t start = sandbox.now();
    scene->execBoost();
    sandbox.sandbox.harness.stepSeconds(BoostClock::boostSeconds + 0.1);
    // The boost's end was start + 4, which lies 104 s ahead again from here. Comparing that end
    // with the time alone would bring the finished boost back to life.
    sandbox.sandbox.harness.getClock().setWallSeconds(start - 100);
    sandbox.sandbox.harness.step();
    EXPECT_FALSE(scene->getBoostClock().isRunningAt(sandbox.now()));
    EXPECT_FALSE(sandbox.getFans()->isBoosting());
    EXPECT_EQ(sandbox.getBoostLabel(), "残0回");
}

} // namespace
