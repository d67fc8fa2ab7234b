// The game run for a few seconds at every point the story can reach, from a store seeded to that point:
// each route's entry and start, each ending, and the last stage before and after the dawn. The cases come
// from the packaged masters, so they follow the content; a missing picture, an unreadable script or a
// refused value shows as a log line, and the run must say nothing beyond the platform's start-up lines.
#include "core/CoreSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Scene.h"
#include "framework/RootScene.h"
#include "host/GameComposition.h"
#include "story/TextEventView.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int lastStageRoute = 60;
constexpr int dawnRoute = 202;
constexpr int lastStageTutorial = 20;
// Long enough for the first pages to open and their tags to act; a tap every half second reads on.
constexpr int runFrames = 60 * 8;
constexpr int framesPerTap = 30;
// Tags of the platform's own start-up lines: without a desktop host, the host and advertisement modules
// say so, and the font face names its file. They tell nothing about the content.
const std::set<std::string> platformTags = {"AdModule", "NativeCallBacker", "InAppPurchase", "FontFace"};

enum class Moment { entry, start };

struct StoryPoint {
    std::string name;
    int route;
    Moment moment;
    bool afterDawn;
    int expectedScene;
};

// gtest names a failing case by its script, not by the bytes of the struct.
void PrintTo(const StoryPoint& point, std::ostream* out) {
    *out << point.name;
}

void storeInt(const std::string& key, int value) {
    Variant stored(value);
    VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
}

// Every point from the masters: routes below 100 that are not endings get an entry and a start, endings
// an entry; the last stage once more after the dawn, when it is an ordinary stage with its start event.
std::vector<StoryPoint> listStoryPoints() {
    std::vector<StoryPoint> points;
    CoreSandbox sandbox;
    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    for (const MasterRow& row : VelmUtil::loadSomeCSV("csv/route_master.csv")) {
        int route = VelmUtil::getColumnInt(row, 0);
        std::string id = std::to_string(route);
        bool ending = route > 99 || VelmUtil::getColumnInt(row, 5) != 0;
        points.push_back({"e" + id + "_enter", route, Moment::entry, false, RootScene::eventSceneId});
        if (ending)
            continue;
        bool lastStage = route == lastStageRoute;
        points.push_back({lastStage ? "e60_beta" : "e" + id + "_start", route, Moment::start, false,
                          RootScene::mainGameSceneId});
        if (lastStage)
            points.push_back({"e60_start", route, Moment::start, true, RootScene::mainGameSceneId});
    }
    return points;
}

// A player who has come this far: the first amplifier level, some fuel, every product of the masters
// found and bought (the last stage needs its six and the watch), the basic tutorials seen and the route
// reached. The entry is queued for the event scene; the start for the main scene.
void seedStore(const StoryPoint& point) {
    storeInt(SavedKeyTable::getText(SavedKey::GAME_INIT), 1);
    storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 1);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), point.route);
    storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 6000);
    for (const MasterRow& row : VelmUtil::loadSomeCSV("csv/product_master.csv")) {
        int product = VelmUtil::getColumnInt(row, 0);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_PRODUCT_LIST), product),
                 1);
        storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), product),
                 1);
    }
    for (int tutorial : {1, 2, 3, 4, 5, 6, 7, 21})
        VelmGlobalData::setTutorialState(tutorial);
    VelmGlobalData::setRoute(point.route);
    if (point.afterDawn) {
        VelmGlobalData::setRoute(dawnRoute);
        VelmGlobalData::setTutorialState(lastStageTutorial);
    }
    bool ending =
        point.route > 99 || VelmUtil::getColumnInt(VelmGlobalData::getRouteInfoFromId(point.route), 5) != 0;
    if (point.moment == Moment::entry)
        VelmGlobalData::saveEventInfoForCrossScene(1, ending ? 3 : 2,
                                                   VelmGlobalData::createEventFileName(point.route, 2));
    else
        VelmGlobalData::saveEventInfoForCrossScene(0, 1, VelmGlobalData::createEventFileName(point.route, 1));
}

class RouteEventsRunTest : public ::testing::TestWithParam<StoryPoint> {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        engine::TextureCache::getInstance()->removeAllTextures();
        RootScene::setHooks(GameComposition::createRootHooks());
    }
    void TearDown() override {
        RootScene::setHooks({});
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFontConfiguration::removeCachedConfigurations();
    }

    // Declared first: the store and the game's singletons outlive the director.
    CoreSandbox core;
    testing_support::TestApplication application;
};

TEST_P(RouteEventsRunTest, PlaysWithNothingWrongInTheLog) {
    const StoryPoint& point = GetParam();
    seedStore(point);
    testing_support::Harness harness;
    testing_support::LogCapture log;
    RootScene* root = RootScene::create();
    ASSERT_NE(root, nullptr);
    harness.getScene()->addChild(root);
    EXPECT_EQ(root->getCurrentSceneId(), point.expectedScene);
    harness.step(1);
    // The point's own script is the one playing, not a tutorial or another route's event.
    std::vector<engine::Node*> views = testing_support::Harness::findAll(root, [&](engine::Node* node) {
        auto* view = dynamic_cast<TextEventView*>(node);
        return view && view->getEventFileName() == point.name + ".txt";
    });
    EXPECT_EQ(views.size(), 1u) << point.name;
    for (int frame = 1; frame <= runFrames; ++frame) {
        harness.step(1);
        if (frame % framesPerTap == 0)
            harness.tap(engine::Vec2(160, 300));
    }
    std::vector<std::string> wrong;
    for (size_t line = 0; line < log.getLines().size(); ++line)
        if (!platformTags.count(log.getTags()[line]))
            wrong.push_back(log.getLines()[line]);
    EXPECT_EQ(wrong, std::vector<std::string>()) << point.name;
}

INSTANTIATE_TEST_SUITE_P(EveryRouteAndEnding, RouteEventsRunTest, ::testing::ValuesIn(listStoryPoints()),
                         [](const ::testing::TestParamInfo<StoryPoint>& info) { return info.param.name; });

} // namespace
