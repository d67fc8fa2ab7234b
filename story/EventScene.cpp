/*
 * Runs the one queued event and then asks the root for the next scene. setUp reads the entry,
 * starts the music, opens the text view and fades a curtain away; from there the scene is driven
 * by the names that arrive in eventFromView. An ordinary event leads back to the scene that
 * invoked it, while an ending stores the route to resume on, shows its card and goes to the main
 * game when the card closes. A view or card that cannot be created counts as finished, so the flow
 * does not stop there. Alongside, mainLoop sounds the beats of the rhythm that the event chooses
 * through CHANGE_BGM.
 */
#include "story/EventScene.h"

#include "core/GameIds.h"
#include "core/MusicFiles.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"
#include "story/EndingEventView.h"
#include "story/StoryEvents.h"
#include "story/StoryFiles.h"
#include "story/TextEventView.h"

#include <cstring>

namespace {

constexpr const char* logTag = "EventScene";
constexpr float entranceFade = 0.3f;
constexpr double beatEpsilon = 1e-6;

// The interval is in seconds. A null sound makes that beat silent, though the beats go on being
// counted.
struct Rhythm {
    double interval;
    const char* firstBeat;
    const char* secondBeat;
};

// Kinds 1 to 6; kind 0 stops the rhythm and other kinds keep the interval.
const Rhythm rhythms[] = {
    {2.0, nullptr, nullptr},
    {3.2, nullptr, nullptr},
    {2.55, StoryFiles::SE_RING_1, StoryFiles::SE_RING_2},
    {2.0, StoryFiles::SE_DRUMS, StoryFiles::SE_DRUMS},
    {2.3, StoryFiles::SE_LAST_DRUM, StoryFiles::SE_LAST_DRUM},
    {0.9, StoryFiles::SE_MESSAGE, StoryFiles::SE_MESSAGE},
};

// Kinds count from 1 and the table from 0, so kind 3 is rhythms[2], with 2.55 seconds. Null for
// every other kind, which callers must test; the 6 has to follow the table's length.
const Rhythm* findRhythm(int kind) {
    return kind >= 1 && kind <= 6 ? &rhythms[kind - 1] : nullptr;
}

} // namespace

EventScene::EventScene() = default;

bool EventScene::setUp(BaseScene* parent) {
    BaseScene::setUp(parent);
    const PlayerProgress::QueuedEvent queued = PlayerProgress::getQueuedEvent();
    invokingScene = queued.invokeScene;
    // The entry lives in the store the host shares: only the two scenes there are come back.
    if (invokingScene != SceneIds::MAIN_GAME && invokingScene != SceneIds::EVENT) {
        engine::Log::format(logTag, "invoking scene %d is not a scene; returning to %d", invokingScene,
                            SceneIds::MAIN_GAME);
        invokingScene = SceneIds::MAIN_GAME;
    }
    rhythmPlaying = false;
    VelmSoundManager::sharedManager()->playMusic(
        queued.eventType == EventTypes::ENDING ? MusicFiles::ENDING : MusicFiles::PROLOGUE);
    addEventView(queued.eventType, queued.fileName);
    addEntranceCurtain();
    schedule([this](float dt) { mainLoop(dt); }, "mainLoop");
    return true;
}

void EventScene::addEventView(int eventType, const std::string& eventFileName) {
    // The map holds the addresses of these locals, so its values last only until this function
    // returns.
    Variant type(eventType);
    Variant fileName(eventFileName);
    Variant touchWaitTime(0.3);
    Variant removeByParent(eventType != EventTypes::ENDING);
    Variant keepsPlace(true);
    ViewParamMap params{{"eventType", &type},
                        {"eventFileName", &fileName},
                        {"touchWaitTime", &touchWaitTime},
                        {"isRemoveByParent", &removeByParent},
                        {"keepsPlace", &keepsPlace}};
    if (TextEventView* view = TextEventView::createWithParamParent(&params, this)) {
        addChild(view);
        return;
    }
    // A view that could not open counts as one that opened and closed at once; the root is still
    // setting this scene up, so the answer comes on the next frame.
    scheduleOnce(
        [this, eventType](float) {
            if (eventType == EventTypes::ENDING)
                onTextEventFinishForEnding();
            else
                onTextEventFinish();
        },
        0, "eventViewMissing");
}

// The curtain starts opaque above the event and is registered by name, so the end of the fade can
// drop it by that name. When it cannot be made, the event simply starts without a fade.
void EventScene::addEntranceCurtain() {
    engine::Sprite* curtain = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY, ViewHelper::curtainHeight);
    if (!curtain)
        return;
    curtain->setOpacity(255);
    addChild(curtain, entranceCurtainZOrder);
    addObject("fadeSprite", curtain);
    ViewHelper::viewFadeWithCallBack(curtain, entranceFade, false, [this] { removeObject("fadeSprite"); });
}

void EventScene::eventFromView(const char* eventName, void* param) {
    if (!eventName)
        return;
    // Names are compared by their characters and not by address, so the sender need not pass the
    // same constant.
    auto is = [eventName](const char* name) { return std::strcmp(eventName, name) == 0; };
    if (is(StoryEvents::TEXT_EVENT_FINISH))
        onTextEventFinish();
    else if (is(StoryEvents::TEXT_EVENT_FINISH_FOR_ENDING))
        onTextEventFinishForEnding();
    else if (is(StoryEvents::CLOSE_ENDING_EVENT_VIEW))
        onCloseEndingEventView();
    else if (is(StoryEvents::CHANGE_BGM)) {
        std::string number;
        // The kind of rhythm travels as text and is turned into a number here.
        ViewEventParam::readText(eventName, param, &number);
        onChangeBGM(VelmUtil::getIntFromText(number));
    }
}

void EventScene::onTextEventFinish() {
    // invokingScene was copied in setUp, so overwriting the entry here does not change where the
    // scene goes next.
    VelmGlobalData::saveEventInfoForCrossScene(SceneIds::EVENT, EventTypes::START, "");
    changeRootScene(invokingScene);
}

void EventScene::onTextEventFinishForEnding() {
    VelmGlobalData::saveEventInfoForCrossScene(0, 0, "");
    // Read before the stored route is changed below: the card needs the ending's own id, while the
    // progress goes back to the route before it.
    int routeId = PlayerProgress::getRouteId();
    // Stored now, not when the card closes: a game closed on the card resumes where the ending began,
    // not on the ending route.
    PlayerProgress::setRouteId(PlayerProgress::getRouteBeforeEnding(routeId));
    // A local is enough, as the card takes the number out of the variant while it is being
    // created.
    Variant route(routeId);
    if (EndingEventView* card = EndingEventView::createWithParamParent(&route, this))
        addChild(card);
    else
        onCloseEndingEventView();
}

void EventScene::onCloseEndingEventView() {
    // An ending goes to the main game whatever scene invoked the event.
    changeRootScene(SceneIds::MAIN_GAME);
}

// The root gets the address of a local and has to read the id during the call. Without a root the
// request is only logged and this scene stays.
void EventScene::changeRootScene(int id) {
    Variant scene(id);
    if (BaseScene* root = getParentScene())
        root->eventFromView(ViewEvents::CHANGE_SCENE, &scene);
    else
        engine::Log::format(logTag, "no root scene to change to scene %d", id);
}

double EventScene::getNow() {
    return engine::Director::getInstance()->getClock().getSeconds();
}

void EventScene::onChangeBGM(int kind) {
    // A change of rhythm starts the pattern over, and its first beat comes one full interval
    // later: 2.55 seconds for kind 3.
    beatStep = 0;
    rhythmKind = kind;
    // Kind 0 also pauses the sounds in play, beyond stopping the beats.
    if (kind == 0) {
        rhythmPlaying = false;
        VelmSoundManager::sharedManager()->pauseAllSound();
        return;
    }
    rhythmPlaying = true;
    lastBeatTime = getNow();
    // A kind outside the table keeps the earlier interval, but its beats are silent, since
    // onPlayBGM finds no rhythm for it either.
    if (const Rhythm* rhythm = findRhythm(kind))
        beatInterval = rhythm->interval;
}

void EventScene::onPlayBGM(int beat) {
    const Rhythm* rhythm = findRhythm(rhythmKind);
    const char* sound = rhythm ? (beat == 1 ? rhythm->firstBeat : rhythm->secondBeat) : nullptr;
    if (sound)
        VelmSoundManager::playGlobalSoundDirectly(sound);
}

void EventScene::mainLoop(float) {
    double now = getNow();
    // The clock sums frame times; the epsilon lets a beat due on a frame fall on that frame.
    if (!rhythmPlaying || now - lastBeatTime + beatEpsilon < beatInterval)
        return;
    // Steps 0 and 1 give the first sound, 2 and 3 the second, then the count wraps. Kind 3 thus
    // plays SE_RING_1 twice and SE_RING_2 twice, about 2.55 seconds apart.
    onPlayBGM(beatStep <= 1 ? 1 : 2);
    beatStep = (beatStep + 1) % 4;
    // Counted from the frame that played the beat and not from when it was due, so a long frame is
    // followed by one beat and not by a burst of missed ones.
    lastBeatTime = now;
}
