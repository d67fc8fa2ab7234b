/*
 * Plays an ending's card as a timed sequence and then offers the way back. setUp creates all the
 * parts at once, but the texts start transparent and the button hidden: the number row fades in
 * part by part, the title follows, and the end of the title's sequence brings up the button.
 * Pressing it fades a curtain in over the card, and the parent is told when that fade is done. The
 * card does not remove itself; it leaves that to whoever hears the close.
 */
#include "story/EndingEventView.h"

#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/ButtonKeys.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/StoryEvents.h"
#include "story/StoryFiles.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr const char* logTag = "EndingEventView";
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B backdropTint{0, 40, 10};
constexpr float numberSize = 1.8f;
constexpr float titleSize = 1.5f;
constexpr float fade = 0.2f;
// Follows the number row, whose parts start at 0.5, 1.0 and 1.5 seconds and take 0.2 each: the
// last is complete at 1.7, and the title starts at 2.5.
constexpr float titleWait = 2.5f;
constexpr float closeFade = 0.4f;

} // namespace

EndingEventView* EndingEventView::createWithParamParent(void* routeIdVariant, VelmCallBack* parent) {
    auto* view = new EndingEventView();
    return ViewFactory::finishCreation(view, view->setUp(routeIdVariant, parent));
}

EndingEventView::EndingEventView() {
    setLocalZOrder(viewZOrder);
}

bool EndingEventView::setUp(void* routeIdVariant, VelmCallBack* closeTo) {
    // Without a variant the id becomes 0 and goes through the same check as any other.
    routeId = routeIdVariant ? static_cast<const Variant*>(routeIdVariant)->asInt() : 0;
    parent = closeTo;

    const Masters& masters = Masters::shared();
    // An unknown route is only logged. The card is still built, so the player keeps the button
    // that leads back to the game.
    if (!masters.hasRoute(routeId))
        engine::Log::format(logTag, "route %d has no route row; the card shows no name", routeId);
    const Route& route = masters.getRoute(routeId);
    const std::string title = route.title.getShown();

    addBackdrop();
    // Set before addNumberRow, which reads it, and used again for the title 50 units further down.
    // The converted height is cut to a whole unit.
    numberRowY = int(std::trunc(VelmUtil::convert480HeightToScreenHeight(330)));
    addNumberRow(route.shortName);

    engine::Node* titleLabel = ViewHelper::createBMLabel(title, StoryFiles::TM_FONT, white, titleSize);
    if (!titleLabel)
        titleLabel = engine::Node::create(); // keeps the button's timing without the font
    // Hung from the middle of its top edge, so a title of more than one line grows away from the
    // number row.
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 1));
    ViewHelper::setOrigin(titleLabel, 160, float(numberRowY - 50), true);
    titleLabel->setOpacity(0);
    addChild(titleLabel, 0, titleTag);
    // The button depends on this sequence: onFadeFinish is called from its last step, at 2.5 + 0.2
    // = 2.7 seconds, and is the one place that makes the button visible.
    titleLabel->runAction(
        engine::Sequence::create({engine::DelayTime::create(titleWait), engine::FadeTo::create(fade, 255),
                                  engine::CallFunc::create([this] { onFadeFinish(); })}));

    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        StoryFiles::BUTTON_BACK_TIME, [this](engine::Ref*) { onCloseEndingEventView(); },
        engine::Size(115, 43));
    ViewHelper::setCenter(button, 210, 160);
    button->setVisible(false);
    addChild(button, 0, backButtonTag);
    ButtonKeys::attachCloseButton(this, button);

    setTouchListener(ViewHelper::createSwallowingTouchListener());
    return true;
}

void EndingEventView::addBackdrop() {
    char picture[64];
    std::snprintf(picture, sizeof picture, StoryFiles::ENDING_PICTURE_FORMAT, routeId);
    bool ownPicture = engine::FileUtils::getInstance()->isFileExist(picture);
    engine::Sprite* backdrop = ownPicture ? ViewHelper::createScreenPicture(picture)
                                          : ViewHelper::createScreenFill(StoryFiles::WHITE_POLY);
    if (!backdrop)
        return;
    // Seeing the card here is what unlocks it in the album, which looks it up by this same path. A
    // picture that could not be made has already returned above and is not marked; the plain page
    // has no picture to mark and gets its tint instead.
    if (ownPicture)
        PlayerRecords::markPictureSeen(picture);
    else
        backdrop->setColor(backdropTint);
    addChild(backdrop, 0, backdropTag);
}

void EndingEventView::addNumberRow(const std::string& number) {
    struct Part {
        std::string text;
        float x;
        float delay;
    };
    // Each part has its own fixed x, so one whose label cannot be made is skipped without moving
    // the others.
    for (const Part& part : {Part{"ENDING", 30, 0.5f}, Part{"NO.", 155, 1.0f}, Part{number, 220, 1.5f}}) {
        engine::Label* label = ViewHelper::createBMLabel(part.text, StoryFiles::TM_FONT, white, numberSize);
        if (!label)
            continue;
        ViewHelper::setOrigin(label, part.x, float(numberRowY));
        label->setOpacity(0);
        addChild(label);
        ViewHelper::viewFadeWithDelay(label, part.delay, fade, true);
    }
}

void EndingEventView::onFadeFinish() {
    engine::Node* button = getChildByTag(backButtonTag);
    // Made visible and transparent in the same call, so it does not flash at full strength before
    // the fade.
    button->setVisible(true);
    button->setOpacity(0);
    ViewHelper::viewFade(button, fade, true);
}

void EndingEventView::onCloseEndingEventView() {
    // Disabled first: a second press during the 0.4 seconds of the fade would add another curtain
    // and tell the parent twice. The cast needs backButtonTag to stay on the menu.
    static_cast<engine::Menu*>(getChildByTag(backButtonTag))->setEnabled(false);
    engine::Node* curtain = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY, ViewHelper::curtainHeight);
    if (!curtain)
        curtain = engine::Node::create(); // keeps the timing when the picture is missing
    curtain->setOpacity(0);
    addChild(curtain);
    ViewHelper::viewFadeWithCallBack(curtain, closeFade, true, [this] { onCloseFadeDone(); });
    VelmSoundManager::playCommandButtonSound();
}

void EndingEventView::onCloseFadeDone() {
    // Kept until the curtain is closed, so touches made during the fade still do not reach what
    // lies behind.
    setTouchListener(nullptr);
    if (parent)
        parent->eventFromView(StoryEvents::CLOSE_ENDING_EVENT_VIEW, nullptr);
}
