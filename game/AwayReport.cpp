/*
 * Turns the stored leaving time into a report and words it for the player. take measures the
 * absence and checks both boosts' cool-downs against it with endedWhileAway. describe then builds
 * the text from the report's fields alone, with describeDuration for the first line.
 */
#include "game/AwayReport.h"

#include "core/PlayerProgress.h"
#include "platform/AdMovieWatchButtonView.h"
#include "platform/SNSShareButtonView.h"

namespace {

// A cool-down that ended after the player left and by now.
bool endedWhileAway(uint32_t start, uint32_t coolDown, uint32_t leftAt, uint32_t now) {
    if (start == 0)
        return false;
    // Added in 64 bits, since a 32-bit sum could wrap. Left at 1000, back at 2000: start 900 with
    // a cool-down of 300 gives 1200, which counts; one ready at exactly 1000 does not.
    uint64_t readyAt = uint64_t(start) + coolDown;
    return readyAt > leftAt && readyAt <= now;
}

} // namespace

// The stored moment is taken before the checks, so an absence too short to report uses it up as
// well.
std::optional<AwayReport> AwayReport::take(uint32_t now, int freePlaces) {
    uint32_t leftAt = 0;
    if (!PlayerProgress::takeLastSeenTime(&leftAt))
        return std::nullopt;
    // A clock set back, or a moment that is no time at all, tells nothing.
    if (leftAt == 0 || now < leftAt || now - leftAt < minimumAbsenceSeconds)
        return std::nullopt;
    AwayReport report;
    report.awaySeconds = now - leftAt;
    report.newMaterials = freePlaces;
    report.movieBecameReady = endedWhileAway(PlayerProgress::getLastMovieTime(now),
                                             AdMovieWatchButtonView::coolDownSeconds, leftAt, now);
    report.shareBecameReady = endedWhileAway(PlayerProgress::getLastShareGrantTime(now),
                                             SNSShareButtonView::coolDownSeconds, leftAt, now);
    return report;
}

// Divisions round down and a zero second unit is dropped: 90000 seconds give 1 day 1 hour, 86400
// just 1 day.
std::string AwayReport::describeDuration(uint32_t seconds) {
    const uint32_t minutes = seconds / 60;
    const uint32_t hours = minutes / 60;
    const uint32_t days = hours / 24;
    if (days > 0)
        return std::to_string(days) + "日" + (hours % 24 ? std::to_string(hours % 24) + "時間" : "");
    if (hours > 0)
        return std::to_string(hours) + "時間" + (minutes % 60 ? std::to_string(minutes % 60) + "分" : "");
    return std::to_string(minutes) + "分";
}

std::string AwayReport::describe() const {
    std::string lines = describeDuration(awaySeconds) + "ぶりのステージです。";
    lines += newMaterials > 0 ? "+素材が" + std::to_string(newMaterials) + "個、ステージに現れました。"
                              : "+ステージの素材は出そろったままです。";
    if (movieBecameReady && shareBecameReady)
        lines += "+動画とシェアの加速がまた使えます。";
    else if (movieBecameReady)
        lines += "+動画の加速がまた使えます。";
    else if (shareBecameReady)
        lines += "+シェアの加速がまた使えます。";
    return lines;
}
