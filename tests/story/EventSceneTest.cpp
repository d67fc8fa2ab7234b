/*
 * Plays whole story events through the root scene, from the queued event in the user defaults to
 * the scene that follows. The fixture writes a script, stores the event info and starts the root,
 * which opens the event scene; tests then step the simulated clock and tap through the pages. A
 * normal event leads back to the invoking scene, while an ending first shows a card and stores the
 * route to return to. The later tests cover the rhythm sounds started by CHANGE_BGM and the music
 * beneath them. Many checks count frames of 1/60 s, so extra steps or taps shift their results.
 */
#include "story/EventScene.h"

#include "StorySandbox.h"
#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/RootScene.h"
#include "story/EndingEventView.h"
#include "story/StoryFiles.h"
#include "story/TextEventView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::Harness;

const Vec2 anywhere(160, 300);

// The root scene started on a queued event, as at a launch: it opens the event scene.
class EventSceneTest : public ::testing::Test {
protected:
    RootScene* startRoot(int invokeScene, int eventType, const std::string& script) {
        sandbox.writeScript("test.txt", script);
        // Must be stored before the root starts, because the root chooses its first scene from it.
        VelmGlobalData::saveEventInfoForCrossScene(invokeScene, eventType, "test.txt");
        root = RootScene::create();
        sandbox.harness().getScene()->addChild(root);
        return root;
    }
    // Null when the root currently shows some other scene, which is how tests notice that the
    // event scene did not open.
    EventScene* getEventScene() const { return dynamic_cast<EventScene*>(root->getCurrentChild()); }
    // Searches the event scene's direct children, so the event scene must be current. Null once
    // the view has gone, as it has when an ending's card is up.
    TextEventView* getEventView() const {
        for (Node* child : getEventScene()->getChildren())
            if (auto* view = dynamic_cast<TextEventView*>(child))
                return view;
        return nullptr;
    }
    VariantMap getStoredEventInfo() const {
        VariantMap info;
        VelmUtil::getValueFromUserDefault(SavedKeyTable::getText(SavedKey::PLAY_EVENT_INFO),
                                          VelmUtil::KIND_MAP, &info);
        return info;
    }
    // Taps through every page once the touch wait is over; returns right after the last tap.
    void readToTheEnd(int pages) {
        sandbox.harness().stepSeconds(0.3);
        for (int page = 0; page < pages; ++page) {
            // Pauses only between pages, never after the last tap, so that callers can count the
            // frames of the closing fade from that tap.
            if (page > 0)
                sandbox.harness().step(6);
            sandbox.harness().tap(anywhere);
        }
    }

    StorySandbox sandbox;
    RootScene* root = nullptr;
};

TEST_F(EventSceneTest, PlaysTheQueuedEventUnderAFadingCurtainAndIgnoresEarlyTaps) {
    startRoot(1, 2, "<PAGE>\n一\n<PAGE>\n二\n");
    ASSERT_NE(getEventScene(), nullptr);
    TextEventView* view = getEventView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getEventType(), 2);
    EXPECT_EQ(view->getEventFileName(), "test.txt");
    Node* curtain = static_cast<Node*>(getEventScene()->getObject("fadeSprite"));
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->getLocalZOrder(), EventScene::entranceCurtainZOrder);
    // 0.3 s of touch wait, while the curtain fades out over the same time and then goes.
    sandbox.harness().step(17);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1);
    EXPECT_EQ(getEventScene()->getObject("fadeSprite"), nullptr);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

// The stored invoking scene, and the scene the normal end goes to.
class EventSceneEndTest : public EventSceneTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(EventSceneEndTest, StoresTheEventInfoAndReturnsToTheInvokingScene) {
    auto [storedInvokeScene, expectedScene] = GetParam();
    // Always starts with 1 so that the root opens the event scene at all; the value under test
    // goes into the store afterwards.
    startRoot(1, 2, "<PAGE>\n一\n");
    // The event scene opened again on what the store now says (the root itself opens it only for 1).
    VelmGlobalData::saveEventInfoForCrossScene(storedInvokeScene, 2, "test.txt");
    root->changeScene(2);
    ASSERT_NE(getEventScene(), nullptr);
    EXPECT_EQ(getEventScene()->getInvokingScene(), expectedScene);
    readToTheEnd(1);
    // The white-out takes 0.4 s; the view stays until the scene goes.
    sandbox.harness().step(23);
    EXPECT_EQ(root->getCurrentSceneId(), 2);
    EXPECT_NE(getEventView(), nullptr);
    sandbox.harness().step(1);
    EXPECT_EQ(root->getCurrentSceneId(), expectedScene);
    // Finishing replaces the queued event: 1, 2 and "test.txt" went in, while 2, 1 and an empty
    // file name are left behind.
    VariantMap info = getStoredEventInfo();
    EXPECT_EQ(info.size(), 3u);
    EXPECT_EQ(info["invokeScene"].asInt(), 2);
    EXPECT_EQ(info["eventType"].asInt(), 1);
    EXPECT_EQ(info["eventFileName"].asString(), "");
}

// Only scenes 1 and 2 exist: anything else in the shared store returns to the main game.
INSTANTIATE_TEST_SUITE_P(InvokingScenes, EventSceneEndTest,
                         ::testing::Values(std::pair{1, 1}, std::pair{7, 1}, std::pair{-3, 1},
                                           std::pair{0, 1}));

TEST_F(EventSceneTest, AnEndingShowsTheCardStoresTheRouteBackAndLeadsToTheMainGame) {
    // The third column is the route a choice belongs to and the fourth the route it leads to: 3 to
    // 12, 12 to 40 and 14 to 40. Route 40 is the ending played here.
    sandbox.writeMaster("stage_master.csv", "1,0,3,12,0,右へ\n2,0,12,40,0,左へ\n3,0,14,40,0,別の道\n");
    sandbox.writeMaster("route_master.csv", "12,2031,R12,途中の道,0,0\n40,2040,E1,さよならの歌,3,1\n");
    Variant ending(40);
    VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), &ending,
                                    VelmUtil::KIND_INTEGER);
    startRoot(1, 3, "<PAGE>\n終わり\n");
    readToTheEnd(1);
    // 24 frames complete the 0.4 s white-out. After an ending the scene stays and swaps the event
    // view for the card instead of leaving.
    sandbox.harness().step(24);

    // The event view has gone; the card is alone, and the route it returns to is stored already.
    EXPECT_EQ(getEventView(), nullptr);
    EndingEventView* card = nullptr;
    for (Node* child : getEventScene()->getChildren())
        if (auto* found = dynamic_cast<EndingEventView*>(child))
            card = found;
    ASSERT_NE(card, nullptr);
    // Checked before the card's button is touched: the current route has already moved from the
    // ending, 40, back to 12.
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 12);
    VariantMap info = getStoredEventInfo();
    EXPECT_EQ(info["invokeScene"].asInt(), 0);
    EXPECT_EQ(info["eventType"].asInt(), 0);

    // Collected in child order, so the comparison fixes the order of the labels as well as their
    // texts. E1 and the title come from row 40 of the route master, and the six-character title is
    // broken after its third character.
    std::vector<std::string> texts;
    for (Node* child : card->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            texts.push_back(label->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"ENDING", "NO.", "E1", "さよな\nらの歌"}));

    // The number row is complete after 1.7 s; the button shows at 2.7 s and is opaque 0.2 s later.
    Node* button = card->getChildByTag(EndingEventView::backButtonTag);
    sandbox.harness().stepSeconds(1.7);
    for (Node* child : card->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        // The title is left out because only the number row has to be fully opaque at this moment.
        if (label && child->getTag() != EndingEventView::titleTag) {
            EXPECT_EQ(label->getOpacity(), 255) << label->getString();
        }
    }
    EXPECT_FALSE(button->isVisible());
    // The waits add up: 1.7 + 1.0 reaches 2.7 s, when the button appears, and 0.2 more reaches 2.9
    // s, when it is opaque.
    sandbox.harness().stepSeconds(1.0);
    EXPECT_TRUE(button->isVisible());
    sandbox.harness().stepSeconds(0.2);
    EXPECT_EQ(button->getOpacity(), 255);

    auto* item = static_cast<engine::MenuItemSprite*>(button->getChildren().front());
    // Taps the centre of the button's picture as laid out on screen, so the test does not depend
    // on a fixed position.
    engine::Rect box = Harness::getWorldBoundingBox(item->getNormalImage());
    sandbox.harness().tap(Vec2(box.getMidX(), box.getMidY()));
    // The menu is disabled by the first tap, so it takes no second one during the 24 frames before
    // the scene changes.
    EXPECT_FALSE(static_cast<engine::Menu*>(button)->isEnabled());
    EXPECT_EQ(sandbox.getPlayedSounds().back(), StoryFiles::SE_BUTTON);
    sandbox.harness().step(23);
    EXPECT_EQ(root->getCurrentSceneId(), 2);
    sandbox.harness().step(1);
    EXPECT_EQ(root->getCurrentSceneId(), 1);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 12);
}

TEST_F(EventSceneTest, TheRouteBeforeAnEndingIsTheFirstChoiceLeadingThere) {
    sandbox.writeMaster("stage_master.csv", "1,0,3,12,0,a\n2,0,12,40,0,b\n3,0,14,40,0,c\n");
    // Rows are searched in file order: 12 and 14 both lead to 40 and 12 comes first, only 3 leads
    // to 12, and nothing leads to 99, which gives 0.
    const struct {
        int ending;
        int back;
    } cases[] = {{40, 12}, {12, 3}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Masters::shared().findFirstRouteLeadingTo(c.ending), c.back) << c.ending;
}

// Two routes lead to ending 40: the ending sends the player back to the one the warp left, as the warp
// stored it; a store without it, or with a route that does not lead there, goes back to the first.
struct EndingReturnCase {
    const char* name;
    // A negative value means the test stores no departure at all.
    int storedDeparture;
    int back;
};

class EventSceneEndingReturnTest : public EventSceneTest,
                                   public ::testing::WithParamInterface<EndingReturnCase> {};

TEST_P(EventSceneEndingReturnTest, TheEndingSendsThePlayerBackToTheRouteItsWarpLeft) {
    sandbox.writeMaster("stage_master.csv", "1,0,3,12,0,a\n2,0,12,40,0,b\n3,0,14,40,0,c\n");
    sandbox.writeMaster("route_master.csv", "12,2031,R12,途中,0,0\n14,2033,R14,別,0,0\n40,2040,E1,歌,3,1\n");
    VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 40);
    if (GetParam().storedDeparture >= 0)
        VelmUtil::setIntValueUserDefault(SavedKeyTable::getText(SavedKey::WARP_DEPARTURE_ROUTE_ID),
                                         GetParam().storedDeparture);
    startRoot(1, 3, "<PAGE>\n終わり\n");
    readToTheEnd(1);
    // The route is stored by the time the card is up, so the card's button need not be pressed.
    sandbox.harness().step(24);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)),
              GetParam().back);
}

// Departure 14 is kept although 12 comes first in the master, because 14 also leads to 40.
// Departure 3 leads only to 12, so it is passed over for the first route that reaches 40, which is
// 12.
const EndingReturnCase endingReturnCases[] = {
    {"LeftFromTheSecondRouteLeadingThere", 14, 14},
    {"LeftFromTheFirstRouteLeadingThere", 12, 12},
    {"AStoreFromBeforeTheDepartureWasKept", -1, 12},
    {"ADepartureThatDoesNotLeadThere", 3, 12},
};
// The case names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Departures, EventSceneEndingReturnTest, ::testing::ValuesIn(endingReturnCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The rhythm: sounds on the wall clock, one interval after each CHANGE_BGM ---

struct Beat {
    double seconds;
    std::string sound;
};

// A rhythm can be running without a sound: the silent kinds expect no beats and still end as
// playing, so the last field is checked separately from the beats.
struct RhythmCase {
    const char* name;
    // (seconds after the start, CHANGE_BGM value) in order.
    std::vector<std::pair<double, std::string>> changes;
    std::vector<Beat> beats;
    bool playingAtTheEnd;
};

class EventRhythmTest : public EventSceneTest, public ::testing::WithParamInterface<RhythmCase> {};

// Sends each change to the scene when it falls due, steps one frame at a time for 13 seconds, and
// notes the time at which each new effect appears in the audio record. The list is then compared
// beat by beat.
TEST_P(EventRhythmTest, PlaysItsBeatsOnSchedule) {
    const RhythmCase& c = GetParam();
    startRoot(1, 2, "<PAGE>\n一\n");
    EventScene* scene = getEventScene();
    // Drops whatever was played while the scene opened, so that only the rhythm's sounds are
    // counted.
    sandbox.audio->clearRecord();
    const double start = sandbox.harness().getClock().getSeconds();
    auto elapsed = [&] { return sandbox.harness().getClock().getSeconds() - start; };
    std::vector<Beat> heard;
    size_t nextChange = 0;
    while (elapsed() < 13.0) {
        // The small allowance keeps rounding in the summed frame times from delivering a change
        // one frame late. At most one change is sent per frame.
        if (nextChange < c.changes.size() && elapsed() + 1e-9 >= c.changes[nextChange].first) {
            Variant value(c.changes[nextChange++].second);
            // Sends the message straight to the scene, so the timing does not depend on the script
            // or on page turns.
            scene->eventFromView("onChangeBGM", &value);
        }
        sandbox.harness().step(1);
        const auto& played = sandbox.audio->getPlayedEffects();
        // The number already heard is also the index of the next new effect, so each one is noted
        // once, with the time of the frame that played it.
        while (heard.size() < played.size())
            heard.push_back({elapsed(), played[heard.size()].path});
    }
    ASSERT_EQ(heard.size(), c.beats.size());
    for (size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[i].sound, c.beats[i].sound);
        // So tight a tolerance works because the intervals are whole numbers of frames: 0.9 s is
        // 54, 2.3 s is 138 and 2.55 s is 153.
        EXPECT_NEAR(heard[i].seconds, c.beats[i].seconds, 1e-6);
    }
    EXPECT_EQ(scene->isRhythmPlaying(), c.playingAtTheEnd);
}

const char* const ring1 = StoryFiles::SE_RING_1;
const char* const ring2 = StoryFiles::SE_RING_2;

// In the restart case kind 4 would first sound at 2 s, but kind 6 replaces it at 1 s and counts
// afresh: 1 + 0.9 = 1.9, then 2.8 and 3.7, before the stop at 3.8. In the unknown-kind case, 9
// arrives at 0.5 s, before the first beat of 6 at 0.9 s, so nothing sounds.
const RhythmCase rhythmCases[] = {
    {"RingingAlternatesEveryTwoBeats",
     {{0, "3"}},
     {{2.55, ring1}, {5.1, ring1}, {7.65, ring2}, {10.2, ring2}, {12.75, ring1}},
     true},
    {"DrumsEveryTwoSeconds",
     {{0, "4"}},
     {{2, StoryFiles::SE_DRUMS},
      {4, StoryFiles::SE_DRUMS},
      {6, StoryFiles::SE_DRUMS},
      {8, StoryFiles::SE_DRUMS},
      {10, StoryFiles::SE_DRUMS},
      {12, StoryFiles::SE_DRUMS}},
     true},
    {"LastDrumEvery2Point3Seconds",
     {{0, "5"}, {10, "0"}},
     {{2.3, StoryFiles::SE_LAST_DRUM},
      {4.6, StoryFiles::SE_LAST_DRUM},
      {6.9, StoryFiles::SE_LAST_DRUM},
      {9.2, StoryFiles::SE_LAST_DRUM}},
     false},
    {"ANewKindRestartsTheCount",
     {{0, "4"}, {1, "6"}, {3.8, "0"}},
     {{1.9, StoryFiles::SE_MESSAGE}, {2.8, StoryFiles::SE_MESSAGE}, {3.7, StoryFiles::SE_MESSAGE}},
     false},
    {"SilentKindsKeepTime", {{0, "1"}, {3, "2"}}, {}, true},
    {"AnUnknownKindKeepsTheIntervalAndPlaysNothing", {{0, "6"}, {0.5, "9"}}, {}, true},
    {"AnEmptyValueStops", {{0, "6"}, {1.0, ""}}, {{0.9, StoryFiles::SE_MESSAGE}}, false},
};

INSTANTIATE_TEST_SUITE_P(Rhythm, EventRhythmTest, ::testing::ValuesIn(rhythmCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSceneTest, StoppingTheRhythmSilencesEffectsStillPlaying) {
    startRoot(1, 2, "<PAGE>\n<CHANGE_BGM=4>\n一\n<PAGE>\n<CHANGE_BGM=0>\n二\n");
    // The first page's CHANGE_BGM takes effect as the scene opens, before any frame is stepped.
    EXPECT_TRUE(getEventScene()->isRhythmPlaying());
    int stopsBefore = sandbox.audio->getStopAllCount();
    // One tap on a two-page script only turns to the second page, whose CHANGE_BGM=0 stops the
    // rhythm; the event itself goes on.
    readToTheEnd(1);
    EXPECT_FALSE(getEventScene()->isRhythmPlaying());
    EXPECT_EQ(sandbox.audio->getStopAllCount(), stopsBefore + 1);
}

// The story's loop: the endings' under an ending event, the prologue's under every other story.
TEST_F(EventSceneTest, PlaysTheProloguesLoopOrTheEndingsByTheEventType) {
    const struct {
        int eventType;
        const char* music;
    } cases[] = {{2, "Music/prologue.ogg"}, {3, "Music/ending.ogg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.eventType);
        sandbox.audio->clearRecord();
        startRoot(1, c.eventType, "<PAGE>\n一\n");
        // Compares the whole list, so the loop must be started exactly once and no other music
        // before it.
        EXPECT_EQ(sandbox.audio->getStartedMusic(), std::vector<std::string>{c.music});
        EXPECT_EQ(sandbox.audio->getMusicState(), engine::SilentAudioEngine::MusicState::Playing);
        // Takes the old root away so that the next case opens on its own, without two event scenes
        // running together.
        root->removeFromParent();
    }
}

TEST_F(EventSceneTest, TheRhythmSoundsOverTheMusicAndItsStopLeavesTheMusicPlaying) {
    startRoot(1, 2, "<PAGE>\n<CHANGE_BGM=4>\n一\n<PAGE>\n<CHANGE_BGM=0>\n二\n");
    // Just past the first drum beat, which is due 2 s after the rhythm starts.
    sandbox.harness().stepSeconds(2.1);
    std::vector<std::string> played = sandbox.getPlayedSounds();
    EXPECT_NE(std::find(played.begin(), played.end(), StoryFiles::SE_DRUMS), played.end());
    EXPECT_EQ(sandbox.audio->getMusicState(), engine::SilentAudioEngine::MusicState::Playing);
    readToTheEnd(1);
    EXPECT_FALSE(getEventScene()->isRhythmPlaying());
    // The stop silences the effects, yet the same loop must still be playing.
    EXPECT_EQ(sandbox.audio->getMusicPath(), "Music/prologue.ogg");
    EXPECT_EQ(sandbox.audio->getMusicState(), engine::SilentAudioEngine::MusicState::Playing);
}

} // namespace
