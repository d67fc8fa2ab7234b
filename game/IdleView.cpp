/*
 * Plays an endless dance as a state machine that onFrameCallBack advances by one frame per call.
 * animState runs from 0 (rest) through two figures and their pauses to a restart, while the
 * counters hold how many frames the current state has lasted. The step methods compare a counter
 * with exact frame numbers and swap the picture through changeImage. setUp has to add the body
 * under its tag first, because changeImage finds it by that tag.
 */
#include "game/IdleView.h"

#include "core/GameRandom.h"
#include "core/VelmGlobalData.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"

#include <cstdlib>

namespace {

constexpr const char* shadowImage = "Images/common/chara_shadow.png";
constexpr const char* dummyImage = "Images/idles/c_dummy.png";
constexpr float viewWidth = 90;
constexpr float viewHeight = 90;
// The resting pose between dances, and the rest after a finished dance.
constexpr int restPose = 6;
constexpr int restLength = 40;
const engine::Color3B silhouetteTint{0, 0, 0};

} // namespace

IdleView::IdleView() {
    setTag(viewTag);
}

IdleView* IdleView::createWithParam(void* param) {
    auto* view = new IdleView();
    return ViewFactory::finishCreation(view, view->setUp(param));
}

std::string IdleView::getColorName(int memberId) {
    static const char* const names[] = {"red", "blue", "green", "purple", "yellow", "white"};
    if (memberId < 1 || memberId > int(std::size(names)))
        return "";
    return names[memberId - 1];
}

std::string IdleView::getImageFile(int memberId, int pose) {
    return "Images/idles/c_" + getColorName(memberId) + "_" + std::to_string(pose) + ".png";
}

bool IdleView::setUp(void* param) {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    memberId = ViewParam::getInt(param, "memberId");
    imageNumber = restPose;
    animState = 0;
    silhouette = false;
    counters = {{timerKey, 0}, {idleKey, 0}, {lengthKey, 0}};
    stageId = VelmGlobalData::getCurrentStageId();
    // Each member rests a slightly different time at first, so the group does not dance in step.
    counters[lengthKey] = restLength + GameRandom::nextBelow(5);
    viewSize = engine::Size(viewWidth, viewHeight);
    ViewHelper::setContentSize(this, viewSize.width, viewSize.height);

    engine::Sprite* shadow = ViewHelper::createSimpleSprite(shadowImage, engine::Size(viewWidth * 0.72f, 20),
                                                            engine::Vec2(viewWidth / 2, 7), true);
    if (shadow) {
        shadow->setOpacity(128);
        addChild(shadow, 0, shadowTag);
    }
    engine::Sprite* body = ViewHelper::createSimpleSprite(dummyImage, viewSize, engine::Vec2(), true);
    if (body) {
        // Standing on the bottom edge: every pose keeps its feet in place whatever its picture.
        body->setAnchorPoint(engine::Vec2(0.5f, 0));
        ViewHelper::setOrigin(body, viewWidth / 2, 0, true);
        addChild(body, 0, bodyTag);
    }
    changeImage(restPose);
    return true;
}

void IdleView::setPos(const engine::Vec2& p) {
    ViewHelper::setCenter(this, p.x, p.y);
}

void IdleView::changeImage(int pose) {
    if (auto* body = dynamic_cast<engine::Sprite*>(getChildByTag(bodyTag))) {
        body->setTexture(getImageFile(memberId, pose));
        if (silhouette)
            body->setColor(silhouetteTint);
    }
    imageNumber = pose;
}

void IdleView::setLastStageMode() {
    // The flag makes changeImage tint again after each later texture swap; the call below covers
    // the pose already shown.
    silhouette = true;
    if (engine::Node* body = getChildByTag(bodyTag))
        body->setColor(silhouetteTint);
}

int IdleView::getIdleLength() const {
    auto found = counters.find(lengthKey);
    return found == counters.end() ? 0 : found->second;
}

void IdleView::onFrameCallBack(unsigned, double) {
    switch (animState) {
    case 0:
        stepIdle();
        break;
    case 1:
        stepFirstFigure();
        break;
    case 2:
        stepPause();
        break;
    case 3:
        stepSecondFigure();
        break;
    case 4:
        stepFinish();
        break;
    case 5:
        stepLongRest();
        break;
    default:
        restart();
        break;
    }
}

void IdleView::stepIdle() {
    // The first rest lasts 40 to 44 frames. The idle counter is cleared on leaving this state
    // because restart does not touch it.
    if (++counters[idleKey] != counters[lengthKey])
        return;
    counters[idleKey] = 0;
    animState = 1;
    changeImage(2);
}

// Pose 2 from stepIdle shows for 30 frames, pose 4 for the next 20 and pose 2 again for 3, then
// the rest pose returns and the pause begins.
void IdleView::stepFirstFigure() {
    int timer = ++counters[timerKey];
    if (timer == 30) {
        changeImage(4);
    } else if (timer == 50) {
        changeImage(2);
    } else if (timer == 53) {
        changeImage(restPose);
        animState = 2;
        counters[timerKey] = 0;
    }
}

void IdleView::stepPause() {
    if (++counters[timerKey] != 20)
        return;
    animState = 3;
    counters[timerKey] = 0;
}

// The rest pose stays for the first 20 frames; poses 7, 1 and 6 then hold for 30 frames each, and
// pose 3, set at frame 110, carries over into the finish state.
void IdleView::stepSecondFigure() {
    int timer = ++counters[timerKey];
    if (timer == 20) {
        changeImage(7);
    } else if (timer == 50) {
        changeImage(1);
    } else if (timer == 80) {
        changeImage(restPose);
    } else if (timer == 110) {
        changeImage(3);
        counters[timerKey] = 0;
        animState = 4;
    }
}

void IdleView::stepFinish() {
    if (++counters[timerKey] != 20)
        return;
    counters[timerKey] = 0;
    // The later stages hold the last pose longer.
    animState = stageId > 4 ? 5 : 6;
}

// Keeps pose 3 for 30 more frames, 51 in all with the 20 of stepFinish and the one that restart
// takes. The timer is left at 30 for restart to clear.
void IdleView::stepLongRest() {
    if (++counters[timerKey] == 30)
        animState = 6;
}

// Reached through state 6, which has no case of its own. Later rests all have the same length, so
// the offsets from the random first rest stay between members: a cycle is 244 frames up to stage 4
// and 274 above it.
void IdleView::restart() {
    animState = 0;
    counters[timerKey] = 0;
    counters[lengthKey] = restLength;
    changeImage(restPose);
}
