/*
 * Drives the whole main scene in a sandbox to check how fuel materials appear on the stage, are
 * picked and turn into fuel. The scene tests write saved values before start(), so that the scene
 * finds them when it comes up, and then step frames by hand. The same state can be read in three
 * places: the material views on the scene, the field's taken places and the stored list of
 * "id_position" entries. During a pick these change on different frames. The material clock, the
 * time from which new spawns are counted, likewise has a live value and a stored one that may
 * differ.
 */
#include "MainSceneSandbox.h"
#include "core/SoundFiles.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/Label.h"
#include "framework/AutoFadeLabelView.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>

// The field of materials on the main scene: spawning on the material clock, restoring the stored list,
// picking by touch and paying the fuel.

namespace {

// 2^31, the first second that a signed 32-bit time cannot hold, though an unsigned one can. The
// spawn case built on it puts both the clock and the stored time above this limit, so signed
// arithmetic on either would be noticed.
constexpr uint32_t year2038 = 2147483648u;

// The second argument is the height of the stage line. For 485 the upper row lies 220 below it
// (265) and the lower row 265 below it (220). The outer places of the lower row stand 5 units
// further out, at 50 and 268 instead of 55 and 263.
TEST(MaterialFieldTest, ThePlacesStandInTwoRowsUnderTheStageLine) {
    const struct {
        int slot;
        engine::Vec2 expected;
    } places[] = {{0, {55, 265}}, {1, {159, 265}}, {2, {263, 265}},
                  {3, {50, 220}}, {4, {159, 220}}, {5, {268, 220}}};
    for (const auto& place : places)
        EXPECT_EQ(MaterialField::getMaterialPos(place.slot, 485), place.expected) << "place " << place.slot;
}

// The counts fit one material for each full 21 seconds since the stored clock, capped at the six
// places: 65 s holds three intervals with 2 s over, 48 s holds two with 6 s over, and 20 s holds
// none. A stored clock of 0 lies so far back that the cap decides.
TEST(MaterialFieldTest, TheFirstFrameSpawnsByTheTimeSinceTheLastMaterial) {
    const struct {
        const char* name;
        int64_t wallSeconds; // the clock at start
        int64_t storedClock; // the material clock, as stored
        size_t expectedSpawns;
    } cases[] = {
        {"clock 0: every place fills", 1767225600, 0, 6},
        {"65 s back: three", 1767225600, 1767225600 - 65, 3},
        {"20 s back: none yet", 1767225600, 1767225600 - 20, 0},
        {"21 s back: one", 1767225600, 1767225600 - 21, 1},
        {"after 2038, 48 s back: two", int64_t(year2038) + 100, int64_t(year2038) + 52, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        // The wall clock has to be set before start(), because the age of the stored time is
        // measured against it on the first frame.
        sandbox.sandbox.harness.getClock().setWallSeconds(c.wallSeconds);
        sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE),
                          uint32_t(c.storedClock));
        GameMainScene* scene = sandbox.start();
        sandbox.sandbox.harness.step();

        std::vector<HuntMaterialView*> materials = sandbox.getMaterials();
        std::vector<std::string> stored = sandbox.readMaterials();
        ASSERT_EQ(materials.size(), c.expectedSpawns);
        ASSERT_EQ(stored.size(), c.expectedSpawns);
        // One entry "id_position" per material, each place once, every flag set.
        std::set<int> places;
        for (const std::string& entry : stored) {
            std::vector<std::string> parts = VelmUtil::splitString(entry, "_");
            ASSERT_EQ(parts.size(), 2u) << entry;
            int slot = VelmUtil::getIntFromText(parts[1]);
            // Each stored entry is matched with the view on the same place, so list, view and
            // taken flag must agree on both the id and the position.
            HuntMaterialView* material = sandbox.getMaterialAt(slot);
            ASSERT_NE(material, nullptr) << entry;
            EXPECT_EQ(parts[0], std::to_string(material->getMaterialId()));
            EXPECT_TRUE(scene->getMaterialField().isSlotTaken(slot));
            places.insert(slot);
            // Only level-1 materials at amplifier level 1.
            EXPECT_TRUE(material->getMaterialId() == 1 || material->getMaterialId() == 2);
        }
        // A set drops duplicates, so an equal size shows that no two materials share a place.
        EXPECT_EQ(places.size(), c.expectedSpawns);
        // After a spawn the clock jumps to the current second and the remainder is dropped: 65 s
        // back gives three materials, and the 2 s left over do not count towards the next one.
        // When nothing spawns the clock must stay put; at 20 s back, moving it would throw away
        // the 20 s already waited.
        uint32_t expectedClock = c.expectedSpawns ? uint32_t(c.wallSeconds) : uint32_t(c.storedClock);
        EXPECT_EQ(scene->getMaterialField().getLastMaterialAppearDate(), expectedClock);
        EXPECT_EQ(
            VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE)),
            expectedClock);
    }
}

TEST(MaterialFieldTest, WithoutAMaterialOfTheLevelNothingSpawnsAndTheClockMovesOn) {
    MainSceneSandbox sandbox;
    // Index 1 of this saved array is the amplifier level that decides which materials may spawn.
    // Level 7 has none here, while the clock of 0 makes every place due.
    sandbox.storeInt(VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::ARCHIVE), 1), 7);
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), 0);
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();

    EXPECT_TRUE(sandbox.getMaterials().empty());
    EXPECT_TRUE(sandbox.readMaterials().empty());
    for (int slot = 0; slot < MaterialField::slotCount; ++slot)
        EXPECT_FALSE(scene->getMaterialField().isSlotTaken(slot));
    // The clock still advances to now, so the same overdue spawns are not tried again on each
    // later frame.
    EXPECT_EQ(scene->getMaterialField().getLastMaterialAppearDate(), sandbox.now());
    EXPECT_TRUE(sandbox.hasLogLineContaining("no material of level 7"));
}

TEST(MaterialFieldTest, OnlyWellFormedEntriesOnFreePlacesAreRestored) {
    MainSceneSandbox sandbox;
    // Two of the ten entries are good. The others fail for one reason each: id 0, an id that is no
    // number, a place beyond 5, a place already held by "1_1", a third part, a negative id, an
    // empty id and a missing place. "-2_5" comes before "2_5" on purpose: a rejected entry must
    // not take its place, or the good one behind it would be refused.
    sandbox.storeMaterials({"1_1", "0_2", "x_3", "2_9", "2_1", "2_4_1", "-2_5", "_0", "2", "2_5"});
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();

    std::vector<std::pair<int, int>> restored;
    for (HuntMaterialView* material : sandbox.getMaterials())
        restored.emplace_back(material->getMaterialId(), material->getSlot());
    EXPECT_EQ(restored, (std::vector<std::pair<int, int>>{{1, 1}, {2, 5}}));
    for (int slot = 0; slot < MaterialField::slotCount; ++slot)
        EXPECT_EQ(scene->getMaterialField().isSlotTaken(slot), slot == 1 || slot == 5) << "place " << slot;
    for (const char* skipped : {"'0_2'", "'x_3'", "'2_9'", "'2_1'", "'2_4_1'", "'-2_5'", "'_0'", "'2'"})
        EXPECT_TRUE(sandbox.hasLogLineContaining(skipped)) << skipped;
    // The stored list is left as it was.
    EXPECT_EQ(sandbox.readMaterials().size(), 10u);
}

// A pick runs in two steps. At reportFrame the fuel is paid, the entry leaves the stored list and
// the place becomes free; at removeFrame the view itself goes. In between, the place already
// counts as free although the material is still to be seen there.
TEST(MaterialFieldTest, ATappedMaterialPaysOnTheTenthFrameAndLeavesOnTheTwentieth) {
    MainSceneSandbox sandbox;
    sandbox.storeMaterials({"1_0", "2_2"});
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();
    HuntMaterialView* material = sandbox.getMaterialAt(0);
    ASSERT_NE(material, nullptr);
    int fuelBefore = VelmGlobalData::getMoney();

    sandbox.sandbox.harness.tap(sandbox.getWorldPoint(material));
    EXPECT_TRUE(material->isPicked());
    EXPECT_FALSE(sandbox.getMaterialAt(2)->isPicked());
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::ADD_FUEL), 1u);
    for (int frame = 1; frame <= HuntMaterialView::removeFrame; ++frame) {
        SCOPED_TRACE(frame);
        sandbox.sandbox.harness.step();
        // On frame 9 the fuel and the list are unchanged; on frame 10 the 20 fuel, the shorter
        // list and the free place must all show together. A payment without the list change would
        // let the same material pay again after a restart.
        bool paid = frame >= HuntMaterialView::reportFrame;
        EXPECT_EQ(VelmGlobalData::getMoney(), fuelBefore + (paid ? 20 : 0));
        EXPECT_EQ(sandbox.readMaterials(),
                  paid ? std::vector<std::string>{"2_2"} : (std::vector<std::string>{"1_0", "2_2"}));
        EXPECT_EQ(scene->getMaterialField().isSlotTaken(0), !paid);
        EXPECT_EQ(sandbox.getMaterialAt(0) != nullptr, frame < HuntMaterialView::removeFrame);
    }
    EXPECT_TRUE(sandbox.parent->heard("onTutorialEvent", 2));
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::ADD_FUEL), 1u);
    // The fuel paid rises in green over the place the material left.
    std::vector<engine::Label*> rising;
    // A view without a label is passed over, so the count of one covers only the texts that are
    // rising.
    for (engine::Node* child : scene->getChildren())
        if (auto* view = dynamic_cast<AutoFadeLabelView*>(child); view && view->getLabel())
            rising.push_back(view->getLabel());
    ASSERT_EQ(rising.size(), 1u);
    EXPECT_EQ(rising[0]->getString(), "+20");
    EXPECT_EQ(rising[0]->getColor(), (engine::Color3B{80, 160, 130}));
}

// A full disk for as long as it lives, without root: no write of this process may reach past the store's
// journal as it is now (RLIMIT_FSIZE), and such a write fails instead of raising SIGXFSZ.
class FullJournal {
public:
    // The journal's size is read once, here, so the object has to be created after the scene has
    // started and written its first values. The signal is ignored before the limit is set; in the
    // reverse order a write in between could end the process.
    FullJournal() {
        std::error_code missing;
        std::uintmax_t size =
            std::filesystem::file_size(engine::UserDefault::getInstance()->getFilePath() + "-wal", missing);
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // file_size returns the largest possible value on failure, which would be no limit at all,
        // so a missing journal is given 0 instead. Only the soft limit is lowered. The hard limit
        // keeps its old value, because a process without root could not raise it again.
        rlimit limit{missing ? 0 : rlim_t(size), previousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is lifted before the old handler comes back, so there is no moment in which a
    // write could hit the limit with the default action in force.
    ~FullJournal() {
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still needs them.
    FullJournal(const FullJournal&) = delete;
    FullJournal& operator=(const FullJournal&) = delete;

private:
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};

// A pick whose fuel the store cannot save pays nothing: the material comes back to its place whole and
// stays in the stored field, and once the store takes writes again the same material pays.
TEST(MaterialFieldTest, AMaterialWhoseFuelCannotBeSavedStaysOnTheField) {
    MainSceneSandbox sandbox;
    sandbox.storeMaterials({"1_0", "2_2"});
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();
    HuntMaterialView* material = sandbox.getMaterialAt(0);
    ASSERT_NE(material, nullptr);
    const int fuelBefore = VelmGlobalData::getMoney();
    // Captures the material by reference and taps the same view on both calls, so the first pick
    // must leave that view alive. It waits the full removeFrame frames, past the point of payment
    // and the point where a paid material disappears.
    auto pickAndWait = [&] {
        sandbox.sandbox.harness.tap(sandbox.getWorldPoint(material));
        for (int frame = 1; frame <= HuntMaterialView::removeFrame; ++frame)
            sandbox.sandbox.harness.step();
    };
    {
        FullJournal full;
        pickAndWait();
        // Shows that the store really refused a write; otherwise unchanged fuel could just mean
        // that the tap had missed.
        EXPECT_GT(engine::UserDefault::getInstance()->getFailedWriteCount(), 0);
    }
    EXPECT_EQ(VelmGlobalData::getMoney(), fuelBefore);
    EXPECT_EQ(sandbox.readMaterials(), (std::vector<std::string>{"1_0", "2_2"}));
    // Compares the pointer and not just the place, since a newly created material would leave the
    // second pick tapping a dead view. Picked state and opacity must be reset too, or it could not
    // be picked again or would stay faded.
    ASSERT_EQ(sandbox.getMaterialAt(0), material);
    EXPECT_FALSE(material->isPicked());
    EXPECT_EQ(material->getOpacity(), 255);
    EXPECT_TRUE(scene->getMaterialField().isSlotTaken(0));

    pickAndWait();
    EXPECT_EQ(VelmGlobalData::getMoney(), fuelBefore + 20);
    EXPECT_EQ(sandbox.readMaterials(), std::vector<std::string>{"2_2"});
    EXPECT_EQ(sandbox.getMaterialAt(0), nullptr);
}

TEST(MaterialFieldTest, ATouchNearTwoMaterialsPicksBothWithOneSound) {
    MainSceneSandbox sandbox;
    sandbox.storeMaterials({"1_0", "2_3", "1_1"});
    sandbox.start();
    sandbox.sandbox.harness.step();
    engine::Vec2 a = sandbox.getWorldPoint(sandbox.getMaterialAt(0));
    engine::Vec2 b = sandbox.getWorldPoint(sandbox.getMaterialAt(3));

    // Places 0 and 3 lie above one another, 5 units apart across and 45 in height, so the midpoint
    // is about 23 units from each. Place 1, some 104 units to the right, must stay out of reach. A
    // touch without a release is enough to pick.
    sandbox.sandbox.harness.touchDown(engine::Vec2((a.x + b.x) / 2, (a.y + b.y) / 2));
    EXPECT_TRUE(sandbox.getMaterialAt(0)->isPicked());
    EXPECT_TRUE(sandbox.getMaterialAt(3)->isPicked());
    EXPECT_FALSE(sandbox.getMaterialAt(1)->isPicked());
    EXPECT_EQ(sandbox.countPlayed(SoundFiles::ADD_FUEL), 1u);
}

// On a 9:16 frame the scene starts right of the window's edge; a touch on the first material must not
// reach its neighbour 104 units away.
TEST(MaterialFieldTest, OnANarrowFrameATouchPicksOnlyTheMaterialUnderIt) {
    MainSceneSandbox sandbox({540, 960});
    sandbox.storeMaterials({"1_0", "2_1"});
    sandbox.start();
    sandbox.sandbox.harness.step();
    // The check depends on this offset: with the scene at x = 0, a mix-up of window and scene
    // coordinates would go unnoticed.
    ASSERT_GT(sandbox.parent->getPositionX(), 0);

    sandbox.sandbox.harness.tap(sandbox.getWorldPoint(sandbox.getMaterialAt(0)));
    EXPECT_TRUE(sandbox.getMaterialAt(0)->isPicked());
    EXPECT_FALSE(sandbox.getMaterialAt(1)->isPicked());
}

TEST(MaterialFieldTest, NothingIsPickedWhileAPanelIsOpenOrTheWarpRuns) {
    const struct {
        const char* name;
        // The lambdas capture nothing, which lets them be stored as plain function pointers and
        // run on the scene of each case.
        void (*open)(GameMainScene*);
    } cases[] = {
        {"product strip", [](GameMainScene* scene) { scene->onShotButton(); }},
        {"warp", [](GameMainScene* scene) { scene->execPutProduct(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainSceneSandbox sandbox;
        // The next put is the route's sixth.
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), 5);
        sandbox.storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 500);
        sandbox.storeMaterials({"1_0"});
        GameMainScene* scene = sandbox.start();
        sandbox.sandbox.harness.step();
        c.open(scene);
        sandbox.sandbox.harness.tap(sandbox.getWorldPoint(sandbox.getMaterialAt(0)));
        EXPECT_FALSE(sandbox.getMaterialAt(0)->isPicked());
        EXPECT_EQ(sandbox.countPlayed(SoundFiles::ADD_FUEL), 0u);
    }
}

TEST(MaterialFieldTest, DuringABoostAFreedPlaceRefillsOnceASecondHasPassed) {
    MainSceneSandbox sandbox;
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::MATERIAL_BOOST_FINISH_TIMESTAMP), sandbox.now() + 4);
    // Outside a boost, 5 seconds would spawn nothing, as even 20 are too few. The six materials
    // after one frame therefore come from the boost, which has 4 seconds left and so outlasts the
    // refill tested below.
    sandbox.storeTime(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE), sandbox.now() - 5);
    GameMainScene* scene = sandbox.start();
    sandbox.sandbox.harness.step();
    ASSERT_TRUE(scene->getBoostClock().isActive());
    ASSERT_EQ(sandbox.getMaterials().size(), 6u);
    uint32_t lastSpawn = scene->getMaterialField().getLastMaterialAppearDate();

    // Calls the pick directly instead of tapping. The place is free after reportFrame frames,
    // still within the second of the last spawn, so the loop below starts on an empty place.
    ASSERT_TRUE(sandbox.getMaterialAt(4)->onPicked());
    sandbox.sandbox.harness.step(HuntMaterialView::reportFrame);
    ASSERT_FALSE(scene->getMaterialField().isSlotTaken(4));
    // Every frame until the refill: the place stays free within the last spawn's second, then fills.
    for (int frame = 0; frame < 120 && !scene->getMaterialField().isSlotTaken(4); ++frame) {
        sandbox.sandbox.harness.step();
        // The two sides must agree on each frame, which catches a refill that comes too early as
        // well as one that comes late. The limit of 120 frames ends the loop if no refill comes.
        EXPECT_EQ(scene->getMaterialField().isSlotTaken(4), sandbox.now() - lastSpawn >= 1)
            << "frame " << frame;
    }
    EXPECT_TRUE(scene->getMaterialField().isSlotTaken(4));
    EXPECT_EQ(scene->getMaterialField().getLastMaterialAppearDate(), lastSpawn + 1);
}

// A full field moves the clock on without storing it; going to the background stores it, so the next
// start does not count the same minutes again.
TEST(MaterialFieldTest, AFullFieldsClockIsStoredWhenTheAppGoesToTheBackground) {
    MainSceneSandbox sandbox;
    uint32_t start = sandbox.now();
    sandbox.storeMaterials({"1_0", "1_1", "1_2", "2_3", "2_4", "2_5"});
    GameMainScene* scene = sandbox.start();
    // 30 seconds hold one full interval of 21, so the live clock moves to start + 21 and the other
    // 9 seconds keep counting. The stored value stays at start, since nothing was spawned.
    sandbox.sandbox.harness.stepSeconds(30);
    EXPECT_EQ(scene->getMaterialField().getLastMaterialAppearDate(), start + 21);
    EXPECT_EQ(VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE)),
              start);

    scene->onGoToInActive();
    EXPECT_EQ(VelmUtil::getTimeValueUserDefault(SavedKeyTable::getText(SavedKey::LAST_MATERIAL_APPEAR_DATE)),
              start + 21);
    EXPECT_EQ(sandbox.getMaterials().size(), 6u);
}

} // namespace
