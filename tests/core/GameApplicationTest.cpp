/*
 * Runs GameApplication through launch, background and foreground, and checks what it leaves in the
 * settings store, the director and the advertisement module. Launch tests read the store in two
 * ways: through the game's own store object, and through a second SQLite connection whose trigger
 * logs inserted keys in order. The fixture installs the game's composed hooks and a recording
 * advertisement module before a test makes its application. The plain tests build their own
 * sandbox and pass either no hooks or small recording ones, so the order of the launch steps can
 * be checked without the real scenes.
 */
#include "core/GameApplication.h"

#include "CoreSandbox.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"
#include "framework/RootScene.h"
#include "host/DesktopAdModule.h"
#include "host/GameComposition.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The first-run keys in the order the launch must write them.
const std::vector<std::string> firstRunKeys = {
    "SAVED_KEY_GAME_INIT",
    "SAVED_KEY_ARCHIVE1",
    "SAVED_KEY_REVIEW_ALERT_COUNT",
    "SAVED_KEY_CURRENT_MONEY",
    "SAVED_KEY_CURRENT_EXP",
    "SAVED_KEY_CURRENT_DIVERGENCE",
    "SAVED_KEY_CURRENT_ROUTE_ID",
    "SAVED_KEY_FOUND_ROUTE_LIST0",
    "SAVED_KEY_PLAY_EVENT_INFO",
    "SAVED_KEY_FOUND_PRODUCT_LIST1",
    "SAVED_KEY_PURCHAED_PRODUCT_LIST1",
};

// The values are text because readAll reads its columns as text, so a stored 0 compares as "0".
// Tests compare this map with the whole table, so an extra or missing key fails just as a wrong
// value does. The order of the writes is checked separately, against firstRunKeys.
const std::map<std::string, std::string> firstRunValues = {
    {"SAVED_KEY_GAME_INIT", "1"},
    {"SAVED_KEY_ARCHIVE1", "1"},
    {"SAVED_KEY_REVIEW_ALERT_COUNT", "0"},
    {"SAVED_KEY_CURRENT_MONEY", "0"},
    {"SAVED_KEY_CURRENT_EXP", "0"},
    {"SAVED_KEY_CURRENT_DIVERGENCE", "0"},
    {"SAVED_KEY_CURRENT_ROUTE_ID", "0"},
    {"SAVED_KEY_FOUND_ROUTE_LIST0", "1"},
    {"SAVED_KEY_PLAY_EVENT_INFO", "eventFileName==S_e0_enter.txt@eventType==I_2@invokeScene==I_1@"},
    {"SAVED_KEY_FOUND_PRODUCT_LIST1", "1"},
    {"SAVED_KEY_PURCHAED_PRODUCT_LIST1", "1"},
};

// A second connection to the settings file, as another program would open it. A trigger logs every
// write the game makes, in order, so the test sees the real store's writes and nothing else.
class StoreWatcher {
public:
    // SQLite can create a trigger only on a table that exists, so the settings table must already
    // be in the file when a watcher is made.
    explicit StoreWatcher(const std::string& path) {
        sqlite3_open(path.c_str(), &database);
        // The counter n gives the order of the writes and keeps growing after the log is emptied.
        // The trigger fires on inserts, so a write made with a plain UPDATE would not appear in
        // the log.
        execute("CREATE TABLE write_log (n INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT);"
                "CREATE TRIGGER log_write AFTER INSERT ON settings BEGIN "
                "INSERT INTO write_log (key) VALUES (NEW.key); END;");
    }
    // SQLite refuses to close a connection that still has open statements, which is why query
    // finalizes the one it prepares. The log table and its trigger stay in the file.
    ~StoreWatcher() { sqlite3_close(database); }

    // Hands over the keys logged since the previous call and empties the log, so a call covers
    // just the writes made between the two. A key written twice appears twice.
    std::vector<std::string> takeWrites() {
        std::vector<std::string> keys;
        // The number n is selected as well because query reads two columns from its rows; only the
        // key is kept.
        for (const auto& row : query("SELECT key, n FROM write_log ORDER BY n"))
            keys.push_back(row.first);
        execute("DELETE FROM write_log");
        return keys;
    }

    // Reads the settings table alone, so the watcher's own log never shows up among the values.
    std::map<std::string, std::string> readAll() {
        std::map<std::string, std::string> values;
        for (const auto& row : query("SELECT key, value FROM settings"))
            values[row.first] = row.second;
        return values;
    }

private:
    // ASSERT_EQ needs a function that returns void, and a constructor cannot hold it, so the check
    // lives here. A failure leaves this function and marks the test as failed, but the caller
    // carries on.
    void execute(const char* sql) {
        ASSERT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }

    // Returns the first two columns of the result as text, so the SQL has to select at least two.
    std::vector<std::pair<std::string, std::string>> query(const char* sql) {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            auto text = [&](int column) {
                // SQLite owns this text and may discard it at the next step or at finalize, so it
                // is copied into a string at once. A NULL column comes back as a null pointer,
                // which std::string cannot be built from, and so becomes an empty string.
                const unsigned char* value = sqlite3_column_text(statement, column);
                return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
            };
            rows.emplace_back(text(0), text(1));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    sqlite3* database = nullptr;
};

// The application as the programs make it: on the game's composition, with the recording module.
class GameApplicationTest : public ::testing::Test {
protected:
    // The members already exist when this body runs. The final getStore call is made for its
    // effect alone: the store has to be there before a test puts a StoreWatcher on the settings
    // file.
    GameApplicationTest() {
        auto module = std::make_unique<DesktopAdModule>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards. It lets
        // a test look at the module after ownership has been handed on.
        adModule = module.get();
        AdModule::setInstance(std::move(module));
        RootScene::setHooks(GameComposition::createRootHooks());
        sandbox.getStore();
    }
    // The root hooks and the module instance are shared static state that would reach into the
    // next test. This body runs before the members are destroyed, so both are reset while the
    // harness and sandbox still exist.
    ~GameApplicationTest() override {
        RootScene::setHooks({});
        AdModule::setInstance(nullptr);
    }

    // Members are destroyed in reverse order, so the sandbox outlives the harness.
    CoreSandbox sandbox;
    testing_support::Harness harness{{1080, 1920}};
    DesktopAdModule* adModule = nullptr;
    // Created together with the members, which is before the constructor body installs the module
    // and the root hooks.
    const GameApplication::Hooks composed = GameComposition::createApplicationHooks();
};

// The widths sit on both sides of two limits: 769 gives the largest factor, 768 and 321 the middle
// one, and 320 the factor 1. The tall frames of 700 x 2000 and 240 x 2000 get the factor of their
// width, which shows that height has no say.
TEST(GameApplicationViewTest, ContentScaleFollowsTheFrameWidthOnly) {
    const struct {
        engine::Size frame;
        float factor;
    } cases[] = {
        {{1080, 1920}, 4.2666669f}, {{769, 1024}, 4.2666669f}, {{768, 1024}, 2.1333334f},
        {{720, 1280}, 2.1333334f},  {{700, 2000}, 2.1333334f}, {{321, 480}, 2.1333334f},
        {{320, 480}, 1.0f},         {{240, 2000}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height);
        CoreSandbox sandbox;
        // The 480 x 800 passed here differs from the 320 x 480 expected below, so the last check
        // cannot pass on the harness's own size.
        testing_support::Harness harness(c.frame, {480, 800});
        GameApplication application;
        EXPECT_TRUE(application.applicationDidFinishLaunching());
        engine::Director* director = engine::Director::getInstance();
        EXPECT_FLOAT_EQ(director->getContentScaleFactor(), c.factor);
        EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(320, 480));
    }
}

TEST(GameApplicationViewTest, LaunchWithoutAViewCreatesOneAndSetsTheFrameRate) {
    CoreSandbox sandbox;
    // Dropping the director also drops any view it held, so the launch finds none and has to
    // create one.
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    // Both settings start out different from what the launch must leave, so the checks below
    // cannot pass by default.
    director->setDisplayStats(true);
    director->setAnimationInterval(0.5);
    GameApplication application;
    EXPECT_TRUE(application.applicationDidFinishLaunching());

    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "Orvanta");
    EXPECT_EQ(director->getWinSize(), engine::Size(320, 480));
    EXPECT_FALSE(director->isDisplayStats());
    // The launch's interval is a float quotient widened to double. 1.0 / 60 worked out in double
    // differs in the last digits, and this exact comparison would fail.
    EXPECT_EQ(director->getAnimationInterval(), double(1.0f / 60));
    // No harness cleans up in this test, so it removes the director and empties the autorelease
    // pool itself.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
}

TEST_F(GameApplicationTest, AsksForTheSurfaceAttributesAndSwitchesAdTestModeOff) {
    // Zeroed first, so the numbers read back can only come from initGLContextAttrs.
    engine::GLView::setGLContextAttrs({0, 0, 0, 0, 0, 0});
    GameApplication application(composed);
    application.initGLContextAttrs();
    engine::GLContextAttrs attributes = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{attributes.redBits, attributes.greenBits, attributes.blueBits,
                                attributes.alphaBits, attributes.depthBits, attributes.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));

    // Establishes that test mode is on before the launch, so that the later false is a change the
    // launch made.
    ASSERT_TRUE(adModule->isTestMode());
    application.applicationDidFinishLaunching();
    EXPECT_FALSE(adModule->isTestMode());
}

// The key is the family's text followed by the loop's name, the form that isSeenOrHeard recognizes
// by its prefix.
const std::string heardPrologue = SavedKeyTable::getText(SavedKey::HEARD_MUSIC) + std::string("prologue");

// The pictures and loops the album and the music room remember as the first scene plays: no defaults.
bool isSeenOrHeard(const std::string& key) {
    for (SavedKey family : {SavedKey::SEEN_PICTURE, SavedKey::HEARD_MUSIC})
        if (key.starts_with(SavedKeyTable::getText(family)))
            return true;
    return false;
}

TEST_F(GameApplicationTest, FirstLaunchWritesTheElevenDefaultsInOrderAndTheNextWritesNone) {
    // The watcher has to be in place before the first launch, or the default writes would go
    // unlogged.
    StoreWatcher watcher(sandbox.getSettingsPath());
    {
        GameApplication application(composed);
        application.applicationDidFinishLaunching();
    }
    // After the defaults, the root scene's first set-up of the global state stamps the material clock.
    // The prologue's scene then plays its loop, which the music room remembers as heard.
    std::vector<std::string> expectedWrites = firstRunKeys;
    expectedWrites.push_back("SAVED_KEY_LAST_MATERIAL_APPEAR_DATE");
    expectedWrites.push_back(heardPrologue);
    EXPECT_EQ(watcher.takeWrites(), expectedWrites);
    std::map<std::string, std::string> values = watcher.readAll();
    // The stamp and the heard loop are not defaults, so they are taken out before the whole table
    // is compared.
    values.erase("SAVED_KEY_LAST_MATERIAL_APPEAR_DATE");
    values.erase(heardPrologue);
    EXPECT_EQ(values, firstRunValues);

    // 300 differs from the default of 0, so a second launch that rewrote the defaults would be
    // caught by the final check.
    sandbox.getStore()->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 300);
    // Throws away the log entry of the test's own write, so what is logged next comes from the
    // second launch.
    watcher.takeWrites();
    sandbox.restart();
    GameApplication application(composed);
    application.applicationDidFinishLaunching();
    EXPECT_TRUE(watcher.takeWrites().empty());
    EXPECT_EQ(sandbox.getStore()->getIntegerForKey("SAVED_KEY_CURRENT_MONEY"), 300);
}

TEST_F(GameApplicationTest, AZeroOrNegativeInitFlagRewritesEveryDefault) {
    // The flags 0 and -5 cause a rewrite, while 1 and 7 do not: a positive flag counts as set, not
    // just the exact value 1.
    const struct {
        std::optional<int> initFlag;
        bool rewrites;
    } cases[] = {{0, true}, {-5, true}, {1, false}, {7, false}};
    StoreWatcher watcher(sandbox.getSettingsPath());
    // A stamped material clock keeps the global state's set-up from writing it.
    sandbox.getStore()->setStringForKey("SAVED_KEY_LAST_MATERIAL_APPEAR_DATE", "1767225600");
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.initFlag);
        engine::UserDefault* store = sandbox.getStore();
        store->setIntegerForKey("SAVED_KEY_GAME_INIT", *c.initFlag);
        // None of these values is a default. After a rewrite they must all be gone, and without
        // one the route 12 and the money 99 must survive.
        store->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 99);
        store->setIntegerForKey("SAVED_KEY_CURRENT_EXP", 3);
        store->setIntegerForKey("SAVED_KEY_CURRENT_DIVERGENCE", 40);
        store->setIntegerForKey("SAVED_KEY_CURRENT_ROUTE_ID", 12);
        store->setStringForKey("SAVED_KEY_PLAY_EVENT_INFO", "eventFileName==S_e12_enter.txt@");
        // Clears the six writes the test has just made, leaving the log to the launch.
        watcher.takeWrites();

        GameApplication application(composed);
        application.applicationDidFinishLaunching();
        std::map<std::string, std::string> values = watcher.readAll();
        values.erase("SAVED_KEY_LAST_MATERIAL_APPEAR_DATE");
        // The cases share one store, so pictures and loops remembered in an earlier case are still
        // in it and have to be filtered out before the comparison.
        std::erase_if(values, [](const auto& value) { return isSeenOrHeard(value.first); });
        std::vector<std::string> writes = watcher.takeWrites();
        std::erase_if(writes, isSeenOrHeard);
        if (c.rewrites) {
            EXPECT_EQ(writes, firstRunKeys);
            EXPECT_EQ(values, firstRunValues);
        } else {
            EXPECT_TRUE(writes.empty());
            EXPECT_EQ(values["SAVED_KEY_CURRENT_ROUTE_ID"], "12");
            EXPECT_EQ(values["SAVED_KEY_CURRENT_MONEY"], "99");
        }
    }
}

TEST_F(GameApplicationTest, BackgroundStopsTheFrameLoopAndForegroundRestartsIt) {
    GameApplication application(composed);
    application.applicationDidFinishLaunching();
    engine::Director* director = engine::Director::getInstance();
    // The count is taken after the launch. Three steps in the background leave it unchanged, and
    // three in the foreground add exactly three, so the missed frames are not made up.
    uint64_t frames = director->getTotalFrames();

    application.applicationDidEnterBackground();
    harness.step(3);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(director->getTotalFrames(), frames);

    application.applicationWillEnterForeground();
    harness.step(3);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(director->getTotalFrames(), frames + 3);
}

// Each hook once, in its place: the advertisements before the first-run defaults, the first scene after
// them and run at once, the life-cycle hooks after the frame loop has stopped or restarted.
TEST(GameApplicationHooksTest, TheLaunchAndTheLifeCycleCallEachHookOnceInItsPlace) {
    CoreSandbox sandbox;
    testing_support::Harness harness;
    engine::Director* director = engine::Director::getInstance();
    // Reads the flag at the moment a hook calls it, which turns the order of the launch steps into
    // something the hooks can record.
    auto defaultsWritten = [] {
        return VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::GAME_INIT)) == 1;
    };
    // The hooks capture these locals by reference, so they are declared before the application and
    // outlive it.
    std::vector<std::string> calls;
    engine::Scene* first = nullptr;
    GameApplication::Hooks hooks;
    // The recorded word depends on the state at the time of the call, so a hook that runs too
    // early or too late leaves a different word and fails the final comparison.
    hooks.startAdvertisements = [&] { calls.push_back(defaultsWritten() ? "ads after defaults" : "ads"); };
    hooks.createFirstScene = [&] {
        calls.push_back(defaultsWritten() ? "scene" : "scene before defaults");
        first = engine::Scene::create();
        return first;
    };
    hooks.onEnterBackground = [&] {
        calls.push_back(director->isAnimating() ? "background while running" : "background");
    };
    hooks.onEnterForeground = [&] {
        calls.push_back(director->isAnimating() ? "foreground" : "foreground while stopped");
    };
    GameApplication application(hooks);

    ASSERT_TRUE(application.applicationDidFinishLaunching());
    // No frame is stepped in between, so the scene must already be running when the launch
    // returns.
    EXPECT_EQ(director->getRunningScene(), first);
    application.applicationDidEnterBackground();
    application.applicationWillEnterForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"ads", "scene", "background", "foreground"}));
}

TEST(GameApplicationHooksTest, WithoutHooksTheLaunchRunsAnEmptySceneAndStillWritesTheDefaults) {
    CoreSandbox sandbox;
    testing_support::Harness harness;
    engine::Director* director = engine::Director::getInstance();
    // Holding a reference keeps the old scene alive. If it were freed, the new scene could be
    // given the same address, and the comparison of pointers below would fail.
    engine::RefPtr<engine::Scene> before(director->getRunningScene());
    GameApplication application;

    ASSERT_TRUE(application.applicationDidFinishLaunching());
    ASSERT_NE(director->getRunningScene(), before.get());
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::GAME_INIT)), 1);
    application.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    application.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

} // namespace
