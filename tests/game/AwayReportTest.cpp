/*
 * Checks which stored times make AwayReport::take tell of an absence, and how describe words the
 * result. Each case of the first test has its own CoreSandbox and calls take twice, because the
 * first call also removes the stored leaving time. The second test fills in reports by hand and
 * needs no store, so detection and wording fail separately.
 */
#include "game/AwayReport.h"

#include "core/CoreSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Handed to take as the current time, which makes the limit exact to the second: 600 s away is
// reported, 599 s is not.
constexpr uint32_t now = 1'800'000'000;
constexpr uint32_t movieCoolDown = 540;
constexpr uint32_t shareCoolDown = 900;

// Each case: when the player left (0: never stored), when the movie and the share were last used
// (0: never), and what the report says.
TEST(AwayReportTest, ReportsLongAbsencesWithTheBoostsThatBecameReady) {
    struct Case {
        const char* name;
        uint32_t leftAt;
        uint32_t movieAt;
        uint32_t shareAt;
        bool reported;
        bool movieReady;
        bool shareReady;
    } cases[] = {
        {"never stored", 0, 0, 0, false, false, false},
        {"nine minutes away", now - 599, 0, 0, false, false, false},
        {"a clock set back", now + 3600, 0, 0, false, false, false},
        {"ten minutes away, no boost used", now - 600, 0, 0, true, false, false},
        {"the movie became ready meanwhile", now - 3600, now - 3600 - 100, 0, true, true, false},
        {"the movie was ready before leaving", now - 3600, now - 3600 - movieCoolDown, 0, true, false, false},
        {"the share becomes ready only later", now - 700, 0, now - 200, true, false, false},
        {"both became ready", now - 7200, now - 7200, now - 7200 + 10, true, true, true},
        {"the share ends exactly now", now - 1000, 0, now - shareCoolDown, true, false, true},
    };
    for (const Case& each : cases) {
        CoreSandbox sandbox;
        // A zero is not written at all, so these cases test a missing key and not a stored zero.
        if (each.leftAt)
            VelmUtil::setTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_SEEN_DATE), each.leftAt);
        if (each.movieAt)
            VelmUtil::setTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_AD_MOVIE_DATE),
                                              each.movieAt);
        if (each.shareAt)
            VelmUtil::setTimeValueUserDefault(SavedKeyTable::getText(SavedKey::BOOST_TIME), each.shareAt);
        std::optional<AwayReport> report = AwayReport::take(now, 4);
        ASSERT_EQ(report.has_value(), each.reported) << each.name;
        // One absence is told once.
        EXPECT_FALSE(sandbox.getStore()->hasKey(SavedKeyTable::getText(SavedKey::LAST_SEEN_DATE)))
            << each.name;
        EXPECT_FALSE(AwayReport::take(now, 4).has_value()) << each.name;
        if (!report)
            continue;
        // Only reported cases get here, and they all left before now, so the unsigned difference
        // cannot wrap.
        EXPECT_EQ(report->awaySeconds, now - each.leftAt) << each.name;
        EXPECT_EQ(report->newMaterials, 4) << each.name;
        // A boost is told when its last use plus its cool-down falls after the leaving and not
        // after now. A movie used at now - 3700 is ready at now - 3160, after the player left at
        // now - 3600. One used 540 s before the leaving was ready at that very moment and is not
        // told.
        EXPECT_EQ(report->movieBecameReady, each.movieReady) << each.name;
        EXPECT_EQ(report->shareBecameReady, each.shareReady) << each.name;
    }
}

// Smaller units are dropped once days or hours are shown: 86400 + 10800 + 59 s reads as one day
// and three hours, and exactly two days names no hours. Without new materials a different sentence
// takes the place of the count.
TEST(AwayReportTest, TheWindowSaysHowLongWhatAppearedAndWhatIsReady) {
    struct Case {
        AwayReport report;
        const char* text;
    } cases[] = {
        {{600, 6, false, false}, "10分ぶりのステージです。+素材が6個、ステージに現れました。"},
        {{3 * 3600 + 25 * 60, 2, true, false},
         "3時間25分ぶりのステージです。+素材が2個、ステージに現れました。+動画の加速がまた使えます。"},
        {{2 * 86400, 0, false, true},
         "2日ぶりのステージです。+ステージの素材は出そろったままです。+シェアの加速がまた使えます。"},
        {{86400 + 3 * 3600 + 59, 1, true, true},
         "1日3時間ぶりのステージです。+素材が1個、ステージに現れました。+動画とシェアの加速がまた使えます。"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.report.describe(), each.text);
}

} // namespace
