/*
 * Builds the world a main scene needs and gives tests short ways to change and inspect it. The
 * constructor installs the recording audio engine and the root hooks, writes the masters and fills
 * the store; start() then creates a recording parent and the scene under it. Tests that use the
 * real root skip start(), so parent and scene stay null unless the test sets them itself. The
 * getters look views up by name or tag in the current scene and therefore need that pointer. The
 * destructor takes the hooks and the audio engine out again, since both are set globally.
 */
#pragma once

#include "GameViewSandbox.h"
#include "RecordingParentScene.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/scene/Label.h"
#include "framework/RootScene.h"
#include "game/BottomTabView.h"
#include "game/FanView.h"
#include "game/GameMainScene.h"
#include "game/HuntMaterialView.h"
#include "game/ProductEffectView.h"
#include "host/GameComposition.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A main scene on small masters, the packaged pictures and fonts, a store past its first run (route 0,
// product 1 bought, tutorial 1 done, amplifier level 1) and a silent audio engine that records what
// plays, and the game's composition for a test that puts the main scene under the real root. Tests
// change the store before start() and then step frames on the manual clock.
class MainSceneSandbox {
public:
    explicit MainSceneSandbox(engine::Size frame = {320, 480})
        : sandbox({"Images/game", "Images/idles", "Images/fans", "Images/common", "Images/upper_tab",
                   "Images/bottom_tab", "Images/util", "app_fonts"},
                  frame) {
        auto audio = std::make_unique<engine::SilentAudioEngine>();
        // Taken before the move: the engine slot owns the object from the next line on, and this
        // pointer is only good until the destructor clears that slot.
        player = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
        RootScene::setHooks(GameComposition::createRootHooks());
        // The tests count on the last three columns: product 1 adds 30 to the divergence, costs
        // 120 and has no slot, while product 31 has slot 3.
        sandbox.writeMaster("product_master.csv",
                            {"1,ペンライト,0,光の波,0,0,30,120,0", "2,うちわ,0,揺れる,0,300,20,150,0",
                             "20,時計,0,針,0,500,5,40,0", "31,歌,0,響く,0,0,60,800,3"});
        sandbox.writeMaster("material_master.csv", {"1,ときめき,0,1", "2,わくわく,0,1", "3,どきどき,0,2"});
        // Columns two to five are look, route, next route and divergence band. Route 0 with
        // divergence 30 falls in 0-30 and leads to route 1; 31 would fall in 31-60 and lead to
        // route 2.
        sandbox.writeMaster("stage_master.csv",
                            {"1,1,0,1,0-30,a,0", "2,1,0,2,31-60,b,0", "3,1,0,3,61-100,c,0",
                             "4,1,2,3,0-60,d,0", "5,5,6,3,0-60,e,0", "6,6,60,202,0-600,f,0"});
        sandbox.writeMaster("route_master.csv", {"0,2025,a,b,0,0", "2,2034,c,d,0,0", "6,2040,e,f,0,0",
                                                 "60,2100,g,h,0,0", "202,2100,i,j,0,1"});
        storeInt(SavedKeyTable::getText(SavedKey::GAME_INIT), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 1);
        storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), 1), 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::TUTORIAL), 1), 1);
        // The field is up to date unless a test says otherwise.
        storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), now());
    }

    ~MainSceneSandbox() {
        // This body runs before the sandbox member is destroyed, so the hooks and the audio engine
        // are gone by the time the director is taken down.
        RootScene::setHooks({});
        engine::AudioEngine::setInstance(nullptr);
    }

    MainSceneSandbox(const MainSceneSandbox&) = delete;
    MainSceneSandbox& operator=(const MainSceneSandbox&) = delete;

    // Reads the store as it stands now, so saved values must be written first. It may be called
    // again once the old scene has been removed; parent and scene then point to the new pair.
    GameMainScene* start() {
        parent = RecordingParentScene::create();
        sandbox.show(parent);
        scene = new GameMainScene();
        scene->setUp(parent);
        // Gives up the reference held since new; the parent, which takes the scene on the next
        // line, keeps it alive.
        scene->autorelease();
        parent->addChild(scene);
        // The parent already stands on the visible origin; the root places its child at its own origin.
        scene->setPosition(engine::Vec2(0, 0));
        return scene;
    }

    static void storeInt(const std::string& key, int value) { GameViewSandbox::storeInt(key, value); }
    static int readInt(const std::string& key) { return VelmUtil::getIntValueUserDefault(key); }
    // The pointer and the kind must match: a Variant goes with KIND_INTEGER and KIND_TEXT, a
    // vector of strings with KIND_TEXT_LIST.
    static void storeText(const std::string& key, const std::string& text) {
        Variant stored(text);
        VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_TEXT);
    }
    // Times are saved as text, so the seconds are formatted first.
    static void storeTime(const std::string& key, uint32_t seconds) {
        storeText(key, VelmUtil::createTimeString(seconds));
    }
    static void storeMaterials(const std::vector<std::string>& entries) {
        VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::ACTIVE_MATERIAL_LIST), &entries,
                                        VelmUtil::KIND_TEXT_LIST);
    }
    static std::vector<std::string> readMaterials() {
        std::vector<std::string> entries;
        VelmUtil::getValueFromUserDefault(SavedKeyTable::getText(SavedKey::ACTIVE_MATERIAL_LIST),
                                          VelmUtil::KIND_TEXT_LIST, &entries);
        return entries;
    }

    // Reads the harness's manual clock, so the time moves only as tests step it; fractions of a
    // second are cut off.
    uint32_t now() { return uint32_t(sandbox.harness.getClock().getWallSeconds()); }

    // Gives null when the named object is not a Node. The list getters below use the result
    // unchecked, so they need a started scene.
    engine::Node* getLayer(const char* name) const {
        return dynamic_cast<engine::Node*>(scene->getObject(name));
    }

    std::vector<HuntMaterialView*> getMaterials() const {
        std::vector<HuntMaterialView*> materials;
        for (engine::Node* child : getLayer("materialObjLayer")->getChildren())
            if (auto* material = dynamic_cast<HuntMaterialView*>(child))
                materials.push_back(material);
        return materials;
    }

    // Gives the first material in child order whose slot matches, or null when that slot is empty.
    HuntMaterialView* getMaterialAt(int slot) const {
        for (HuntMaterialView* material : getMaterials())
            if (material->getSlot() == slot)
                return material;
        return nullptr;
    }

    // The banners over the stage, oldest first.
    std::vector<ProductEffectView*> getBanners() const {
        std::vector<ProductEffectView*> banners;
        for (engine::Node* child : getLayer("effectObjLayer")->getChildren())
            if (auto* banner = dynamic_cast<ProductEffectView*>(child))
                banners.push_back(banner);
        return banners;
    }

    FanView* getFans() const { return dynamic_cast<FanView*>(scene->getObject("fanView")); }

    // Gives an empty text when the tab or its label is missing, so a caller sees a wrong text and
    // not a crash.
    std::string getBoostLabel() const {
        auto* tab = dynamic_cast<engine::Node*>(scene->getObject("bottomTab"));
        auto* label =
            tab ? dynamic_cast<engine::Label*>(tab->getChildByTag(BottomTabView::boostLabelTag)) : nullptr;
        return label ? label->getString() : "";
    }

    // The world point at the centre of a material's place.
    engine::Vec2 getWorldPoint(HuntMaterialView* material) const {
        // The base position is in design units and the layer works in scaled ones: at scale 2, a
        // base of (100, 50) becomes (200, 100) before the change to world space.
        float s = VelmGlobalData::sharedManager()->getScreenScale();
        const engine::Vec2& p = material->getBasePos();
        return getLayer("materialObjLayer")->convertToWorldSpace(engine::Vec2(p.x * s, p.y * s));
    }

    // How often each sound has played so far.
    size_t countPlayed(const std::string& path) const {
        size_t count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& effect : player->getPlayedEffects())
            count += effect.path == path;
        return count;
    }

    bool hasLogLineContaining(const std::string& text) const { return sandbox.hasLogLineContaining(text); }

    GameViewSandbox sandbox;
    // None of these three pointers owns its object: the audio engine slot and the node tree do.
    engine::SilentAudioEngine* player = nullptr;
    RecordingParentScene* parent = nullptr;
    GameMainScene* scene = nullptr;
};
