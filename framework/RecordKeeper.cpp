/*
 * Turns frame times into stored play seconds and achievement banners. Each step adds one clamped
 * frame time to three running sums: one holds the seconds still owed to PlayerRecords, the other
 * two time the next store and the next achievement check. When both fall due in the same step, the
 * store runs before the check. Achievements that the check finds end in one banner, built from a
 * tinted strip and two labels.
 */
#include "framework/RecordKeeper.h"

#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "engine/action/FiniteTimeAction.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/ViewHelper.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float longestFrame = 0.25f;
constexpr int systemFontType = 1;
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B gold{255, 220, 120};
constexpr engine::Color3B bannerTint{20, 20, 40};
constexpr float bannerHeight = 44;

} // namespace

RecordKeeper::RecordKeeper(engine::Node* bannerParent, int bannerTag, int bannerZOrder,
                           std::function<bool()> mayAnnounce)
    : bannerParent(bannerParent), bannerTag(bannerTag), bannerZOrder(bannerZOrder),
      mayAnnounce(std::move(mayAnnounce)) {}

void RecordKeeper::step(float dt) {
    // A negative time counts as 0 and a 3 s hitch as 0.25 s, for the play time and both intervals
    // alike.
    const double played = std::clamp(double(dt), 0.0, double(longestFrame));
    unstoredSeconds += played;
    sinceStore += played;
    sinceCheck += played;
    if (sinceStore >= storeInterval)
        flush();
    // sinceCheck is not reset while mayAnnounce refuses, so a check that fell due meanwhile runs
    // on the first step that allows it.
    if (sinceCheck >= checkInterval && (!mayAnnounce || mayAnnounce())) {
        sinceCheck = 0;
        announceNewlyEarned();
    }
}

void RecordKeeper::flush() {
    sinceStore = 0;
    // Whole seconds are stored and the fraction waits for the next time: 10.2 s stores 10 and
    // keeps 0.2.
    const double whole = std::floor(unstoredSeconds);
    if (whole < 1)
        return;
    PlayerRecords::addPlaySeconds(int(whole));
    unstoredSeconds -= whole;
}

void RecordKeeper::announceNewlyEarned() {
    // One banner for a group earned together: it names the first and counts the rest.
    std::vector<const PlayerRecords::Achievement*> earned = PlayerRecords::takeNewlyEarned(Masters::shared());
    if (!earned.empty())
        showBanner(earned.front()->title, int(earned.size()));
}

void RecordKeeper::showBanner(const std::string& title, int count) {
    bannerParent->removeChildByTag(bannerTag);
    const float top = ViewHelper::getVisibleHeight();
    engine::Node* banner = engine::Node::create();
    // Lets the fade of the banner node carry over to the strip and the labels.
    banner->setCascadeOpacityEnabled(true);
    if (engine::Sprite* strip =
            ViewHelper::createSimpleSprite(ImageFiles::SIMPLE_WHITE_POLY, engine::Size(280, bannerHeight),
                                           engine::Vec2(20, top - 30), false)) {
        strip->setColor(bannerTint);
        strip->setOpacity(230);
        banner->addChild(strip);
    }
    const std::string heading =
        count > 1 ? "実績を" + std::to_string(count) + "つ達成しました" : std::string("実績を達成しました");
    if (engine::Label* label = ViewHelper::createTextLabel(heading, systemFontType, gold, 9)) {
        ViewHelper::setCenter(label, 160, top - 40);
        banner->addChild(label);
    }
    if (engine::Label* name = ViewHelper::createTextLabel("「" + title + "」", systemFontType, white, 13)) {
        ViewHelper::setCenter(name, 160, top - 58);
        banner->addChild(name);
    }
    banner->setOpacity(0);
    bannerParent->addChild(banner, bannerZOrder, bannerTag);
    banner->runAction(ViewHelper::createAutoFadeAction(0, bannerSeconds, 0.3f, 0.5f,
                                                       [banner] { banner->removeFromParent(); }));
}
