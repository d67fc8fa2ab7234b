/*
 * Builds the stage screen in setUp and then runs it from two sides: mainLoop advances clocks and
 * actors each frame, while eventFromView turns the views' reports into typed events that onEvent
 * passes to the part concerned. Two flags decide how much of a frame runs: eventViewShown stops
 * spawning and actors during a story, and timeTravelling leaves just the warp effect stepping. A
 * put that fills the experience goes through startProductWarp to startTimeTravel, and the effect's
 * finish event then makes the scene ask the root for the next one. Set-up order matters, because
 * later steps look up views that earlier ones registered by name.
 */
#include "game/GameMainScene.h"

#include "core/GameIds.h"
#include "core/GameRandom.h"
#include "core/GameSettings.h"
#include "core/GameStore.h"
#include "core/MusicFiles.h"
#include "core/PlayerProgress.h"
#include "core/SoundFiles.h"
#include "core/SystemMessageIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "framework/ImageFiles.h"
#include "framework/NativeEvents.h"
#include "framework/RootScene.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"
#include "game/AwayReport.h"
#include "game/BottomTabButton.h"
#include "game/BottomTabView.h"
#include "game/FanView.h"
#include "game/GameViewEvents.h"
#include "game/HuntMaterialView.h"
#include "game/IdleView.h"
#include "game/MainSceneEvent.h"
#include "game/MainStage.h"
#include "game/ProductEffectView.h"
#include "game/ProductsSideTableView.h"
#include "game/SettingsView.h"
#include "game/StageStoryEvent.h"
#include "game/UpperTabView.h"
#include "platform/AdModule.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/NativeCallBacker.h"
#include "powerup/PowerUpEvents.h"
#include "story/StoryEvents.h"
#include "story/TextEventView.h"
#include "timetravel/TimeTravelEffectView.h"
#include "timetravel/TimeTravelEvents.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

namespace {

constexpr const char* logTag = "GameMainScene";
constexpr const char* mainLoopKey = "mainLoop";
// The settings panel lies over the stage, its panels and its story pages.
constexpr int settingsZOrder = 1400;
// Compared with the answer's value in onCommonDialogAnswer, so it has to differ from
// boostDialogId, which is 100.
constexpr int welcomeBackDialogId = 110;

// These names are the keys for addObject and getObject; a view registered under one must be looked
// up under the same one.
constexpr const char* idleLayerName = "idleObjLayer";
constexpr const char* materialLayerName = "materialObjLayer";
constexpr const char* effectLayerName = "effectObjLayer";
constexpr const char* fanViewName = "fanView";
constexpr const char* upperTabName = "upperTab";
constexpr const char* bottomTabName = "bottomTab";
constexpr const char* initFadeName = "initFadeSprite";
constexpr const char* travelEffectName = "travelEffect";

// Shared by the warp's fades and the product strip's slide, so that both end together.
constexpr float fadeDuration = 0.2f;
constexpr float initFadeDuration = 0.22f;

} // namespace

// ---- set-up ----

bool GameMainScene::setUp(BaseScene* parent) {
    BaseScene::setUp(parent);
    tutorials.setUp(getParentScene());
    timeTravelling = lastStageMode = backFromInactive = false;
    soundSchedule.setOn(true);

    // Comes before routeAtStart is read, since it can rewrite the stored route. The members and
    // the queued event then both work with the rewritten one.
    readRouteAndMode();
    stageId = VelmGlobalData::getCurrentStageId();
    int routeAtStart = PlayerProgress::getRouteId();
    eventViewShown = false;
    float screenHeight = VelmUtil::convert480HeightToScreenHeight(480);
    baseY = MainStage::calcBaseY(screenHeight);

    MainStage::addStage(this, stageId, baseY);
    VelmSoundManager::sharedManager()->playMusic(MusicFiles::getStageMusic(stageId));
    engine::Node* members = addObjectLayer(idleLayerName);
    engine::Node* materials = addObjectLayer(materialLayerName);
    // Nothing is kept from this call: execPutProduct and addBanner find the layer by its name.
    addObjectLayer(effectLayerName);
    materialField.setUp(this, materials, baseY, PlayerProgress::getAmplifierLevel());
    MainStage::addMembers(members, this, stageId, routeAtStart, baseY, lastStageMode);
    // Without the crowd getFanView gives null for the whole life of the scene, which is why its
    // users test the result.
    if (!lastStageMode)
        addFans();
    // Has to come before showWelcomeBack, which counts the free slots of the field for its report.
    materialField.restore();
    schedule([this](float dt) { mainLoop(dt); }, mainLoopKey);
    addBars(screenHeight);
    // Must follow addBars, which registers the bottom tab; before that getBottomTab would give
    // null.
    panels.setUp(this, getBottomTab(), &soundSchedule, &tutorials);
    engine::EventListenerInput* keys = engine::EventListenerInput::create();
    keys->onKeyPressed = [this](const engine::KeyEvent& event) { return onKey(event); };
    setInputListener(keys);

    // An arrival either opens with a story event or is reported to the tutorials as a plain stage,
    // not both.
    if (!showQueuedEvent(routeAtStart))
        tutorials.onStageShown();
    addInitFade();
    // showQueuedEvent may have set eventViewShown. The && then skips the call, so no away report
    // is taken while a story covers the stage.
    bool welcomeShown = !eventViewShown && showWelcomeBack();
    // A boost can outlast the scene it was started in. Its display is set again here, after the
    // tab and the crowd exist.
    if (boostClock.resume(VelmUtil::getCurrentTime32()))
        showBoost(true);

    // Uses the same engine clock, in seconds, that mainLoop later passes to play; another time
    // base would put the schedule out of step.
    soundSchedule.start(engine::Director::getInstance()->getClock().getSeconds(), lastStageMode);
    // One window at a time: a tutorial of the arrival waits until the welcome back is read.
    if (!welcomeShown)
        tutorials.onSetUpDone();
    // Six stars and no warp: a store from before the put and its warp were one group, killed between them.
    if (!eventViewShown && isExpMax()) {
        engine::Log::write(logTag, "six products put and no warp begun; the warp begins now");
        startProductWarp();
    }
    return true;
}

void GameMainScene::readRouteAndMode() {
    int route = PlayerProgress::getRouteId();
    // Judged on the stored route, before the rewrite below. All three conditions are needed: once
    // the true ending is found, the same route is played in the normal mode.
    lastStageMode = route == RouteIds::LAST_STAGE &&
                    PlayerProgress::isProductFound(ProductIds::LAST_STAGE_KEY) &&
                    !PlayerProgress::isRouteFound(RouteIds::TRUE_ENDING);
    // Every route from 50 up is played as the last stage.
    if (route >= RouteIds::FIRST_LAST_STAGE) {
        PlayerProgress::setRouteId(RouteIds::LAST_STAGE);
        PlayerProgress::markRouteFound(RouteIds::LAST_STAGE);
    }
}

engine::Node* GameMainScene::addObjectLayer(const char* name) {
    engine::Layer* layer = engine::Layer::create();
    // Lets a fade of the whole layer reach its children; startTimeTravel fades the materials this
    // way with one call.
    layer->setCascadeOpacityEnabled(true);
    addChild(layer);
    addObject(name, layer);
    return layer;
}

std::vector<engine::Vec2> GameMainScene::getCurrentMemberPos(const std::vector<int>& ids, int y) {
    return MainStage::getCurrentMemberPos(ids, y);
}

void GameMainScene::addFans() {
    FanView* fans = FanView::createWithParam(this);
    if (!fans)
        return;
    ViewHelper::setOrigin(fans, 0, float(baseY - 250));
    addChild(fans);
    addObject(fanViewName, fans);
}

void GameMainScene::addBars(float screenHeight) {
    if (UpperTabView* upper = UpperTabView::createWithParamParent(nullptr, this)) {
        addChild(upper);
        addObject(upperTabName, upper);
        ViewHelper::setOrigin(upper, 0, screenHeight);
        // Between the year and the stars.
        engine::Node* settingsButton = SettingsView::createOpenButton(this);
        // A child of the upper bar, so 160, 22 is a place within the bar and the button goes
        // wherever the bar goes.
        upper->addChild(settingsButton);
        ViewHelper::setOrigin(settingsButton, 160, 22, true);
    }
    if (BottomTabView* bottom = BottomTabView::createWithParamParent(nullptr, this)) {
        addChild(bottom);
        addObject(bottomTabName, bottom);
        ViewHelper::setOrigin(bottom, 0, 165);
    }
}

bool GameMainScene::showQueuedEvent(int routeAtStart) {
    std::string fileName = StageStoryEvent::getFileNameAtStart(lastStageMode);
    if (fileName.empty())
        return false;
    // The final route's opening event plays without the crowd.
    if (!lastStageMode && routeAtStart == RouteIds::LAST_STAGE)
        soundSchedule.setOn(false);
    // Set before the view is created, because the branch without a view calls onTextEventFinish at
    // once, and that has to be the one to clear it.
    eventViewShown = true;
    tutorials.onStoryEventShown();
    // A view that cannot be created counts as a finished story, so the loop doesn't wait for a
    // report that would never come. The result is still true and the tutorials' stage call is
    // skipped, but with the flag cleared setUp can go on to the welcome back.
    if (TextEventView* view = StageStoryEvent::create(fileName, this))
        addChild(view);
    else
        onTextEventFinish();
    return true;
}

void GameMainScene::addInitFade() {
    engine::Sprite* cover =
        ViewHelper::createScreenFill(ImageFiles::SIMPLE_WHITE_POLY, ViewHelper::curtainHeight);
    if (!cover)
        return;
    // Starts fully opaque, so the stage comes into view as the white fades out over 0.22 seconds.
    cover->setOpacity(255);
    addChild(cover);
    addObject(initFadeName, cover);
    ViewHelper::viewFadeWithCallBack(cover, initFadeDuration, false, [this] { onInitFadeDone(); });
}

void GameMainScene::onInitFadeDone() {
    removeObject(initFadeName);
}

// ---- the main loop ----

void GameMainScene::mainLoop(float) {
    // Two time bases run side by side: now serves the boost clock and the materials, t the sounds
    // and the warp effect. Members and crowd are handed both.
    uint32_t now = VelmUtil::getCurrentTime32();
    double t = engine::Director::getInstance()->getClock().getSeconds();
    // onBackFromInActive just sets this flag; the banner is requested once, in the first frame
    // that runs after the return.
    if (backFromInactive) {
        if (BaseScene* root = getParentScene())
            root->eventFromView(ViewEvents::DRAW_BOTTOM_BANNER, nullptr);
        backFromInactive = false;
    }
    // Sounds and the boost's end come before the early returns below, so a boost also runs out on
    // time during a story or a warp.
    soundSchedule.play(t);
    if (boostClock.end(now))
        showBoost(false);
    if (eventViewShown)
        return;
    // The effect needs its own step here, as it is registered by name and is not among the
    // children stepActors visits. Spawning and the other actors rest until the scene changes.
    if (timeTravelling) {
        if (auto* effect = dynamic_cast<TimeTravelEffectView*>(getObject(travelEffectName)))
            effect->onFrameCallBack(t);
        return;
    }
    materialField.spawn(now, boostClock.isRunningAt(now));
    stepActors(now, t);
}

void GameMainScene::stepActors(uint32_t now, double t) {
    for (const char* name : {idleLayerName, materialLayerName}) {
        engine::Node* layer = getLayer(name);
        if (!layer)
            continue;
        // Copied: a material removes itself from the layer during its frame.
        std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
            // The tag selects the type and the cast confirms it; a child with another tag is
            // passed over.
            if (child->getTag() == IdleView::viewTag) {
                if (auto* member = dynamic_cast<IdleView*>(child))
                    member->onFrameCallBack(now, t);
            } else if (child->getTag() == HuntMaterialView::viewTag) {
                if (auto* material = dynamic_cast<HuntMaterialView*>(child))
                    material->onFrame(now);
            }
        }
    }
    if (FanView* fans = getFanView())
        fans->onFrameCallBack(now, t);
}

// ---- materials ----

int GameMainScene::getSomeMaterialId() {
    return materialField.getSomeMaterialId();
}

bool GameMainScene::createSomeMaterial(int materialId, int slot, unsigned appearTime, bool isNew) {
    return materialField.createSomeMaterial(materialId, slot, appearTime, isNew);
}

void GameMainScene::execHitCheck(engine::Touch* touch) {
    // All three touch handlers end up here, so a finger drawn across the field picks along its
    // path and not just where it went down. A warp or an open panel stops that.
    if (!timeTravelling && !panels.isOpen())
        materialField.pickAt(touch);
}

// The three known keys answer true even when their action is refused, for instance Space with a
// panel open.
bool GameMainScene::onKey(const engine::KeyEvent& event) {
    using Key = engine::KeyEvent::Key;
    switch (event.key) {
    case Key::ESCAPE:
        // Goes in as an event instead of calling openSettings, so the check for events blocked
        // during a warp covers the key as well.
        eventFromView(ViewEvents::OPEN_SETTINGS, nullptr);
        return true;
    case Key::SPACE:
        if (!timeTravelling && !panels.isOpen())
            materialField.pickAll();
        return true;
    case Key::ENTER:
        if (BottomTabView* bottom = getBottomTab())
            bottom->pressButton(BottomTabButton::products);
        return true;
    default:
        return false;
    }
}

void GameMainScene::removeFromActiveList(const std::string& entry) {
    materialField.removeFromActiveList(entry);
}

void GameMainScene::onMaterialPicked(void* param) {
    // A report that collects nothing leaves the fuel display alone and doesn't count as a
    // collection for the tutorials.
    if (!materialField.collect(param))
        return;
    updateFuelInfo();
    tutorials.onFuelCollected();
}

bool GameMainScene::onTouchBegan(engine::Touch* touch) {
    execHitCheck(touch);
    return true;
}

void GameMainScene::onTouchMoved(engine::Touch* touch) {
    execHitCheck(touch);
}

void GameMainScene::onTouchEnded(engine::Touch* touch) {
    execHitCheck(touch);
}

// ---- events ----

void GameMainScene::openSettings() {
    // The tag marks an open panel: a second request adds no second one and makes no sound.
    if (getChildByTag(SettingsView::viewTag))
        return;
    VelmSoundManager::playCommandButtonSound();
    if (SettingsView* view = SettingsView::create())
        addChild(view, settingsZOrder, SettingsView::viewTag);
}

bool GameMainScene::showWelcomeBack() {
    int freePlaces = 0;
    // A free slot adds 1 and a taken one 0, so with two slots taken the result is slotCount - 2.
    for (int slot = 0; slot < MaterialField::slotCount; ++slot)
        freePlaces += !materialField.isSlotTaken(slot);
    std::optional<AwayReport> report = AwayReport::take(VelmUtil::getCurrentTime32(), freePlaces);
    if (!report)
        return false;
    CommonDialogView* dialog =
        CommonDialogView::createNotice(welcomeBackDialogId, "おかえりなさい", report->describe(), this);
    // False makes setUp call onSetUpDone itself. True would leave the tutorials waiting for the
    // answer of a dialog that was never shown.
    if (!dialog)
        return false;
    addChild(dialog, settingsZOrder);
    return true;
}

void GameMainScene::eventFromView(const char* eventName, void* param) {
    onEvent(MainSceneEvent::read(eventName, param));
}

void GameMainScene::onEvent(const MainSceneEvent& event) {
    using Kind = MainSceneEvent::Kind;
    // A blocked event is dropped, not queued, so a button pressed during the warp has no effect
    // later.
    if (timeTravelling && event.isBlockedDuringWarp()) {
        engine::Log::format(logTag, "%s during the warp; ignored", event.name);
        return;
    }
    switch (event.kind) {
    case Kind::MATERIAL_PICKED:
        onMaterialPicked(event.sender);
        break;
    case Kind::TAB_BUTTON:
        if (event.hasValue)
            onTabButton(event.value);
        // Outside the if, so the click is heard even when the event carries no button number.
        VelmSoundManager::playCommandButtonSound();
        break;
    case Kind::CLOSE_PRODUCTS:
        panels.close();
        break;
    case Kind::PUT_PRODUCT:
        if (event.hasValue)
            execPutProduct(event.value);
        break;
    case Kind::WARP_FINISHED:
        // A route's end leads to the event scene and any other kind, such as a time line travel,
        // to the main game scene. Without a value no scene change is asked for.
        if (event.hasValue)
            reportToRoot(ViewEvents::CHANGE_SCENE,
                         event.value == WarpKinds::ROUTE_END ? SceneIds::EVENT : SceneIds::MAIN_GAME);
        break;
    case Kind::OPEN_SETTINGS:
        openSettings();
        break;
    case Kind::STORY_FINISHED:
        onTextEventFinish();
        break;
    case Kind::CLOSE_POWER_UP:
        panels.closePowerUp();
        break;
    case Kind::CLOSE_SHOP:
        panels.closeShop();
        break;
    case Kind::CLOSE_INFO:
        panels.closeInfo();
        break;
    case Kind::POWERED_UP:
        onSomeThingPowerUp(event);
        break;
    case Kind::TRAVEL:
        if (event.hasValue)
            startTimeTravel(WarpKinds::TIME_LINE, event.value);
        break;
    case Kind::START_MOVIE:
        onStartAdMovie();
        break;
    // Both answers share one handler, which looks at the kind again because the boost dialog needs
    // a yes.
    case Kind::COMMON_DIALOG_YES:
    case Kind::COMMON_DIALOG_DONE:
        onCommonDialogAnswer(event);
        break;
    case Kind::TUTORIAL_DIALOG_YES:
        tutorials.onDialogYes(event.value);
        break;
    case Kind::FOR_ROOT:
        // Passed on to the root under the event's own name, with nothing decided here.
        if (event.hasValue)
            reportToRoot(event.name, event.value);
        break;
    case Kind::BOOST_ITEMS_CHANGED:
        if (BottomTabView* bottom = getBottomTab())
            bottom->reDrawBoostInfo();
        break;
    case Kind::IGNORED:
        break;
    }
}

void GameMainScene::onCommonDialogAnswer(const MainSceneEvent& event) {
    // A boost starts on yes alone, so a mere done from that dialog uses no item. For the welcome
    // back either answer means it has been read.
    if (event.value == boostDialogId && event.kind == MainSceneEvent::Kind::COMMON_DIALOG_YES)
        execBoost();
    else if (event.value == welcomeBackDialogId)
        // The welcome back is one window at a time with the tutorials: they wait until it closes.
        tutorials.onSetUpDone();
}

void GameMainScene::onTabButton(int button) {
    // The number comes from an event and may match no button; the default then ignores it.
    switch (BottomTabButton(button)) {
    case BottomTabButton::powerUp:
        onPowerupButton();
        break;
    case BottomTabButton::products:
        onShotButton();
        break;
    case BottomTabButton::info:
        onInfoButton();
        break;
    case BottomTabButton::boost:
        onExecBoostButton();
        break;
    case BottomTabButton::shop:
        onPurchaseBoostButton();
        break;
    default:
        break;
    }
}

void GameMainScene::onStartAdMovie() {
    ImobileMaioBridge::exec();
}

void GameMainScene::onTextEventFinish() {
    // Lets mainLoop get past its story check again, so materials and actors move on from the next
    // frame. Also reached straight from showQueuedEvent when no story view could be made.
    eventViewShown = false;
    int route = PlayerProgress::getRouteId();
    bool showAd = tutorials.onStoryEventFinished(lastStageMode, route);
    StageStoryEvent::markSeen();
    // Undoes the silence that showQueuedEvent ordered for the final route's opening.
    if (route == RouteIds::LAST_STAGE)
        soundSchedule.setOn(true);
    if (showAd)
        AdModule::getInstance()->show(GameSettings::getInstance().eventFullScreenSpotId);
}

void GameMainScene::onSomeThingPowerUp(const MainSceneEvent& event) {
    updateFuelInfo();
    // The value is the fuel spent and the effect shows a change, hence the minus sign: a cost of
    // 30 appears as -30. Without a value the fuel is still redrawn, just without the effect.
    if (event.hasValue)
        if (UpperTabView* upper = getUpperTab())
            upper->drawAddFuelEffect(-event.value);
    // Read back from the stored progress, not from the event, so the new level must be stored
    // before this event is sent. It is the same figure setUp gave the field.
    materialField.setEmotionLevel(PlayerProgress::getAmplifierLevel());
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::PURCHASE);
}

void GameMainScene::onGoToInActive() {
    materialField.storeClock();
    BaseScene::onGoToInActive();
}

void GameMainScene::onBackFromInActive() {
    backFromInactive = true;
    BaseScene::onBackFromInActive();
}

// ---- putting products and the panels ----

void GameMainScene::lockBottomTab(bool touchable, bool keepBackground) {
    panels.lockBottomTab(touchable, keepBackground);
}

void GameMainScene::onPowerupButton() {
    panels.openPowerUp();
}

void GameMainScene::onShotButton() {
    panels.openProducts(lastStageMode);
}

void GameMainScene::onInfoButton() {
    panels.openInfo(boostClock.isActive());
}

void GameMainScene::execPutProduct(int productId) {
    const Product& product = Masters::shared().getProduct(productId);
    // The put's writes and the warp the sixth put starts are one store group: a kill between them would
    // leave six stars and no warp.
    GameStore::Group group;
    // The strip tests the fuel too, but a put must never spend what the player does not have.
    if (!PlayerProgress::put(product, lastStageMode)) {
        // Leaves before anything is drawn or played: a refused put changes no display, shows no
        // banner and doesn't reach the tutorials.
        engine::Log::format(logTag, "product %d costs %d, more fuel than there is; not put", productId,
                            product.getPutCost(lastStageMode));
        return;
    }
    if (UpperTabView* upper = getUpperTab()) {
        // The cost depends on the mode, so it is asked for with the same lastStageMode as the put
        // itself; otherwise the figure shown could differ from the fuel taken.
        upper->drawAddFuelEffect(-product.getPutCost(lastStageMode));
        upper->reDrawExp();
        upper->reDrawWorldLine();
    }
    updateFuelInfo();

    engine::Node* effects = getLayer(effectLayerName);
    // Counted before the new banner is added. An empty layer gives place 0; with banners up, a
    // draw of 0 to 4 plus 1 gives place 1 to 5, so a banner that comes alone takes the first
    // place.
    size_t shown = effects ? effects->getChildrenCount() : 0;
    size_t place = shown == 0 ? 0 : 1 + size_t(GameRandom::nextBelow(5));
    addBanner(productId, MainStage::getBannerPos(place, baseY));

    // Tested after the put, so the very put that fills the experience starts the warp, inside the
    // group opened above.
    if (isExpMax())
        startProductWarp();
    VelmSoundManager::playGlobalSoundDirectly(GameRandom::nextBelow(2) ? SoundFiles::SHOT1
                                                                       : SoundFiles::SHOT2);
    tutorials.onProductPut();
}

void GameMainScene::addBanner(int productId, const engine::Vec2& centre) {
    engine::Node* effects = getLayer(effectLayerName);
    // The number is a product id or, from execBoost, the boostBanner constant. The variable is
    // local, so the pointer is good just while the view is being created.
    Variant id(productId);
    ProductEffectView* banner = ProductEffectView::createWithParamParent(&id, this);
    // A missing banner costs only the picture; the put or the boost behind it is already done.
    if (!banner || !effects)
        return;
    effects->addChild(banner);
    ViewHelper::setCenter(banner, centre.x, centre.y);
}

void GameMainScene::startProductWarp() {
    timeTravelling = true;
    // The strip is optional: setUp can start this warp on arrival, when no strip has been opened.
    if (engine::Node* strip = getChildByTag(productsSideTableTag)) {
        // Locked before it slides away, so that it takes no more touches during those 0.2 seconds.
        if (auto* table = dynamic_cast<ProductsSideTableView*>(strip))
            table->changeTouchableState(false);
        ViewHelper::viewMove(strip, fadeDuration, 0, ViewHelper::getScalePos(0, -600).y);
    }
    startTimeTravel(WarpKinds::ROUTE_END);
}

void GameMainScene::startTimeTravel(int kind, int chosenRoute) {
    // Set here as well as in startProductWarp, because a time line travel arrives directly from
    // onEvent. From now on onEvent filters events and mainLoop steps just the effect.
    timeTravelling = true;
    // The members' layer and the banners' layer are not in this list, so they keep their opacity
    // while the rest fades out.
    for (const char* name : {upperTabName, bottomTabName, materialLayerName, fanViewName})
        ViewHelper::viewFade(dynamic_cast<engine::Node*>(getObject(name)), fadeDuration, false);
    // The effect shows the route it leaves: made before the warp is stored.
    Variant kindParam(kind);
    TimeTravelEffectView* effect = TimeTravelEffectView::createWithParamParent(&kindParam, this);
    // Stored whether or not the effect could be made, since the scene that follows depends on the
    // progress and not on the picture.
    PlayerProgress::startWarp(kind, chosenRoute);
    if (effect) {
        addChild(effect);
        addObject(travelEffectName, effect);
    }
    VelmSoundManager::sharedManager()->pauseAllSound();
    // mainLoop still calls soundSchedule.play during a warp, so pausing the sounds that run now
    // would not keep new ones from starting.
    soundSchedule.setOn(false);
    // Without the effect the warp is over at once and the route's event scene comes next.
    if (!effect) {
        Variant toEventScene(1);
        eventFromView(TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH, &toEventScene);
    }
}

void GameMainScene::updateFuelInfo() {
    if (UpperTabView* upper = getUpperTab())
        upper->reDrawFuel();
}

bool GameMainScene::isExpMax() {
    return PlayerProgress::isExperienceFull();
}

// ---- boosts and the review prompt ----

void GameMainScene::onExecBoostButton() {
    // Without an item the question is never asked; the tutorials are told instead.
    if (VelmGlobalData::getCurrentPurchaseItemValue() < 1) {
        tutorials.onNoBoostItem();
        return;
    }
    // The dialog's answer brings this number back, and onCommonDialogAnswer knows by it which
    // question was answered.
    Variant dialogId(boostDialogId);
    Variant dialogType(CommonDialogView::dialogTypeCommon);
    Variant buttonType(2);
    Variant context(1);
    Variant title(ExternalShareManager::getSystemMessageText(SystemMessageIds::BOOST_TITLE));
    Variant message(ExternalShareManager::getSystemMessageText(SystemMessageIds::BOOST_MESSAGE));
    // The map holds pointers to the local variables above, so they have to outlive the creation
    // call, as they do here; the map must not be kept beyond this method.
    ViewParamMap params = {{"dialogId", &dialogId}, {"dialogType", &dialogType}, {"buttonType", &buttonType},
                           {"context", &context},   {"title", &title},           {"msg", &message}};
    if (CommonDialogView* dialog = CommonDialogView::createWithParamParent(&params, this))
        addChild(dialog);
}

void GameMainScene::execBoost() {
    // The stock was tested before the dialog opened, but start can still refuse. That ends like an
    // empty stock, with no banner and no tint.
    if (!boostClock.start(VelmUtil::getCurrentTime32())) {
        tutorials.onNoBoostItem();
        return;
    }
    addBanner(ProductEffectView::boostBanner, MainStage::getBannerPos(0, baseY));
    showBoost(true);
}

// Changes the display and not the clock. Its three callers, setUp, mainLoop and execBoost, call it
// after the boost clock has reported the change.
void GameMainScene::showBoost(bool on) {
    if (BottomTabView* bottom = getBottomTab()) {
        if (on)
            bottom->execBoost();
        else
            bottom->reDrawBoostInfo();
    }
    // Switching off also lets the crowd's pictures change again, since FanView holds its picture
    // while the boost is on.
    if (FanView* fans = getFanView())
        fans->execBoost(on);
}

void GameMainScene::onPurchaseBoostButton() {
    panels.openShop();
}

void GameMainScene::drawReviewDialog() {
    tutorials.drawReviewDialog();
}

// ---- helpers ----

void GameMainScene::reportToRoot(const char* eventName, int value) {
    // Lives just for this call, so the root has to read the value before eventFromView returns.
    Variant id(value);
    if (BaseScene* root = getParentScene())
        root->eventFromView(eventName, &id);
}

// A cast of null is null again, so one test by the caller covers both a bar that was never created
// and an object of another type.
UpperTabView* GameMainScene::getUpperTab() const {
    return dynamic_cast<UpperTabView*>(getObject(upperTabName));
}

BottomTabView* GameMainScene::getBottomTab() const {
    return dynamic_cast<BottomTabView*>(getObject(bottomTabName));
}

FanView* GameMainScene::getFanView() const {
    return dynamic_cast<FanView*>(getObject(fanViewName));
}

engine::Node* GameMainScene::getLayer(const char* name) const {
    return dynamic_cast<engine::Node*>(getObject(name));
}
