/*
 * Plays the flickering noise that accompanies a warp and tells the parent when it is over. Time
 * comes in through onFrameCallBack, which either counts frames during the opening wait or takes
 * timed steps; takeStep turns the step number into showing, hiding or mirroring the noise. At a
 * route's end, the year, title and result appear as the cycles go by. After the last cycle a
 * curtain fades in, and the parent then receives the finish event with the warp kind.
 */
#include "timetravel/TimeTravelEffectView.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SoundFiles.h"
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
#include "engine/io/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "timetravel/TimeTravelEvents.h"
#include "timetravel/TimeTravelFiles.h"
#include "timetravel/WarpTitleFit.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* logTag = "TimeTravelEffectView";

constexpr uint8_t noiseOpacity = 128;
constexpr int noiseOpacityPerCycle = 60;
constexpr int framesBeforeFlicker = 40;
// Must stay above 30, the last step that takeStep acts on, or a cycle would restart before it is
// counted.
constexpr int stepsPerCycle = 40;

// The format must take exactly one int. A result longer than 127 bytes is cut off there.
std::string formatText(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

TimeTravelEffectView* TimeTravelEffectView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new TimeTravelEffectView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

TimeTravelEffectView::TimeTravelEffectView() = default;

// An unknown kind is refused before any member is set or child added. The noise and the labels
// start out hidden, so nothing shows until takeStep reaches step 10.
bool TimeTravelEffectView::setUp(void* param, VelmCallBack* parent) {
    int kind = 0;
    ViewEventParam::readInt(logTag, param, &kind);
    if (kind != WarpKinds::ROUTE_END && kind != WarpKinds::TIME_LINE) {
        engine::Log::format(logTag, "unknown warp kind %d; no warp", kind);
        return false;
    }
    parentCallBack = parent;
    warpKind = kind;
    ViewHelper::setContentSize(this, ViewHelper::screenWidth, ViewHelper::screenHeight);
    ViewHelper::setOrigin(this, 0, ViewHelper::screenHeight);

    if (engine::Sprite* noise = ViewHelper::createScreenFill(TimeTravelFiles::NOISE)) {
        noise->setOpacity(noiseOpacity);
        noise->setVisible(false);
        addChild(noise, 0, noiseTag);
    }

    // This warp skips the opening wait and has no labels. Its two cycles end at step 30 of the
    // second, after 40 + 30 = 70 steps.
    if (warpKind == WarpKinds::TIME_LINE) {
        cyclesNeeded = 2;
        phase = phaseFlickering;
    } else {
        // Read once, so the stored value and the one in the label cannot differ.
        divergenceAtWarp = PlayerProgress::getDivergence();
        addLabels(PlayerProgress::getRouteId(), divergenceAtWarp);
    }
    return true;
}

// Creates the lines hidden, at heights 380, 320 and 260. Their tags run on from firstLabelTag in
// reading order, and setVisibleContents relies on that to reveal the first few.
void TimeTravelEffectView::addLabels(int routeId, int divergence) {
    const Route& route = Masters::shared().getRoute(routeId);
    const std::string texts[labelCount] = {
        formatText("%d年…", route.year),
        WarpTitleFit::getShownTitle(route.title.text),
        formatText("α値=%dの結果……\n　……世界は……", divergence),
    };
    const engine::BMFontConfiguration* font =
        engine::BMFontConfiguration::getCached(TimeTravelFiles::TM_FONT);
    // Without the font there is nothing to measure by, and the warp goes on with noise alone, as
    // setVisibleContents passes over tags that find no label.
    if (!font)
        return;
    for (int i = 0; i < labelCount; ++i) {
        // A line too long even at the smallest size is the checker's to report; it is drawn at that size.
        float size = std::max(WarpTitleFit::getSize(texts[i], *font), WarpTitleFit::smallestSize);
        engine::Label* label = ViewHelper::createBMLabel(texts[i], TimeTravelFiles::TM_FONT,
                                                         engine::Color3B{255, 255, 255}, size);
        if (!label)
            continue;
        ViewHelper::setOrigin(label, WarpTitleFit::left, 380 - 60.0f * i);
        label->setVisible(false);
        addChild(label, 0, firstLabelTag + i);
    }
}

// Takes at most one step per call and makes up for none that were missed, so slow frames lengthen
// the effect instead of skipping parts of it.
void TimeTravelEffectView::onFrameCallBack(double now) {
    if (phase == phaseWaiting) {
        // The 41st call ends the wait. Setting lastStepTime there puts the first step a full
        // stepInterval later, and tickCount changes from counting frames to counting steps.
        if (++tickCount > framesBeforeFlicker) {
            lastStepTime = now;
            tickCount = 0;
            phase = phaseFlickering;
        }
        return;
    }
    if (phase == phaseFlickering && now - lastStepTime >= stepInterval)
        takeStep(now);
}

// One cycle: shown at step 10, mirrored at 12 and 14, hidden at 16, shown again at 20, mirrored
// from 22 to 28, and hidden or finished at 30. The steps up to 40 are a pause before the next
// cycle.
void TimeTravelEffectView::takeStep(double now) {
    ++tickCount;
    lastStepTime = now;
    auto* noise = static_cast<engine::Sprite*>(getChildByTag(noiseTag));
    switch (tickCount) {
    case 10:
    case 20:
        setVisibleContents(true);
        break;
    case 16:
        setVisibleContents(false);
        break;
    case 12:
    case 14:
    case 22:
    case 24:
    case 26:
    case 28:
        if (noise)
            noise->setFlippedX(!noise->isFlippedX());
        break;
    case 30:
        // On the last cycle the contents are left showing, so the curtain closes over them.
        if (++cycleCount < cyclesNeeded)
            setVisibleContents(false);
        else
            finish();
        break;
    default:
        break;
    }
    // The noise grows denser with each completed cycle: 128 + 60 = 188 after the first and 248
    // after the second. A third would give 308, which does not fit in a byte, hence the cap. After
    // finish, tickCount is 0 and this is passed over.
    if (tickCount >= stepsPerCycle) {
        tickCount = 0;
        if (noise)
            noise->setOpacity(uint8_t(std::min(255, noiseOpacity + noiseOpacityPerCycle * cycleCount)));
    }
}

// The noise sound plays on hiding as well as on showing. A value of -1 leaves the labels as they
// are, while 0 hides them.
void TimeTravelEffectView::setVisibleContents(bool visible) {
    if (engine::Node* noise = getChildByTag(noiseTag))
        noise->setVisible(visible);
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::WARP_NOISE);
    if (warpKind != WarpKinds::ROUTE_END)
        return;
    // The first cycle flickers noise only; the second shows the year and title, the third the result.
    const int shown = !visible ? 0 : cycleCount == 1 ? 2 : cycleCount == 2 ? labelCount : -1;
    if (shown < 0)
        return;
    for (int i = 0; i < labelCount; ++i)
        if (engine::Node* label = getChildByTag(firstLabelTag + i))
            label->setVisible(i < shown);
}

void TimeTravelEffectView::finish() {
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::WARP_DONE);
    // Stops onFrameCallBack from taking further steps; the curtain's actions keep the time from
    // here on.
    phase = phaseFinishing;
    tickCount = 0;
    engine::Sprite* curtain = ViewHelper::createScreenFill(ImageFiles::SIMPLE_WHITE_POLY);
    if (!curtain) {
        // Without the picture the warp still has to end.
        onDisappear();
        return;
    }
    // A route's end closes in black; a time line warp keeps the picture's own colour.
    if (warpKind == WarpKinds::ROUTE_END)
        curtain->setColor(engine::Color3B{0, 0, 0});
    curtain->setOpacity(0);
    addChild(curtain, 1);
    // The parent is told one second after the last step: 0.5 waiting, 0.2 fading in and 0.3 fully
    // covered.
    curtain->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::FadeTo::create(0.2f, 255), engine::DelayTime::create(0.3f),
         engine::CallFunc::create([this] { onDisappear(); })}));
}

// The view does not remove itself; that is left to whoever hears the event.
void TimeTravelEffectView::onDisappear() {
    Variant kind(warpKind);
    if (parentCallBack)
        parentCallBack->eventFromView(TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH, &kind);
}
