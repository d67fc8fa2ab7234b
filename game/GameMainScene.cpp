#include "game/GameMainScene.h"

#include "core/GameSettings.h"
#include "core/SavedKeys.h"
#include "core/SoundFiles.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "framework/ImageFiles.h"
#include "framework/NativeEvents.h"
#include "framework/RootScene.h"
#include "framework/ViewEvents.h"
#include "framework/ViewHelper.h"
#include "game/BottomTabView.h"
#include "game/FanView.h"
#include "game/GameViewEvents.h"
#include "game/HuntMaterialView.h"
#include "game/IdleView.h"
#include "game/ProductEffectView.h"
#include "game/ProductsSideTableView.h"
#include "game/UpperTabView.h"
#include "platform/AdModule.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/PurchaseItemView.h"
#include "powerup/PowerUpEvents.h"
#include "powerup/PowerUpView.h"
#include "story/StoryEvents.h"
#include "story/TextEventView.h"
#include "timetravel/InfoView.h"
#include "timetravel/TimeTravelEffectView.h"
#include "timetravel/TimeTravelEvents.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* logTag = "GameMainScene";
constexpr const char* mainLoopKey = "mainLoop";

constexpr const char* idleLayerName = "idleObjLayer";
constexpr const char* materialLayerName = "materialObjLayer";
constexpr const char* effectLayerName = "effectObjLayer";
constexpr const char* fanViewName = "fanView";
constexpr const char* upperTabName = "upperTab";
constexpr const char* bottomTabName = "bottomTab";
constexpr const char* initFadeName = "initFadeSprite";
constexpr const char* travelEffectName = "travelEffect";

constexpr const char* floorPicture = "Images/game/stage/s%d_floor.png";
constexpr const char* pedestalPicture = "Images/game/stage/s%d_daiza.png";
constexpr const char* fuelFont = "app_fonts/arial_bold_font.fnt";
constexpr const char* lastStageEvent = "e60_beta.txt";

constexpr int lastStageRouteId = 60;
constexpr int firstLastStageRouteId = 50;
constexpr int lastStageKeyProduct = 20;
constexpr int lastStageEndingRoute = 202;
constexpr int startEventType = 1;

// Tutorials and messages the scene raises.
constexpr int tutorialFirstSteps = 1;
constexpr int tutorialFirstFuel = 2;
constexpr int tutorialPowerUp = 3;
constexpr int tutorialProducts = 4;
constexpr int tutorialFirstPut = 5;
constexpr int tutorialSecondProduct = 6;
constexpr int tutorialModuleBought = 7;
constexpr int messageNoBoostItem = 9;
constexpr int tutorialLastStage = 20;
constexpr int tutorialRouteOne = 21;
constexpr int reviewPrompts[] = {17, 18, 19};
constexpr int reviewNever = 10;

// The ambient channels' periods in seconds, and the head start of cheer channel B.
constexpr double drumPeriod = 2.0;
constexpr double cheerPeriod = 3.0;
constexpr double cheerBHeadStart = 2.0;

constexpr float fadeDuration = 0.2f;
constexpr float panelFadeDelay = 0.2f;
constexpr float initFadeDuration = 0.22f;
constexpr float hitRadius = 80;

// A warm near-white: read at a glance over the brick wall, the floor and the crowd alike.
const engine::Color3B fuelColor{255, 244, 150};

// Banner centres by index, relative to the stage line.
const engine::Vec2 bannerOffsets[] = {{160, -180}, {130, -170}, {200, -185},
                                      {160, -190}, {180, -210}, {140, -193}};

std::string formatPath(const char* format, int value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

int readRoute() {
    return VelmUtil::getIntValueUserDefault(SavedKeys::CURRENT_ROUTE_ID);
}

void storeInteger(const std::string& key, int value) {
    Variant stored(value);
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
}

bool isProductFound(int productId) {
    return VelmUtil::getIntValueUserDefault(
               VelmUtil::createIndexedKey(SavedKeys::FOUND_PRODUCT_LIST, productId)) != 0;
}

std::vector<std::string> readActiveMaterials() {
    std::vector<std::string> entries;
    VelmUtil::getValueFromUserDefault(SavedKeys::ACTIVE_MATERIAL_LIST, VelmUtil::KIND_TEXT_LIST, &entries);
    return entries;
}

void storeActiveMaterials(const std::vector<std::string>& entries) {
    VelmUtil::setValueToUserDefault(SavedKeys::ACTIVE_MATERIAL_LIST, &entries, VelmUtil::KIND_TEXT_LIST);
}

std::string createMaterialEntry(int materialId, int slot) {
    return std::to_string(materialId) + "_" + std::to_string(slot);
}

// An integer parameter of a view event; false, with a log line, when it is missing or of another kind.
bool readIntParam(const char* eventName, void* param, int* out) {
    const auto* value = static_cast<const Variant*>(param);
    if (!value || value->getType() != Variant::Type::INTEGER) {
        engine::Log::format(logTag, "%s without an integer; ignored", eventName);
        return false;
    }
    *out = value->asInt();
    return true;
}

// The dialog id of a dialog answer ([dialog id, context]); 0, with a log line, without an answer.
int readDialogId(const char* eventName, void* param) {
    const auto* answer = static_cast<const VariantList*>(param);
    if (!answer || answer->empty()) {
        engine::Log::format(logTag, "%s without a dialog answer; ignored", eventName);
        return 0;
    }
    return answer->front().asInt();
}

bool isAllDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// ---- set-up ----

bool GameMainScene::setUp(BaseScene* parent) {
    BaseScene::setUp(parent);
    panelOpen = timeTravelling = boostActive = lastStageMode = backFromInactive = false;
    crowdSoundOn = true;

    readRouteAndMode();
    stageId = VelmGlobalData::getCurrentStageId();
    int routeAtStart = readRoute();
    eventViewShown = false;
    for (int& flag : materialSlots)
        flag = 0;
    emotionLevel = VelmGlobalData::checkArchive(1);
    float screenHeight = VelmUtil::convert480HeightToScreenHeight(480);
    baseY = calcBaseY(screenHeight);

    addStage();
    addObjectLayer(idleLayerName);
    addObjectLayer(materialLayerName);
    addObjectLayer(effectLayerName);
    addMembers(routeAtStart);
    if (!lastStageMode)
        addFans();
    lastMaterialAppearDate = VelmUtil::getTimeValueUserDefault(SavedKeys::LAST_MATERIAL_APPEAR_DATE);
    restoreMaterials();
    schedule([this](float dt) { mainLoop(dt); }, mainLoopKey);
    addBars(screenHeight);

    if (!showQueuedEvent(routeAtStart))
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialFirstSteps);
    addInitFade();
    resumeBoost();

    double t = engine::Director::getInstance()->getClock().getSeconds();
    cheerTimerA = t;
    cheerTimerB = t - cheerBHeadStart;
    drumTimer = t;
    if (VelmGlobalData::getTutorialState(tutorialSecondProduct) == 0 && isProductFound(2))
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialSecondProduct);
    return true;
}

void GameMainScene::readRouteAndMode() {
    int route = readRoute();
    lastStageMode = route == lastStageRouteId && isProductFound(lastStageKeyProduct) &&
                    !VelmGlobalData::checkRoute(lastStageEndingRoute);
    // Every route from 50 up is played as the last stage.
    if (route >= firstLastStageRouteId) {
        storeInteger(SavedKeys::CURRENT_ROUTE_ID, lastStageRouteId);
        VelmGlobalData::setRoute(lastStageRouteId);
    }
}

int GameMainScene::calcBaseY(float screenHeight) {
    double h = screenHeight;
    double wholeHeight = std::trunc(h);
    int sunk = int(std::trunc((wholeHeight - 65) + (568 - h) * 0.8));
    // On a screen taller than 9:16 the stage sinks towards the bottom tab, but its wall must still reach
    // 8 under the status bar (120 tall), or a band of nothing opens between them.
    return std::max(sunk, int(wholeHeight) - 112);
}

void GameMainScene::addStage() {
    if (engine::Sprite* floor =
            ViewHelper::createSimpleSprite(formatPath(floorPicture, stageId), engine::Size(320, 300),
                                           engine::Vec2(0, float(baseY - 285)), false))
        addChild(floor);
    if (engine::Sprite* pedestal =
            ViewHelper::createSimpleSprite(formatPath(pedestalPicture, stageId), engine::Size(320, 370),
                                           engine::Vec2(0, float(baseY)), false))
        addChild(pedestal);
}

engine::Node* GameMainScene::addObjectLayer(const char* name) {
    engine::Layer* layer = engine::Layer::create();
    layer->setCascadeOpacityEnabled(true);
    addChild(layer);
    addObject(name, layer);
    return layer;
}

std::vector<int> GameMainScene::getMemberIds(int stage, int routeId) {
    std::vector<int> ids = {1, 2, 3};
    if (stage <= 3 && routeId != 2)
        ids.push_back(6);
    if (routeId != 5)
        ids.push_back(5);
    if (routeId != 6)
        ids.push_back(4);
    return ids;
}

std::vector<engine::Vec2> GameMainScene::getCurrentMemberPos(const std::vector<int>& ids, int y) {
    static const std::vector<std::vector<float>> columns = {{160},
                                                            {80, 240},
                                                            {80, 160, 240},
                                                            {55, 125, 195, 265},
                                                            {42, 102, 162, 222, 282},
                                                            {38, 88, 138, 188, 238, 288}};
    std::vector<engine::Vec2> positions;
    if (ids.empty() || ids.size() > columns.size())
        return positions;
    const std::vector<float>& xs = columns[ids.size() - 1];
    for (size_t i = 0; i < xs.size(); ++i) {
        // Six members stand in a zigzag.
        int zigzag = ids.size() == 6 ? (i % 2 == 0 ? 10 : -10) : 0;
        positions.emplace_back(xs[i], float(y + zigzag));
    }
    return positions;
}

void GameMainScene::addMembers(int routeId) {
    engine::Node* layer = getLayer(idleLayerName);
    std::vector<int> ids = getMemberIds(stageId, routeId);
    std::vector<engine::Vec2> positions = getCurrentMemberPos(ids, baseY - 180);
    for (size_t i = 0; i < ids.size() && i < positions.size(); ++i) {
        Variant memberId(ids[i]);
        ViewParamMap params = {{"parent", this}, {"memberId", &memberId}};
        IdleView* member = IdleView::createWithParam(&params);
        if (!member)
            continue;
        layer->addChild(member);
        member->setPos(positions[i]);
        if (lastStageMode)
            member->setLastStageMode();
    }
}

void GameMainScene::addFans() {
    FanView* fans = FanView::createWithParam(this);
    if (!fans)
        return;
    ViewHelper::setOrigin(fans, 0, float(baseY - 250));
    addChild(fans);
    addObject(fanViewName, fans);
}

void GameMainScene::restoreMaterials() {
    for (const std::string& entry : readActiveMaterials()) {
        std::vector<std::string> parts = VelmUtil::splitString(entry, "_");
        bool wellFormed = parts.size() == 2 && isAllDigits(parts[0]) && isAllDigits(parts[1]);
        int materialId = wellFormed ? VelmUtil::getIntFromText(parts[0]) : 0;
        int slot = wellFormed ? VelmUtil::getIntFromText(parts[1]) : -1;
        // A bad entry would make a material that can never leave, or two on one place: skip it.
        if (materialId <= 0 || slot < 0 || slot >= materialSlotCount || materialSlots[slot]) {
            engine::Log::format(logTag, "stored material '%s' is not a free 'id_position'; skipped",
                                entry.c_str());
            continue;
        }
        materialSlots[slot] = 1;
        createSomeMaterial(materialId, slot, 0, false);
    }
}

void GameMainScene::addBars(float screenHeight) {
    if (UpperTabView* upper = UpperTabView::createWithParamParent(nullptr, this)) {
        addChild(upper);
        addObject(upperTabName, upper);
        ViewHelper::setOrigin(upper, 0, screenHeight);
    }
    if (BottomTabView* bottom = BottomTabView::createWithParamParent(nullptr, this)) {
        addChild(bottom);
        addObject(bottomTabName, bottom);
        ViewHelper::setOrigin(bottom, 0, 165);
    }
}

bool GameMainScene::showQueuedEvent(int routeAtStart) {
    if (lastStageMode) {
        if (VelmGlobalData::getTutorialState(tutorialLastStage) != 0)
            return false;
        showTextEvent(lastStageEvent);
        return true;
    }
    VariantMap eventInfo;
    VelmUtil::getValueFromUserDefault(SavedKeys::PLAY_EVENT_INFO, VelmUtil::KIND_MAP, &eventInfo);
    auto type = eventInfo.find("eventType");
    if (type == eventInfo.end() || type->second.asInt() != startEventType)
        return false;
    if (routeAtStart == lastStageRouteId)
        crowdSoundOn = false;
    showTextEvent(VelmGlobalData::createEventFileName(readRoute(), startEventType));
    return true;
}

void GameMainScene::showTextEvent(const std::string& fileName) {
    Variant eventType(startEventType);
    Variant eventFileName(fileName);
    Variant touchWaitTime(0.3);
    Variant removedByParent(false);
    ViewParamMap params = {{"eventType", &eventType},
                           {"eventFileName", &eventFileName},
                           {"touchWaitTime", &touchWaitTime},
                           {"isRemoveByParent", &removedByParent}};
    eventViewShown = true;
    if (TextEventView* view = TextEventView::createWithParamParent(&params, this))
        addChild(view);
    else
        onTextEventFinish();
}

void GameMainScene::addInitFade() {
    engine::Sprite* cover = ViewHelper::createSimpleSprite(
        ImageFiles::SIMPLE_WHITE_POLY, engine::Size(320, 600), engine::Vec2(0, 600), false);
    if (!cover)
        return;
    cover->setOpacity(255);
    addChild(cover);
    addObject(initFadeName, cover);
    ViewHelper::viewFadeWithCallBack(cover, initFadeDuration, false, [this] { onInitFadeDone(); });
}

void GameMainScene::onInitFadeDone() {
    removeObject(initFadeName);
}

void GameMainScene::resumeBoost() {
    boostFinishTimestamp = VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP);
    if (VelmUtil::getCurrentTime32() >= boostFinishTimestamp)
        return;
    boostActive = true;
    if (BottomTabView* bottom = getBottomTab())
        bottom->execBoost();
    if (FanView* fans = getFanView())
        fans->execBoost(true);
}

// ---- the main loop ----

void GameMainScene::mainLoop(float) {
    uint32_t now = VelmUtil::getCurrentTime32();
    double t = engine::Director::getInstance()->getClock().getSeconds();
    if (backFromInactive) {
        if (BaseScene* root = getParentScene())
            root->eventFromView(ViewEvents::DRAW_BOTTOM_BANNER, nullptr);
        backFromInactive = false;
    }
    playAmbientSounds(t);
    bool boosting = boostFinishTimestamp > now;
    if (!boosting)
        endBoost();
    if (eventViewShown)
        return;
    if (timeTravelling) {
        if (auto* effect = dynamic_cast<TimeTravelEffectView*>(getObject(travelEffectName)))
            effect->onFrameCallBack(t);
        return;
    }
    spawnMaterials(now, boosting);
    stepActors(now, t);
}

void GameMainScene::playAmbientSounds(double t) {
    if (!crowdSoundOn)
        return;
    if (lastStageMode) {
        if (t - drumTimer >= drumPeriod) {
            VelmSoundManager::playGlobalSoundDirectly(SoundFiles::LAST_DRUM);
            drumTimer = t;
        }
        return;
    }
    double sinceA = t - cheerTimerA;
    double sinceB = t - cheerTimerB;
    double sinceDrum = t - drumTimer;
    if (sinceDrum >= drumPeriod) {
        VelmSoundManager::playGlobalSoundDirectly(SoundFiles::DRUMS);
        drumTimer = t;
    }
    if (sinceA >= cheerPeriod) {
        cheerTimerA = t;
        VelmSoundManager::playGlobalSoundDirectly(lrand48() % 2 ? SoundFiles::KANSEI_3SEC_2
                                                                : SoundFiles::KANSEI_3SEC_1);
    }
    if (sinceB >= cheerPeriod) {
        cheerTimerB = t;
        VelmSoundManager::playGlobalSoundDirectly(lrand48() % 2 ? SoundFiles::KANSEI_3SEC_3
                                                                : SoundFiles::KANSEI_3SEC_2);
    }
}

void GameMainScene::endBoost() {
    if (!boostActive)
        return;
    if (BottomTabView* bottom = getBottomTab())
        bottom->reDrawBoostInfo();
    if (FanView* fans = getFanView())
        fans->execBoost(false);
    boostActive = false;
}

void GameMainScene::spawnMaterials(uint32_t now, bool boosting) {
    uint32_t elapsed = now - lastMaterialAppearDate;
    uint32_t threshold = boosting ? 0 : materialInterval;
    uint32_t step = boosting ? 0 : materialInterval;
    bool spawned = false;
    while (elapsed > threshold) {
        int freeCount = 0;
        for (int flag : materialSlots)
            freeCount += flag == 0;
        if (freeCount == 0) {
            lastMaterialAppearDate = now;
            break;
        }
        int slot = 0;
        do
            slot = int(lrand48() % materialSlotCount);
        while (materialSlots[slot]);
        materialSlots[slot] = 1;
        spawned = true;
        // Without a material of this level every place stays free: the clock moves on all the same.
        if (!createSomeMaterial(0, slot, now, true))
            break;
        threshold += step;
    }
    if (spawned) {
        lastMaterialAppearDate = now;
        Variant stored(VelmUtil::createTimeString(now));
        VelmUtil::setValueToUserDefault(SavedKeys::LAST_MATERIAL_APPEAR_DATE, &stored, VelmUtil::KIND_TEXT);
    }
}

void GameMainScene::stepActors(uint32_t now, double t) {
    for (const char* name : {idleLayerName, materialLayerName}) {
        engine::Node* layer = getLayer(name);
        if (!layer)
            continue;
        // Copied: a material removes itself from the layer during its frame.
        std::vector<engine::Node*> children = layer->getChildren();
        for (engine::Node* child : children) {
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
    std::vector<int> candidates;
    for (const MasterRow& row : VelmGlobalData::sharedManager()->getMaterialTable())
        if (VelmUtil::getColumnInt(row, 3) == emotionLevel)
            candidates.push_back(VelmUtil::getColumnInt(row, 0));
    if (candidates.empty())
        return 0;
    return candidates[size_t(static_cast<unsigned long>(lrand48()) % candidates.size())];
}

bool GameMainScene::createSomeMaterial(int materialId, int slot, unsigned, bool isNew) {
    if (materialId == 0)
        materialId = getSomeMaterialId();
    if (materialId == 0) {
        engine::Log::format(logTag, "no material of level %d; position %d stays free", emotionLevel, slot);
        if (slot >= 0 && slot < materialSlotCount)
            materialSlots[slot] = 0;
        return false;
    }
    Variant index(slot);
    Variant id(materialId);
    Variant reborn(1);
    ViewParamMap params = {{"indexNumber", &index}, {"materialId", &id}};
    if (!isNew)
        params["isReborn"] = &reborn;
    HuntMaterialView* material = HuntMaterialView::createWithParamParent(&params, this);
    engine::Node* layer = getLayer(materialLayerName);
    if (!material || !layer)
        return true;
    layer->addChild(material);
    material->setPos(getMaterialPos(slot, baseY));
    if (!isNew)
        return true;
    material->setOpacity(0);
    ViewHelper::viewFade(material, fadeDuration, true);
    std::vector<std::string> entries = readActiveMaterials();
    entries.push_back(createMaterialEntry(materialId, slot));
    storeActiveMaterials(entries);
    return true;
}

engine::Vec2 GameMainScene::getMaterialPos(int slot, int stageLine) {
    int row = slot > 2 ? 1 : 0;
    int column = slot % 3;
    float x = 55.0f + 104.0f * float(column);
    if (row == 1)
        x += column == 0 ? -5.0f : column == 2 ? 5.0f : 0.0f;
    return engine::Vec2(x, float(stageLine - 220 - 45 * row));
}

void GameMainScene::execHitCheck(engine::Touch* touch) {
    engine::Node* layer = getLayer(materialLayerName);
    if (timeTravelling || panelOpen || !touch || !layer)
        return;
    // The touch in the material layer's own space, in design units, where the materials' places are.
    engine::Vec2 local = layer->convertToNodeSpace(touch->getLocation());
    float scale = ViewHelper::getScale();
    engine::Vec2 point(local.x / scale, local.y / scale);
    bool any = false;
    std::vector<engine::Node*> children = layer->getChildren();
    for (engine::Node* child : children) {
        auto* material = dynamic_cast<HuntMaterialView*>(child);
        if (material && material->getBasePos().distance(point) < hitRadius)
            any = material->onPicked() || any;
    }
    if (any)
        VelmSoundManager::playGlobalSoundDirectly(SoundFiles::ADD_FUEL);
}

void GameMainScene::removeFromActiveList(const std::string& entry) {
    std::vector<std::string> entries = readActiveMaterials();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (*it == entry) {
            entries.erase(it);
            break;
        }
    }
    storeActiveMaterials(entries);
}

void GameMainScene::onMaterialPicked(void* param) {
    // Only a material of this scene's field may pay: anything else is ignored.
    engine::Node* layer = getLayer(materialLayerName);
    HuntMaterialView* material = nullptr;
    if (layer)
        for (engine::Node* child : layer->getChildren())
            if (child == param)
                material = dynamic_cast<HuntMaterialView*>(child);
    if (!material) {
        engine::Log::write(logTag, "onMaterialPicked without a material of this field; ignored");
        return;
    }
    VelmGlobalData::addMoney(material->getFuel());
    updateFuelInfo();
    removeFromActiveList(createMaterialEntry(material->getMaterialId(), material->getSlot()));
    if (material->getSlot() >= 0 && material->getSlot() < materialSlotCount)
        materialSlots[material->getSlot()] = 0;

    const engine::Vec2& at = material->getBasePos();
    AutoFadeLabelView* label = AutoFadeLabelView::createWithText("+" + std::to_string(material->getFuel()),
                                                                 fuelFont, fuelColor, 1.4f);
    if (label) {
        ViewHelper::setCenter(label, at.x, at.y + 20);
        addChild(label);
        label->initForDrawWithUpAnim(0, 0, 0.3f, 0.2f, 0.2f);
    }
    reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialFirstFuel);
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

bool GameMainScene::handleWarpGuard(const char* eventName) {
    // While the warp runs the strip slides away and the tab is locked: nothing may put, close or press.
    static const char* const blocked[] = {
        GameViewEvents::BOTTOM_BUTTON_PRESSED,     GameViewEvents::PRODUCT_CELL_SELECTED,
        GameViewEvents::CLOSE_PRODUCTS_SIDE_TABLE, PowerUpEvents::CLOSE_POWER_UP_VIEW,
        ViewEvents::CLOSE_PURCHASE_ITEM_VIEW,      TimeTravelEvents::CLOSE_INFO_VIEW,
    };
    if (!timeTravelling)
        return false;
    for (const char* name : blocked) {
        if (std::strcmp(eventName, name) == 0) {
            engine::Log::format(logTag, "%s during the warp; ignored", eventName);
            return true;
        }
    }
    return false;
}

void GameMainScene::eventFromView(const char* eventName, void* param) {
    if (!eventName || handleWarpGuard(eventName))
        return;
    auto is = [eventName](const char* name) { return std::strcmp(eventName, name) == 0; };
    int value = 0;
    if (is(GameViewEvents::MATERIAL_PICKED)) {
        onMaterialPicked(param);
    } else if (is(GameViewEvents::BOTTOM_BUTTON_PRESSED)) {
        if (readIntParam(eventName, param, &value))
            onTabButton(value);
        VelmSoundManager::playCommandButtonSound();
    } else if (is(GameViewEvents::CLOSE_PRODUCTS_SIDE_TABLE)) {
        onPanelClosed();
    } else if (is(GameViewEvents::PRODUCT_CELL_SELECTED)) {
        if (readIntParam(eventName, param, &value))
            execPutProduct(value);
    } else if (is(TimeTravelEvents::TIME_TRAVEL_EFFECT_FINISH)) {
        if (readIntParam(eventName, param, &value))
            if (auto* root = dynamic_cast<RootScene*>(getParentScene()))
                root->changeSceneFromChild(value == 1 ? RootScene::eventSceneId : RootScene::mainGameSceneId);
    } else if (is(StoryEvents::TEXT_EVENT_FINISH)) {
        onTextEventFinish();
    } else if (is(PowerUpEvents::CLOSE_POWER_UP_VIEW)) {
        onClosePowerUpView();
    } else if (is(ViewEvents::CLOSE_PURCHASE_ITEM_VIEW)) {
        onClosePurchaseItemView();
    } else if (is(TimeTravelEvents::CLOSE_INFO_VIEW)) {
        onPanelClosed();
        drawReviewDialog();
    } else if (is(PowerUpEvents::SOME_THING_POWER_UP)) {
        onSomeThingPowerUp(param);
    } else if (is(TimeTravelEvents::EXEC_TIME_TRAVEL)) {
        if (readIntParam(eventName, param, &value)) {
            // The chosen route and the warp's reset are one group: a kill between them must not keep
            // the new route with the old route's progress.
            engine::UserDefault::ScopedTransaction group;
            storeInteger(SavedKeys::CURRENT_ROUTE_ID, value);
            startTimeTravel(warpByTimeLine);
        }
    } else if (is(ViewEvents::START_AD_MOVIE_EVENT)) {
        // A request that never went out gets the answers of a host without a movie, so the shop's
        // waiting overlay does not stay up for ever.
        if (!ImobileMaioBridge::exec())
            if (auto* root = dynamic_cast<RootScene*>(getParentScene()))
                for (const char* result : {NativeEvents::AD_CANNOT_SHOW, NativeEvents::AD_FAILED})
                    root->eventFromNative(
                        (std::string(NativeEvents::AD_MOVIE) + NativeEvents::SEPARATOR + result).c_str(), "",
                        0);
    } else if (is(ViewEvents::COMMON_DIALOG_DONE_WITH_YES)) {
        if (readDialogId(eventName, param) == boostDialogId)
            execBoost();
    } else if (is(ViewEvents::DIALOG_MSG) || is(ViewEvents::TUTORIAL_EVENT)) {
        if (readIntParam(eventName, param, &value))
            reportToRoot(eventName, value);
    } else if (is(ViewEvents::SHARE_BOOST_DONE)) {
        if (BottomTabView* bottom = getBottomTab())
            bottom->reDrawBoostInfo();
    } else if (is(ViewEvents::TUTORIAL_DIALOG_DONE_WITH_YES)) {
        onReviewAnswer(param);
    }
}

void GameMainScene::onTabButton(int button) {
    switch (button) {
    case 1:
        onPowerupButton();
        break;
    case 2:
        onShotButton();
        break;
    case 3:
        onInfoButton();
        break;
    case 4:
        onExecBoostButton();
        break;
    case 5:
        onPurchaseBoostButton();
        break;
    default:
        break;
    }
}

void GameMainScene::onTextEventFinish() {
    eventViewShown = false;
    int route = readRoute();
    bool showAd = true;
    if (lastStageMode) {
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialLastStage);
        showAd = false;
    } else {
        if (VelmGlobalData::getTutorialState(tutorialFirstSteps) == 0)
            showAd = false;
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialFirstSteps);
        if (route == 1) {
            reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialRouteOne);
            showAd = false;
        }
    }
    VelmUtil::removeValueFromUserDefault(SavedKeys::PLAY_EVENT_INFO, VelmUtil::KIND_MAP);
    if (route == lastStageRouteId)
        crowdSoundOn = true;
    if (showAd)
        AdModule::getInstance()->show(GameSettings::getInstance().eventFullScreenSpotId);
}

void GameMainScene::onPanelClosed() {
    lockBottomTab(true, true);
    if (BottomTabView* bottom = getBottomTab())
        bottom->onChangeMode(BottomTabView::modeNone, false);
}

void GameMainScene::onClosePowerUpView() {
    onPanelClosed();
    if (VelmUtil::getIntValueUserDefault(VelmUtil::createIndexedKey(SavedKeys::PURCHAED_PRODUCT_LIST, 2)) !=
        0)
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialModuleBought);
}

void GameMainScene::onClosePurchaseItemView() {
    onPanelClosed();
    if (auto* root = dynamic_cast<RootScene*>(getParentScene())) {
        root->setPurchaseEventCallBackForChild(nullptr);
        root->setAdMovieEventCallBackForChild(nullptr);
    }
    if (BottomTabView* bottom = getBottomTab())
        bottom->reDrawBoostInfo();
    if (BaseScene* root = getParentScene())
        root->eventFromView(ViewEvents::UPDATE_PURCHASE_ITEM_INFO, nullptr);
}

void GameMainScene::onSomeThingPowerUp(void* param) {
    updateFuelInfo();
    int spent = 0;
    if (param && readIntParam(PowerUpEvents::SOME_THING_POWER_UP, param, &spent))
        if (UpperTabView* upper = getUpperTab())
            upper->drawAddFuelEffect(-spent);
    emotionLevel = VelmGlobalData::checkArchive(1);
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::PURCHASE);
}

void GameMainScene::onReviewAnswer(void* param) {
    int dialogId = readDialogId(ViewEvents::TUTORIAL_DIALOG_DONE_WITH_YES, param);
    for (int prompt : reviewPrompts) {
        if (dialogId == prompt) {
            storeInteger(SavedKeys::REVIEW_ALERT_COUNT, reviewNever);
            if (engine::Application* application = engine::Application::getInstance())
                application->openURL(GameSettings::getInstance().storePageUrl);
            else
                engine::Log::write(logTag, "no application to open the store page");
            return;
        }
    }
}

void GameMainScene::onGoToInActive() {
    Variant stored(VelmUtil::createTimeString(lastMaterialAppearDate));
    VelmUtil::setValueToUserDefault(SavedKeys::LAST_MATERIAL_APPEAR_DATE, &stored, VelmUtil::KIND_TEXT);
    BaseScene::onGoToInActive();
}

void GameMainScene::onBackFromInActive() {
    backFromInactive = true;
    BaseScene::onBackFromInActive();
}

void GameMainScene::onFullScreenEvent(bool shown) {
    BaseScene::onFullScreenEvent(shown);
}

// ---- putting products and the panels ----

void GameMainScene::lockBottomTab(bool touchable, bool keepBackground) {
    if (BottomTabView* bottom = getBottomTab())
        bottom->changeTouchableState(touchable, !keepBackground);
    if (touchable)
        panelOpen = false;
    crowdSoundOn = touchable;
}

void GameMainScene::fadeInPanel(engine::Node* panel) {
    addChild(panel);
    panel->setOpacity(0);
    ViewHelper::viewFadeWithDelay(panel, panelFadeDelay, fadeDuration, true);
}

void GameMainScene::onPowerupButton() {
    lockBottomTab(false, true);
    panelOpen = true;
    if (BottomTabView* bottom = getBottomTab())
        bottom->onChangeMode(BottomTabView::modePowerUp, true);
    if (PowerUpView* view = PowerUpView::createWithParamParent(nullptr, this))
        fadeInPanel(view);
    else
        onClosePowerUpView();
    if (VelmGlobalData::getTutorialState(tutorialPowerUp) == 0)
        reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialPowerUp);
    else
        showMenuAdvertisement();
}

void GameMainScene::onShotButton() {
    lockBottomTab(false, true);
    crowdSoundOn = true;
    Variant mode(lastStageMode ? 1 : 0);
    ProductsSideTableView* strip = ProductsSideTableView::createWithParamParent(&mode, this);
    if (!strip) {
        engine::Log::write(logTag, "the product strip could not be set up");
        onPanelClosed();
        return;
    }
    strip->setTag(productsSideTableTag);
    addChild(strip);
    ViewHelper::setOrigin(strip, 0, -500, true);
    ViewHelper::viewMove(strip, fadeDuration, 0, 0);
    panelOpen = true;
    if (BottomTabView* bottom = getBottomTab())
        bottom->onChangeMode(BottomTabView::modeProducts, true);
    reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialProducts);
}

void GameMainScene::onInfoButton() {
    lockBottomTab(false, true);
    panelOpen = true;
    if (BottomTabView* bottom = getBottomTab())
        bottom->onChangeMode(BottomTabView::modeInfo, true);
    if (InfoView* view = InfoView::createWithParamParent(nullptr, this)) {
        fadeInPanel(view);
    } else {
        onPanelClosed();
        drawReviewDialog();
    }
    if (boostActive)
        if (BottomTabView* bottom = getBottomTab())
            bottom->reDrawBoostInfo();
    showMenuAdvertisement();
}

void GameMainScene::execPutProduct(int productId) {
    MasterRow row = VelmGlobalData::getProductInfoFromId(productId);
    int cost = VelmUtil::getColumnInt(row, 7);
    int slot = VelmUtil::getColumnInt(row, 8);
    if (lastStageMode && slot != 0)
        cost = ProductsSideTableView::lastStageCost;
    // The strip tests the fuel too, but a put must never spend what the player does not have.
    if (!VelmGlobalData::checkIsEnoughMoney(cost)) {
        engine::Log::format(logTag, "product %d costs %d, more fuel than there is; not put", productId, cost);
        return;
    }
    if (lastStageMode && slot != 0)
        storeInteger(VelmUtil::createIndexedKey(SavedKeys::LAST_STAGE_PRODUCT_FLAG, slot), 1);

    VelmGlobalData::addMoney(-cost);
    if (UpperTabView* upper = getUpperTab())
        upper->drawAddFuelEffect(-cost);
    updateFuelInfo();
    addExp();
    addWorldLinePoint(VelmUtil::getColumnInt(row, 6));

    engine::Node* effects = getLayer(effectLayerName);
    size_t shown = effects ? effects->getChildrenCount() : 0;
    size_t place = shown == 0 ? 0 : 1 + size_t(lrand48() % 5);
    addBanner(productId, engine::Vec2(bannerOffsets[place].x, float(baseY) + bannerOffsets[place].y));

    if (isExpMax()) {
        timeTravelling = true;
        if (engine::Node* strip = getChildByTag(productsSideTableTag)) {
            if (auto* table = dynamic_cast<ProductsSideTableView*>(strip))
                table->changeTouchableState(false);
            ViewHelper::viewMove(strip, fadeDuration, 0, ViewHelper::getScalePos(0, -600).y);
        }
        startTimeTravel(warpByProducts);
    }
    VelmSoundManager::playGlobalSoundDirectly(lrand48() % 2 ? SoundFiles::SHOT1 : SoundFiles::SHOT2);
    reportToRoot(ViewEvents::TUTORIAL_EVENT, tutorialFirstPut);
}

void GameMainScene::addBanner(int productId, const engine::Vec2& centre) {
    engine::Node* effects = getLayer(effectLayerName);
    Variant id(productId);
    ProductEffectView* banner = ProductEffectView::createWithParamParent(&id, this);
    if (!banner || !effects)
        return;
    effects->addChild(banner);
    ViewHelper::setCenter(banner, centre.x, centre.y);
}

void GameMainScene::startTimeTravel(int mode) {
    timeTravelling = true;
    for (const char* name : {upperTabName, bottomTabName, materialLayerName, fanViewName})
        ViewHelper::viewFade(dynamic_cast<engine::Node*>(getObject(name)), fadeDuration, false);
    Variant kind(mode);
    TimeTravelEffectView* effect = TimeTravelEffectView::createWithParamParent(&kind, this);
    if (effect) {
        addChild(effect);
        addObject(travelEffectName, effect);
    }
    VelmSoundManager::sharedManager()->pauseAllSound();
    crowdSoundOn = false;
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

void GameMainScene::addExp() {
    if (UpperTabView* upper = getUpperTab())
        upper->addExp();
}

void GameMainScene::addWorldLinePoint(int points) {
    if (UpperTabView* upper = getUpperTab())
        upper->addWorldLinePoint(points);
}

bool GameMainScene::isExpMax() {
    UpperTabView* upper = getUpperTab();
    return upper && upper->isExpMax();
}

// ---- boosts and the review prompt ----

void GameMainScene::onExecBoostButton() {
    if (VelmGlobalData::getCurrentPurchaseItemValue() < 1) {
        reportToRoot(ViewEvents::DIALOG_MSG, messageNoBoostItem);
        return;
    }
    Variant dialogId(boostDialogId);
    Variant dialogType(CommonDialogView::dialogTypeCommon);
    Variant buttonType(2);
    Variant context(1);
    Variant title(ExternalShareManager::getSystemMessageText(10));
    Variant message(ExternalShareManager::getSystemMessageText(11));
    ViewParamMap params = {{"dialogId", &dialogId}, {"dialogType", &dialogType}, {"buttonType", &buttonType},
                           {"context", &context},   {"title", &title},           {"msg", &message}};
    if (CommonDialogView* dialog = CommonDialogView::createWithParamParent(&params, this))
        addChild(dialog);
}

void GameMainScene::execBoost() {
    // The dialog may be answered after the last item went elsewhere: look again.
    if (VelmGlobalData::getCurrentPurchaseItemValue() < 1) {
        reportToRoot(ViewEvents::DIALOG_MSG, messageNoBoostItem);
        return;
    }
    VelmGlobalData::addPurchaseItemValue(-1);
    uint32_t now = VelmUtil::getCurrentTime32();
    uint32_t stored = VelmUtil::getTimeValueUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP);
    uint32_t finish = stored != 0 && stored >= now ? stored + boostSeconds : now + boostSeconds;
    Variant text(VelmUtil::createTimeString(finish));
    VelmUtil::setValueToUserDefault(SavedKeys::MATERIAL_BOOST_FINISH_TIMESTAMP, &text, VelmUtil::KIND_TEXT);
    if (BottomTabView* bottom = getBottomTab())
        bottom->execBoost();
    boostFinishTimestamp = finish;
    boostActive = true;
    addBanner(ProductEffectView::boostBanner, engine::Vec2(160, float(baseY - 180)));
    if (FanView* fans = getFanView())
        fans->execBoost(true);
}

void GameMainScene::onPurchaseBoostButton() {
    lockBottomTab(false, true);
    panelOpen = true;
    if (BottomTabView* bottom = getBottomTab())
        bottom->onChangeMode(BottomTabView::modeShop, true);
    PurchaseItemView* shop = PurchaseItemView::createWithParamParent(nullptr, this);
    if (shop) {
        fadeInPanel(shop);
        if (auto* root = dynamic_cast<RootScene*>(getParentScene())) {
            root->setPurchaseEventCallBackForChild(shop);
            root->setAdMovieEventCallBackForChild(shop);
        }
    }
    // The shop gives its first-opening item itself and marks it given, so it is given once.
    if (!shop)
        onClosePurchaseItemView();
}

void GameMainScene::drawReviewDialog() {
    int count = VelmUtil::getIntValueUserDefault(SavedKeys::REVIEW_ALERT_COUNT);
    if (count > 9 || readRoute() <= 1)
        return;
    if (count == 0)
        reportToRoot(ViewEvents::TUTORIAL_EVENT, reviewPrompts[0]);
    else if (count == 3)
        reportToRoot(ViewEvents::TUTORIAL_EVENT, reviewPrompts[1]);
    else if (count == 6) {
        reportToRoot(ViewEvents::TUTORIAL_EVENT, reviewPrompts[2]);
        count = reviewNever;
    }
    storeInteger(SavedKeys::REVIEW_ALERT_COUNT, count + 1);
}

// ---- helpers ----

void GameMainScene::reportToRoot(const char* eventName, int value) {
    Variant id(value);
    if (BaseScene* root = getParentScene())
        root->eventFromView(eventName, &id);
}

void GameMainScene::showMenuAdvertisement() {
    AdModule::getInstance()->show(GameSettings::getInstance().menuFullScreenSpotId);
}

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
