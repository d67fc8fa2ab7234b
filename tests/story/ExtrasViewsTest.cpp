/*
 * Tests the screens that look back on what was played (album, script replay list, records and the
 * menu that opens them) together with the keeper that counts play time and announces achievements.
 * The tests share state with the views through the sandbox's store: an event is played or a route
 * is changed, the store remembers it, and a view created afterwards is asked what it shows. Views
 * hang on sandbox.host, whose recorded events tell what a view reported to its parent.
 */
#include "StorySandbox.h"
#include "core/GameIds.h"
#include "core/GameStore.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/PlayerRecords.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/RecordKeeper.h"
#include "story/AlbumView.h"
#include "story/ExtrasMenuView.h"
#include "story/RecordsView.h"
#include "story/ScriptReplayView.h"
#include "story/TextEventView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;

const Vec2 anywhere(160, 300);
const engine::Color3B untinted{255, 255, 255};

// Route 1 ends in ending 101 (which has a card) or goes on to route 60, the last stage.
const char* const routeMaster =
    "0,2025,P,はじまり,0,0\n1,2031,A,雨の街に響く歌,0,0\n60,2100,Z,世界の果ての舞台,6,0\n"
    "101,2036,1,光に溶けた歌声,0,1\n";
const char* const stageMaster = "1,1,0,1,0-999,行く\n2,1,1,101,0-99,終わる\n3,6,1,60,100-999,進む\n";

class ExtrasViewsTest : public ::testing::Test {
protected:
    // Each test gets a new fixture, and with it a new sandbox, so the masters have to be written
    // again before a view or the progress asks for them.
    void SetUp() override {
        sandbox.writeMaster("route_master.csv", routeMaster);
        sandbox.writeMaster("stage_master.csv", stageMaster);
    }

    // Plays the script to its end in the event player, a tap a page.
    void playToTheEnd(const std::string& fileName) {
        Variant type(2);
        Variant name(fileName);
        Variant touchWait(0.0);
        Variant removeByParent(true);
        // The map holds the addresses of the local Variants above, so they must stay alive until
        // the create call returns.
        ViewParamMap params{{"eventType", &type},
                            {"eventFileName", &name},
                            {"touchWaitTime", &touchWait},
                            {"isRemoveByParent", &removeByParent}};
        TextEventView* view = TextEventView::createWithParamParent(&params, sandbox.host);
        ASSERT_NE(view, nullptr);
        sandbox.host->addChild(view);
        // The host's events must be empty on entry, or the loop ends before the first tap; a
        // script with CHANGE_BGM would stop it early too, as that tag also reports to the host.
        // The 30 frames outlast the 24-frame white-out of event type 2. Two pages take three
        // rounds: a tap to page two, a tap that starts the white-out, and the step in which the
        // end is heard. Ten rounds thus suffice for nine pages.
        for (int page = 0; page < 10 && sandbox.host->events.empty(); ++page) {
            sandbox.harness().step(30);
            sandbox.harness().tap(anywhere);
        }
        ASSERT_FALSE(sandbox.host->events.empty()) << "the event ended";
        // With isRemoveByParent set, the view stays attached after reporting its end, so the
        // helper takes it off the host itself.
        view->removeFromParent();
    }

    template <typename View> View* show(View* view) {
        EXPECT_NE(view, nullptr);
        if (view)
            sandbox.host->addChild(view);
        return view;
    }

    // The album cell's button item, on the page that shows it.
    static engine::MenuItemSprite* findCell(AlbumView* album, const std::string& path) {
        // Looking a cell up has a side effect: the album turns to the page holding it. The index
        // in getPictures gives both the page, by dividing by the items per page, and the tag, by
        // adding firstPictureTag. A path the album does not hold gives null.
        const auto& pictures = album->getPictures();
        const auto found = std::find_if(pictures.begin(), pictures.end(),
                                        [&](const AlbumView::Picture& p) { return p.path == path; });
        if (found == pictures.end())
            return nullptr;
        const int index = int(found - pictures.begin());
        album->showPage(index / album->getItemsPerPage());
        Node* button = album->getChildByTag(ExtrasPageView::itemLayerTag)
                           ->getChildByTag(AlbumView::firstPictureTag + index);
        return button ? static_cast<engine::MenuItemSprite*>(button->getChildren().front()) : nullptr;
    }

    // Frames of 1/60 s for the seconds, the keeper stepped with each as the root steps it.
    void run(RecordKeeper& keeper, double seconds) {
        // The count of frames is cut to a whole number. Callers add about half a second to an
        // interval so that the awaited check surely falls inside the run.
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            sandbox.harness().step(1);
            keeper.step(1.0f / 60);
        }
    }
    engine::Node* findBanner() const { return sandbox.host->getChildByTag(bannerTag); }

    // The tests pass this tag to the keeper and findBanner searches the host for it, so no other
    // child of the host may carry it.
    static constexpr int bannerTag = 77;
    StorySandbox sandbox;
};

TEST_F(ExtrasViewsTest, ABackgroundSeenInAnEventOpensInTheAlbumAndOneNotSeenStaysASilhouette) {
    const std::string school = "Images/event/bg/school.png";
    const std::string street = "Images/event/bg/street.png";
    sandbox.writeScript("test.txt", "<PAGE>\n<BG=school.png>\nここが学校。\n<PAGE>\nまた明日。\n");

    AlbumView* before = show(AlbumView::create());
    for (const std::string& path : {school, street}) {
        engine::MenuItemSprite* cell = findCell(before, path);
        ASSERT_NE(cell, nullptr) << path;
        EXPECT_FALSE(cell->isEnabled()) << path;
        EXPECT_NE(cell->getNormalImage()->getColor(), untinted) << path << " is drawn as a silhouette";
    }
    // Picture 0 is the ending card, and no ending has been reached in the new store, so opening it
    // is refused.
    EXPECT_FALSE(before->openPicture(0));
    before->removeFromParent();

    playToTheEnd("test.txt");

    AlbumView* after = show(AlbumView::create());
    engine::MenuItemSprite* seen = findCell(after, school);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->isEnabled());
    EXPECT_EQ(seen->getNormalImage()->getColor(), untinted);
    engine::MenuItemSprite* locked = findCell(after, street);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());

    // A tap on the seen one shows it on the whole screen; a tap there goes back to the album.
    findCell(after, school);
    // Looking up the street may have turned the page, so the lookup just above brings the school's
    // page back before the tap. Five points in from the lower left corner lies inside the cell.
    sandbox.harness().tap(sandbox.harness().getWorldBoundingBox(seen).origin + Vec2(5, 5));
    sandbox.harness().step(1);
    ASSERT_TRUE(after->isPictureOpen());
    sandbox.harness().tap(anywhere);
    sandbox.harness().step(1);
    EXPECT_FALSE(after->isPictureOpen());
    const auto& pictures = after->getPictures();
    const int streetIndex = int(std::find_if(pictures.begin(), pictures.end(),
                                             [&](const AlbumView::Picture& p) { return p.path == street; }) -
                                pictures.begin());
    EXPECT_FALSE(after->openPicture(streetIndex));
    EXPECT_FALSE(after->isPictureOpen());
}

TEST_F(ExtrasViewsTest, TheAlbumHoldsTheEndingCardsOfTheMastersThenEveryBackgroundAndBustUp) {
    AlbumView* album = show(AlbumView::create());
    const auto& pictures = album->getPictures();
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(pictures.front().path, "Images/event/ending/ending_101.png");
    const auto busts =
        std::count_if(pictures.begin(), pictures.end(), [](const auto& p) { return p.bustUp; });
    EXPECT_EQ(size_t(busts), engine::FileUtils::getInstance()->listFiles("Images/event/chara").size());
    // The 1 is the single ending card of routeMaster. A second ending with a card in that table
    // would change both this number and possibly the front picture checked above.
    EXPECT_EQ(pictures.size() - size_t(busts) - 1,
              engine::FileUtils::getInstance()->listFiles("Images/event/bg").size());
}

TEST_F(ExtrasViewsTest, EveryScriptIsListedInRouteOrderByItsNameAndOnlyReadOnesPlay) {
    for (const char* name : {"e60_beta.txt", "e1_start.txt", "e1_enter.txt", "e60_start.txt", "notes.txt"})
        sandbox.writeScript(name, "<PAGE>\nはい。\n");
    std::vector<std::string> shown;
    // The scripts were written in mixed order, so the list must sort them. A name that matches no
    // route, like notes.txt, comes last and serves as its own title.
    for (const ScriptReplayView::Script& script : ScriptReplayView::listScripts(Masters::shared()))
        shown.push_back(script.fileName + " " + script.title);
    EXPECT_EQ(shown, (std::vector<std::string>{"e1_enter.txt 2031年 雨の街に響く歌",
                                               "e1_start.txt 2031年 雨の街に響く歌（ステージ）",
                                               "e60_beta.txt 2100年 世界の果ての舞台（開演前）",
                                               "e60_start.txt 2100年 世界の果ての舞台（夜明けのあと）",
                                               "notes.txt notes.txt"}));

    playToTheEnd("e60_beta.txt");
    // The replayed event left its finish in the host's list; without clearing it the check after
    // choose(0) would fail. Entry 0 has not been read and is refused silently, while entry 2 is
    // the e60_beta.txt just played.
    sandbox.host->events.clear();
    ScriptReplayView* list = show(ScriptReplayView::create(sandbox.host));
    EXPECT_FALSE(list->choose(0));
    EXPECT_TRUE(sandbox.host->events.empty());
    EXPECT_TRUE(list->choose(2));
    EXPECT_EQ(sandbox.host->events,
              (std::vector<StoryEventRecorder::Heard>{{"onViewScriptSelected", "e60_beta.txt"}}));
}

// The records and achievements as the route's end leads to an ending: the tally counts it out of the
// masters' endings, and the keeper marks the first ending's achievement and shows its banner.
TEST_F(ExtrasViewsTest, AnEndingReachedIsCountedAndItsAchievementAnnounced) {
    const Masters& masters = Masters::shared();
    const int endings = int(std::count_if(masters.getRoutes().begin(), masters.getRoutes().end(),
                                          [](const Route& r) { return r.isEnding(); }));
    // Builds a new RecordsView for each reading, so the value reflects the store at that moment,
    // and removes it again to keep the host free for the banner.
    auto endingRow = [this] {
        RecordsView* records = show(RecordsView::create());
        std::string value = records ? records->getRows().front().value : "";
        if (records)
            records->removeFromParent();
        return value;
    };
    EXPECT_EQ(endingRow(), "0/" + std::to_string(endings));

    RecordKeeper keeper(sandbox.host, bannerTag, 10, [] { return true; });
    run(keeper, RecordKeeper::checkInterval + 0.5);
    EXPECT_EQ(findBanner(), nullptr) << "nothing earned yet";

    PlayerProgress::setRouteId(1);
    ASSERT_TRUE(PlayerProgress::startWarp(WarpKinds::ROUTE_END));
    ASSERT_EQ(PlayerProgress::getRouteId(), 101);
    EXPECT_EQ(endingRow(), "1/" + std::to_string(endings));

    run(keeper, RecordKeeper::checkInterval + 0.5);
    Node* banner = findBanner();
    ASSERT_NE(banner, nullptr);
    const PlayerRecords::Achievement& first = PlayerRecords::getAchievements().front();
    std::vector<std::string> texts;
    // The banner mixes labels with other nodes, so the cast filters the texts. The title is
    // expected inside Japanese quotation marks, as a label of its own.
    for (Node* child : banner->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            texts.push_back(label->getString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "「" + first.title + "」"), texts.end());
    EXPECT_TRUE(PlayerRecords::isEarned(first));
    run(keeper, RecordKeeper::bannerSeconds + 1.5);
    EXPECT_EQ(findBanner(), nullptr) << "the banner is short";

    RecordsView* records = show(RecordsView::create());
    const auto& rows = records->getRows();
    const auto listed =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.title == first.title; });
    ASSERT_NE(listed, rows.end());
    EXPECT_TRUE(listed->lit);
}

TEST_F(ExtrasViewsTest, NoBannerWhileTheKeeperMayNotAnnounceAndNothingIsMarkedMeanwhile) {
    // The keeper's lambda refers to this variable, so changing it later changes the keeper's
    // answer. The achievement is deliberately left unmarked while announcing is barred: marking it
    // then would lose its banner for good.
    bool mayAnnounce = false;
    RecordKeeper keeper(sandbox.host, bannerTag, 10, [&mayAnnounce] { return mayAnnounce; });
    PlayerProgress::markRouteFound(101);
    run(keeper, RecordKeeper::checkInterval * 3);
    EXPECT_EQ(findBanner(), nullptr);
    EXPECT_FALSE(PlayerRecords::isEarned(PlayerRecords::getAchievements().front()));
    mayAnnounce = true;
    run(keeper, RecordKeeper::checkInterval + 0.5);
    EXPECT_NE(findBanner(), nullptr);
}

TEST_F(ExtrasViewsTest, PlayTimeCountsFramesButNotAClockThatJumps) {
    RecordKeeper keeper(sandbox.host, bannerTag, 10, nullptr);
    run(keeper, RecordKeeper::storeInterval + 1);
    EXPECT_NEAR(PlayerRecords::getPlaySeconds(), RecordKeeper::storeInterval, 1);
    // A frame after the clock jumped an hour ahead counts a quarter second at most.
    const int before = PlayerRecords::getPlaySeconds();
    keeper.step(3600);
    keeper.step(1);
    keeper.flush();
    // About one second of the run above may still be waiting to be stored, and the two long steps
    // add a quarter second each. That makes roughly 1.5 seconds, inside the limit of 2.
    EXPECT_LE(PlayerRecords::getPlaySeconds(), before + 2);
    EXPECT_EQ(RecordsView::formatDuration(3900), "1時間05分");
    EXPECT_EQ(RecordsView::formatDuration(59), "0分");
}

TEST_F(ExtrasViewsTest, TheExtrasMenuOpensEachScreen) {
    ExtrasMenuView* menu = show(ExtrasMenuView::create(sandbox.host));
    for (int choice = 0; choice < ExtrasMenuView::CHOICE_COUNT; ++choice) {
        // The count of children before opening is compared again after close(), so a screen that
        // leaves a node behind on the menu is caught.
        const size_t children = menu->getChildren().size();
        ExtrasPageView* opened = menu->open(ExtrasMenuView::Choice(choice));
        ASSERT_NE(opened, nullptr) << choice;
        EXPECT_EQ(opened->getParent(), menu);
        opened->close();
        EXPECT_EQ(menu->getChildren().size(), children) << "closed " << choice;
    }
    EXPECT_EQ(ExtrasMenuView::create(nullptr), nullptr);
}

} // namespace
