/*
 * Checks the cool-down shared by the movie button and the share button: when each is ready, what
 * its countdown reads and what a press does. A test writes a start time under the button's saved
 * key, sets the wall clock and only then creates the button, which works out its state from those
 * two values. Later clock changes are followed by a direct call to onFrameCallBack, so no real
 * time passes. Most tests run the same steps for both kinds, which differ in key, length, caption
 * and event.
 */
#include "ShopSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/SoundFiles.h"
#include "core/VelmUtil.h"
#include "framework/ViewHelper.h"
#include "platform/AdMovieWatchButtonView.h"
#include "platform/SNSShareButtonView.h"
#include "support/Harness.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::Harness;

// Holds what differs between the two buttons, so one test body can serve both. The create function
// hides which class is built behind the common CoolDownButtonView pointer.
struct ButtonKind {
    const char* name;
    const char* timeKey;
    std::function<CoolDownButtonView*(VelmCallBack*)> create;
    const char* pressEvent;
    const char* caption;
};

const ButtonKind movie{
    "movie", SavedKeyTable::getText(SavedKey::LAST_AD_MOVIE_DATE),
    [](VelmCallBack* parent) { return AdMovieWatchButtonView::createWithParamParent(nullptr, parent); },
    "onStartAdMovieEvent", "動画を見て獲得"};
const ButtonKind share{
    "share", SavedKeyTable::getText(SavedKey::BOOST_TIME),
    [](VelmCallBack* parent) { return SNSShareButtonView::createWithParamParent(nullptr, parent); },
    "onSNSButton", "シェアして獲得"};

class CoolDownButtonViewTest : public ::testing::Test {
protected:
    CoolDownButtonViewTest() : sandbox(ShopSandbox::Host::NONE) {}

    // A button whose time key holds `stored` (none when empty), on a clock at `now`.
    CoolDownButtonView* open(const ButtonKind& kind, const std::string& stored, int64_t now) {
        // Clock and saved time must be in place before create, so the new button starts from this
        // case's values. An empty text removes the key instead of storing an empty value, which
        // stands for a button that was never used.
        harness().getClock().setWallSeconds(now);
        Variant text(stored);
        if (stored.empty())
            VelmUtil::removeValueFromUserDefault(kind.timeKey, VelmUtil::KIND_TEXT);
        else
            VelmUtil::setValueToUserDefault(kind.timeKey, &text, VelmUtil::KIND_TEXT);
        CoolDownButtonView* button = kind.create(sandbox.parent);
        sandbox.parent->addChild(button);
        // The tap point in the press test relies on this origin, so the two have to be changed
        // together.
        ViewHelper::setOrigin(button, 10, 185);
        return button;
    }
    // Returns a marker for an invisible label, so one string comparison covers both visibility and
    // text, and stale text in a hidden label is ignored.
    static std::string countdownText(CoolDownButtonView* button) {
        engine::Node* label = button->getChildByTag(CoolDownButtonView::countdownTag);
        return label->isVisible() ? ShopSandbox::labelText(label) : "(hidden)";
    }
    Harness& harness() { return sandbox.harness; }

    ShopSandbox sandbox;
};

TEST_F(CoolDownButtonViewTest, TheStoredTimeDecidesBetweenReadyAndTheCountdown) {
    const int64_t now = 1767225600;
    // Past 2038 a signed reading of the stored "%u" text would saturate and never free the button.
    const int64_t late = 2147483648LL + 1000;
    // The expected text is the cool-down minus the time passed, as minutes and seconds. A movie
    // watched 100 s ago leaves 540 - 100 = 440 s, shown as 07 : 20, and a share granted 899 s ago
    // leaves 900 - 899 = 1 s. At exactly 540 or 900 s the label is hidden. The damaged time is too
    // large for 32 unsigned bits and counts as no time at all, unlike the start 60 s ahead, which
    // gives the full nine minutes.
    const struct {
        const ButtonKind& kind;
        const char* name;
        std::string stored;
        int64_t now;
        const char* countdown;
    } cases[] = {
        {movie, "watched 100 s ago", std::to_string(now - 100), now, "07 : 20"},
        {movie, "watched 540 s ago", std::to_string(now - 540), now, "(hidden)"},
        {movie, "never watched", "", now, "(hidden)"},
        // Stored before the clock went back: counts as watched now.
        {movie, "watched in the future", std::to_string(now + 60), now, "09 : 00"},
        {movie, "watched 50 s ago after 2038", std::to_string(late - 50), late, "08 : 10"},
        {share, "granted 899 s ago", std::to_string(now - 899), now, "00 : 01"},
        {share, "granted 900 s ago", std::to_string(now - 900), now, "(hidden)"},
        {share, "never granted", "", now, "(hidden)"},
        {share, "granted 1 s ago after 2038", std::to_string(late - 1), late, "14 : 59"},
        {share, "a damaged time", "99999999999", now, "(hidden)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) + ": " + c.name);
        CoolDownButtonView* button = open(c.kind, c.stored, c.now);
        EXPECT_EQ(countdownText(button), c.countdown);
        // Ready and a hidden countdown must go together, so a button can neither wait without
        // showing why nor count down while it is usable.
        EXPECT_EQ(button->isReady(), std::string(c.countdown) == "(hidden)");
        // A waiting button says which it is, just above its picture.
        engine::Node* caption = button->getChildByTag(CoolDownButtonView::captionTag);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->isVisible(), !button->isReady());
        // The text is checked in the ready cases too, so the caption has to be set even while it
        // is hidden.
        EXPECT_EQ(ShopSandbox::labelText(caption), c.kind.caption);
        engine::Rect above = Harness::getWorldBoundingBox(caption);
        engine::Rect picture = Harness::getWorldBoundingBox(
            button->getChildByTag(CoolDownButtonView::buttonTag)->getChildren().front());
        // World y grows upwards, so the caption's lower edge must be at or above the picture's
        // upper edge; touching is allowed, overlapping is not.
        EXPECT_GE(above.getMinY(), picture.getMaxY());
        button->removeFromParent();
    }
}

TEST_F(CoolDownButtonViewTest, TheCountdownRunsEveryFrameAndEndsExactlyAtTheCoolDown) {
    const int64_t now = 1767225600;
    for (const ButtonKind* kind : {&movie, &share}) {
        SCOPED_TRACE(kind->name);
        const int64_t coolDown = kind == &movie ? 540 : 900;
        CoolDownButtonView* button = open(*kind, std::to_string(now - 10), now);
        // The start is now - 10, so this moment lies 61 s before the end of either cool-down and
        // must read 01 : 01. It checks the carry from seconds into minutes.
        harness().getClock().setWallSeconds(now - 10 + coolDown - 61);
        button->onFrameCallBack();
        EXPECT_EQ(countdownText(button), "01 : 01");
        harness().getClock().setWallSeconds(now - 10 + coolDown);
        button->onFrameCallBack();
        EXPECT_TRUE(button->isReady());
        EXPECT_EQ(countdownText(button), "(hidden)");
        button->removeFromParent();
    }
}

TEST_F(CoolDownButtonViewTest, AClockSetBackNeitherFreesTheButtonNorKeepsItWaiting) {
    const int64_t now = 1767225600;
    constexpr int64_t year = 365 * 86400;
    const struct {
        const char* name;
        // The stored start, from now; then where the clock goes, from now, once the button is open.
        int64_t stored;
        int64_t setBackTo;
    } cases[] = {
        {"back 10 s under a countdown", -5, -10},
        {"back a year under a countdown", -5, -year},
        {"begun a year ahead", year, 0},
    };
    for (const ButtonKind* kind : {&movie, &share}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind->name) + ": " + c.name);
            const int64_t coolDown = kind == &movie ? 540 : 900;
            CoolDownButtonView* button = open(*kind, std::to_string(now + c.stored), now);
            harness().getClock().setWallSeconds(now + c.setBackTo);
            button->onFrameCallBack();
            EXPECT_FALSE(button->isReady());
            // A start that lies ahead of the clock is replaced in the saved data by the clock's
            // current time. The wait therefore begins again in full from there: one second is left
            // at coolDown - 1, and the button is free at coolDown.
            EXPECT_EQ(VelmUtil::getTimeValueUserDefault(kind->timeKey), uint32_t(now + c.setBackTo));
            harness().getClock().setWallSeconds(now + c.setBackTo + coolDown - 1);
            button->onFrameCallBack();
            EXPECT_EQ(countdownText(button), "00 : 01");
            harness().getClock().setWallSeconds(now + c.setBackTo + coolDown);
            button->onFrameCallBack();
            EXPECT_TRUE(button->isReady());
            button->removeFromParent();
        }
    }
}

TEST_F(CoolDownButtonViewTest, APressWhileWaitingOnlyClicksAndAPressWhileReadyAsks) {
    const int64_t now = 1767225600;
    for (const ButtonKind* kind : {&movie, &share}) {
        for (bool waiting : {true, false}) {
            SCOPED_TRACE(std::string(kind->name) + (waiting ? " waiting" : " ready"));
            // The sandbox is shared by all four passes, so the heard events and played sounds are
            // cleared before each press is judged.
            sandbox.parent->heard.clear();
            sandbox.audio.clearRecord();
            // A start 5 s ago is well inside both cool-downs and makes the button wait, while an
            // empty text makes it ready at once.
            CoolDownButtonView* button = open(*kind, waiting ? std::to_string(now - 5) : "", now);
            harness().tap({80, 145});
            EXPECT_EQ(sandbox.audio.countPlayed(SoundFiles::BUTTON), 1);
            // The click sounds in both states, so only the event sent to the parent tells an
            // accepted press from an ignored one.
            EXPECT_EQ(sandbox.parent->heard,
                      waiting ? std::vector<std::string>{} : std::vector<std::string>{kind->pressEvent});
            button->removeFromParent();
        }
    }
}

} // namespace
