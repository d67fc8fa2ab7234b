/*
 * Checks how the player's settings step between their choices, which defaults they start from and
 * how they are worded for display. The tests put a raw integer in the sandbox's store, or leave it
 * empty to get the default, then call PlayerSettings and compare both the stored row and the
 * returned value. The cases share keys, so each one runs against a sandbox of its own.
 */
#include "core/PlayerSettings.h"

#include "CoreSandbox.h"
#include "core/SavedKeyTable.h"

#include <gtest/gtest.h>
#include <optional>

using Setting = PlayerSettings::Setting;

namespace {

// Each case: a setting, what the store holds (nothing: its default), one step, and what it holds after.
TEST(PlayerSettingsTest, StepsMoveToTheNeighbouringChoiceAndStopAtTheEnds) {
    // An empty stored value means that no row is written, so the step starts from the default:
    // music going down from it lands on 90. Direction 1 means more or faster and -1 less or
    // slower, except for the on/off settings, which flip with either. Text speed is ordered by
    // speed and not by number: 0 is instant and ranks above 80, so a step up from 80 gives 0 and a
    // step down from 0 gives 80. A volume of 35 moves to the nearest choice on that side, 40 or
    // 30, not by a full 10.
    struct Case {
        const char* name;
        Setting setting;
        const char* key;
        std::optional<int> stored;
        int direction;
        int expected;
    } cases[] = {
        {"music down from its default",
         Setting::MUSIC_VOLUME,
         SavedKeyTable::getText(SavedKey::MUSIC_VOLUME),
         {},
         -1,
         90},
        {"music stays at the top", Setting::MUSIC_VOLUME, SavedKeyTable::getText(SavedKey::MUSIC_VOLUME), 100,
         1, 100},
        {"effects stay at silence", Setting::EFFECTS_VOLUME, SavedKeyTable::getText(SavedKey::EFFECTS_VOLUME),
         0, -1, 0},
        {"a volume between choices goes up", Setting::EFFECTS_VOLUME,
         SavedKeyTable::getText(SavedKey::EFFECTS_VOLUME), 35, 1, 40},
        {"a volume between choices goes down", Setting::EFFECTS_VOLUME,
         SavedKeyTable::getText(SavedKey::EFFECTS_VOLUME), 35, -1, 30},
        {"instant text is the fastest", Setting::TEXT_SPEED, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 0,
         1, 0},
        {"slower than instant",
         Setting::TEXT_SPEED,
         SavedKeyTable::getText(SavedKey::TEXT_SPEED),
         {},
         -1,
         80},
        {"faster up to instant", Setting::TEXT_SPEED, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 80, 1, 0},
        {"slowest stays", Setting::TEXT_SPEED, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 10, -1, 10},
        {"auto advance turns on",
         Setting::AUTO_ADVANCE,
         SavedKeyTable::getText(SavedKey::AUTO_ADVANCE),
         {},
         1,
         1},
        {"auto advance flips either way", Setting::AUTO_ADVANCE,
         SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1, 1, 0},
        {"delay up from its default",
         Setting::AUTO_ADVANCE_DELAY,
         SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY),
         {},
         1,
         2000},
        {"delay down from its default",
         Setting::AUTO_ADVANCE_DELAY,
         SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY),
         {},
         -1,
         1000},
        {"skip turns on",
         Setting::SKIP_READ_PAGES,
         SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES),
         {},
         -1,
         1},
        {"the sound switch turns off",
         Setting::SOUND,
         SavedKeyTable::getText(SavedKey::SOUND_STATE),
         {},
         1,
         0},
        {"the sound switch turns on", Setting::SOUND, SavedKeyTable::getText(SavedKey::SOUND_STATE), 0, 1, 1},
    };
    // The cases hold the key pointers from getText across the whole loop, so that text must
    // outlive the call that returned it.
    for (const Case& each : cases) {
        // A new store per case: a row left by an earlier case under the same key would hide the
        // default that a later one relies on.
        CoreSandbox sandbox;
        if (each.stored)
            sandbox.getStore()->setIntegerForKey(each.key, *each.stored);
        PlayerSettings::step(each.setting, each.direction);
        // The fallback -1 is no expected value, so a step that failed to write its row cannot pass
        // as a stored 0.
        EXPECT_EQ(sandbox.getStore()->getIntegerForKey(each.key, -1), each.expected) << each.name;
        EXPECT_EQ(PlayerSettings::getValue(each.setting), each.expected) << each.name;
    }
}

// Showing the panel must not write: an untouched store keeps playing with the defaults.
TEST(PlayerSettingsTest, ReadingAndDescribingTheDefaultsStoresNothing) {
    CoreSandbox sandbox;
    // The cast needs the Setting values to run from 0 to settingCount - 1 without gaps; a setting
    // outside that run would go unchecked here.
    for (int i = 0; i < PlayerSettings::settingCount; ++i) {
        auto setting = static_cast<Setting>(i);
        PlayerSettings::getValue(setting);
        EXPECT_FALSE(PlayerSettings::describeValue(setting).empty());
        EXPECT_FALSE(PlayerSettings::getLabel(setting).empty());
    }
    // Looked at after the whole loop, so one row written by any setting's getValue, describeValue
    // or getLabel fails the test.
    EXPECT_TRUE(sandbox.getStore()->getAllRows().empty());
}

// Stored numbers become player-facing text: a delay of 1500 is shown in seconds as 1.5, and a text
// speed of 20 as characters per second. Speed 0 has a wording of its own, since it means instant
// and not zero characters per second. The switches and the text size show words instead of
// numbers.
TEST(PlayerSettingsTest, ValuesAreShownInTheirUnits) {
    struct Case {
        Setting setting;
        const char* key;
        int stored;
        const char* text;
    } cases[] = {
        {Setting::MUSIC_VOLUME, SavedKeyTable::getText(SavedKey::MUSIC_VOLUME), 40, "40%"},
        {Setting::TEXT_SPEED, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 0, "一瞬"},
        {Setting::TEXT_SPEED, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 20, "毎秒20字"},
        {Setting::AUTO_ADVANCE_DELAY, SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY), 1500, "1.5秒"},
        {Setting::SKIP_READ_PAGES, SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1, "オン"},
        {Setting::AUTO_ADVANCE, SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 0, "オフ"},
        {Setting::TEXT_SIZE, SavedKeyTable::getText(SavedKey::TEXT_SIZE), 0, "標準"},
        {Setting::TEXT_SIZE, SavedKeyTable::getText(SavedKey::TEXT_SIZE), 1, "大きめ"},
        {Setting::HIGH_CONTRAST_WINDOW, SavedKeyTable::getText(SavedKey::HIGH_CONTRAST_WINDOW), 1, "オン"},
    };
    for (const Case& each : cases) {
        CoreSandbox sandbox;
        // Written straight to the store and not through step, so the wording is tested apart from
        // the stepping rules.
        sandbox.getStore()->setIntegerForKey(each.key, each.stored);
        EXPECT_EQ(PlayerSettings::describeValue(each.setting), each.text) << each.key;
    }
}

} // namespace
