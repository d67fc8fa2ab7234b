#include "timetravel/InfoView.h"

#include "TravelSandbox.h"
#include "core/SavedKeyTable.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "framework/CommonDialogView.h"
#include "framework/ViewHelper.h"
#include "story/StoryEvents.h"
#include "story/TextEventView.h"
#include "timetravel/TimeLineView.h"
#include "timetravel/TimeTravelEvents.h"
#include "timetravel/TimeTravelFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Vec2;
using testing_support::Harness;

void findRoutes(std::initializer_list<int> ids) {
    for (int id : ids)
        VelmGlobalData::setRoute(id);
}

size_t countPictures(engine::Node* root, const char* path) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(path);
    return Harness::findAll(root,
                            [texture](engine::Node* node) {
                                auto* sprite = dynamic_cast<engine::Sprite*>(node);
                                return texture && sprite && sprite->getTexture() == texture;
                            })
        .size();
}

engine::MenuItemSprite* findTravelButton(engine::Node* root, int routeId) {
    std::vector<engine::Node*> found = Harness::findAll(root, [routeId](engine::Node* node) {
        return dynamic_cast<engine::MenuItemSprite*>(node) && node->getTag() == routeId;
    });
    return found.empty() ? nullptr : static_cast<engine::MenuItemSprite*>(found.front());
}

Vec2 centreOf(engine::Node* node) {
    engine::Rect box = Harness::getWorldBoundingBox(node);
    return Vec2(box.getMidX(), box.getMidY());
}

class InfoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = RecordingParentLayer::create();
        parent->setIntegerEvents({TimeTravelEvents::EXEC_TIME_TRAVEL});
        sandbox.harness.getScene()->addChild(parent);
    }

    InfoView* openWindow(int currentRoute) {
        TravelSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), currentRoute);
        InfoView* view = InfoView::createWithParamParent(nullptr, parent);
        if (view)
            parent->addChild(view);
        // The time line fades in and scrolls over 0.3 s.
        sandbox.harness.stepSeconds(0.35);
        return view;
    }

    engine::ScrollView* getScrollView(InfoView* view) {
        engine::Node* timeLine = view->getChildByTag(InfoView::timeLineTag);
        return timeLine
                   ? dynamic_cast<engine::ScrollView*>(timeLine->getChildByTag(TimeLineView::scrollViewTag))
                   : nullptr;
    }

    TravelSandbox sandbox;
    RecordingParentLayer* parent = nullptr;
};

// Routes 0 and 3 found, 3 current: two columns packed from the left, room for all four ordinary routes,
// the notes, titles and years, the marks of found destinations, opened on the current route's year.
TEST_F(InfoViewTest, TimeLineOfTwoFoundRoutesShowsTheirColumnsNotesAndTheCurrentMark) {
    findRoutes({0, 3, 101});
    InfoView* view = openWindow(3);
    ASSERT_NE(view, nullptr);
    engine::ScrollView* scroll = getScrollView(view);
    ASSERT_NE(scroll, nullptr);
    engine::Node* container = scroll->getContainer();
    EXPECT_EQ(container->getTag(), TimeLineView::containerTag);
    EXPECT_EQ(container->getContentSize(), engine::Size(200 * 4 + 100, 320));
    EXPECT_EQ(container->getOpacity(), 255);
    // Centred on the screen by its anchor, not placed by its corner.
    const engine::Rect viewRect = scroll->getViewRect();
    EXPECT_EQ(viewRect.origin, Vec2(0, 80));
    EXPECT_EQ(viewRect.size, engine::Size(320, 320));
    // The year of the current route opens 20 units from the view's left edge.
    EXPECT_EQ(scroll->getContentOffset(), Vec2(20 - 260, 0));

    const struct {
        const char* text;
        size_t count;
    } texts[] = {
        {"※初めての選択", 1},  {"※2015年に\n 　「もう一度分岐へ」選択", 1},
        {"2010年", 1},         {"2013年 (現在)", 1},
        {"始まりの世界線", 1}, {"分かれ道\nの世界線", 1},
        {"右の道へ", 1},       {"まっす\nぐ進む", 1},
        {"静かに終える", 1},   {"終幕", 1},
        {"2015年", 0},         {"遠い約束の世界線", 0},
    };
    for (const auto& t : texts)
        EXPECT_EQ(findLabels(container, t.text).size(), t.count) << t.text;
    // Route 0 leads to the found route 3; route 3 to the found route 0 and the found ending 101.
    EXPECT_EQ(countPictures(container, TimeTravelFiles::ROUTE_DONE_ICON), 2u);
    EXPECT_EQ(countPictures(container, TimeTravelFiles::ROUTE_END_ICON), 1u);
    EXPECT_EQ(countPictures(container, TimeTravelFiles::ROUTE_LINE_3), 1u);
    EXPECT_EQ(countPictures(container, TimeTravelFiles::ROUTE_LINE_2), 1u);

    const struct {
        int route;
        float x;
    } buttons[] = {{0, 50}, {3, 250}};
    for (const auto& b : buttons) {
        engine::MenuItemSprite* item = findTravelButton(container, b.route);
        ASSERT_NE(item, nullptr) << b.route;
        EXPECT_EQ(item->getParent()->getPosition(), Vec2(b.x + 100, 260 - 160)) << b.route;
    }
    EXPECT_EQ(findTravelButton(container, 5), nullptr);
}

// Routes found out of master order still stand in master order, packed from the left without gaps.
TEST_F(InfoViewTest, FoundRoutesArePackedFromTheLeftInMasterOrder) {
    findRoutes({7, 0});
    InfoView* view = openWindow(0);
    ASSERT_NE(view, nullptr);
    engine::Node* container = getScrollView(view)->getContainer();
    const struct {
        int route;
        float x;
    } columns[] = {{0, 50}, {7, 250}};
    for (const auto& c : columns) {
        engine::MenuItemSprite* item = findTravelButton(container, c.route);
        ASSERT_NE(item, nullptr) << c.route;
        EXPECT_EQ(item->getParent()->getPosition(), Vec2(c.x + 100, 260 - 160)) << c.route;
    }
    EXPECT_EQ(findLabels(container, "2017年").size(), 1u);
    EXPECT_EQ(findLabels(container, "2010年 (現在)").size(), 1u);
}

// The note of a route: the later of the choices leading to it in file order; route 0's own; none from 50.
TEST_F(InfoViewTest, NoteNamesTheLastChoiceLeadingToTheRoute) {
    const struct {
        int route;
        const char* note;
    } cases[] = {
        {0, "※初めての選択"},
        {3, "※2015年に\n 　「もう一度分岐へ」選択"},
        {5, "※2010年に\n 　「左の道へ」選択"},
        {7, "※2015年に\n 　「夢を追う」選択"},
        {49, ""},
        {50, ""},
        {101, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeLineView::createNote(c.route), c.note) << c.route;
}

// Branch rows beyond three are not drawn; a route without rows gets the three-way figure and no labels.
TEST_F(InfoViewTest, BranchesBeyondTheThirdAreLeftOut) {
    findRoutes({5, 7});
    InfoView* view = openWindow(5);
    ASSERT_NE(view, nullptr);
    engine::Node* container = getScrollView(view)->getContainer();
    for (const char* shown : {"もう一度分岐へ", "最初の年へ", "夢を追う"})
        EXPECT_EQ(findLabels(container, shown).size(), 1u) << shown;
    EXPECT_TRUE(findLabels(container, "幕を下ろす").empty());
    EXPECT_EQ(countPictures(container, TimeTravelFiles::ROUTE_LINE_3), 2u);
    // The third branch label sits at the lowest branch height.
    const auto third = findLabels(container, "夢を追う");
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]->getPosition(), Vec2(50 + 150, 260 - 160));
}

// The opening scroll target stays within the content; a current route without a column opens at 0.
TEST_F(InfoViewTest, OpeningOffsetIsTheCurrentColumnKeptWithinTheContent) {
    const struct {
        int current;
        float offset;
    } cases[] = {{0, 20 - 60}, {5, 20 - 460}, {7, -(900 - 320)}, {101, 0}, {666, 0}};
    findRoutes({0, 3, 5, 7});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        InfoView* view = openWindow(c.current);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(getScrollView(view)->getContentOffset(), Vec2(c.offset, 0));
        view->removeFromParent();
    }
}

// Only the columns the window shows draw; the others stay in the tree, hidden, and show as the strip
// scrolls to them. The window is 320 units wide and the columns 200 apart from 50.
TEST_F(InfoViewTest, OnlyTheColumnsInsideTheWindowAreShown) {
    auto isShown = [](engine::Node* node) {
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    };
    const struct {
        float offset;
        bool shown[4];
    } cases[] = {
        {20 - 60, {true, true, false, false}},      // as it opens on route 0: units 40 to 360
        {-(900 - 320), {false, false, true, true}}, // at the far end: units 580 to 900
        {-300, {false, true, true, false}},         // units 300 to 620
    };
    findRoutes({0, 3, 5, 7});
    InfoView* view = openWindow(0);
    ASSERT_NE(view, nullptr);
    engine::ScrollView* scroll = getScrollView(view);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        scroll->setContentOffset(Vec2(c.offset, 0));
        const int routes[] = {0, 3, 5, 7};
        for (size_t i = 0; i < 4; ++i) {
            engine::MenuItemSprite* item = findTravelButton(scroll->getContainer(), routes[i]);
            ASSERT_NE(item, nullptr) << routes[i];
            EXPECT_EQ(isShown(item), c.shown[i]) << routes[i];
        }
    }
}

// The header names the current route and its first three bands from their low bounds, in band colours.
TEST_F(InfoViewTest, HeaderListsTheCurrentRoutesBandsAndChoices) {
    const struct {
        int route;
        const char* title;
        std::vector<std::string> bands;
        std::vector<std::string> choices;
    } cases[] = {
        {0, "始まりの世界線", {"α0〜", "α12〜", "α18〜"}, {"右の道へ", "左の道へ", "まっすぐ進む"}},
        {5, "遠い約束の世界線", {"α0〜", "α11〜", "α21〜"}, {"もう一度分岐へ", "最初の年へ", "夢を追う"}},
        {7, "夢の続きを歌う世界線", {}, {}},
        {666, "", {}, {}},
    };
    const engine::Color3B colours[] = {{255, 128, 128}, {255, 255, 128}, {128, 128, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        InfoView* view = openWindow(c.route);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(findLabels(view, "現在の選択").size(), 1u);
        const float scale = ViewHelper::getScale();
        if (*c.title) {
            std::vector<engine::Label*> title = findLabels(view, c.title);
            ASSERT_EQ(title.size(), 1u);
            // Left of the header's divider, however long the title.
            EXPECT_LE(title[0]->getBoundingBox().getMaxX() / scale, 127.0f);
        }
        for (size_t i = 0; i < c.bands.size(); ++i) {
            std::vector<engine::Label*> band = findLabels(view, c.bands[i]);
            ASSERT_EQ(band.size(), 1u) << c.bands[i];
            EXPECT_EQ(band[0]->getColor(), colours[i]);
            // Large enough to read on a phone, small enough to keep to its row.
            const float height = band[0]->getBoundingBox().size.height / scale;
            EXPECT_GE(height, 9.0f);
            EXPECT_LE(height, 14.0f);
            EXPECT_EQ(band[0]->getPosition().y, 480 - 14 * float(i) - 10);
            // Directly on the window: the time line's choice texts are inside the scroll view.
            size_t inHeader = 0;
            for (engine::Label* label : findLabels(view, c.choices[i]))
                inHeader += label->getParent() == view;
            EXPECT_EQ(inHeader, 1u) << c.choices[i];
        }
        EXPECT_TRUE(findLabels(view, "α31〜").empty());
        view->removeFromParent();
    }
}

// Travel asks first: Cancel leaves everything as it was; OK reports the route and hides the window.
TEST_F(InfoViewTest, TravelButtonAsksAndOnlyOkReportsTheRoute) {
    findRoutes({0, 3});
    InfoView* view = openWindow(3);
    ASSERT_NE(view, nullptr);
    engine::Node* container = getScrollView(view)->getContainer();
    const struct {
        int buttonTag;
        std::vector<RecordingParentLayer::Heard> heard;
        bool visible;
    } answers[] = {
        {CommonDialogView::closeButtonTag, {}, true},
        {CommonDialogView::yesButtonTag, {{TimeTravelEvents::EXEC_TIME_TRAVEL, 3}}, false},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.buttonTag);
        sandbox.harness.tap(centreOf(findTravelButton(container, 3)->getNormalImage()));
        auto* dialog = dynamic_cast<CommonDialogView*>(view->getChildren().back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(findLabels(dialog, "2013年に転移しますか？").size(), 1u);
        sandbox.harness.stepSeconds(0.5);
        auto* menu = static_cast<engine::Menu*>(dialog->getChildByTag(answer.buttonTag));
        ASSERT_NE(menu, nullptr);
        sandbox.harness.tap(
            centreOf(static_cast<engine::MenuItemSprite*>(menu->getChildren().front())->getNormalImage()));
        sandbox.harness.step();
        EXPECT_EQ(parent->heard, answer.heard);
        EXPECT_EQ(view->isVisible(), answer.visible);
        EXPECT_EQ(view->getParent(), parent);
        EXPECT_EQ(TravelSandbox::readInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID)), 3);
    }
}

// A replay plays the route's scene between routes and then the words its stage had on arrival; the last
// stage goes on with its own event, and with the return's words only after the dawn.
TEST_F(InfoViewTest, AReplayGoesOnWithWhatTheStageSaidOnArrival) {
    const struct {
        int route;
        bool dawnSeen;
        std::vector<std::string> played;
    } cases[] = {
        {3, false, {"e3_enter.txt", "e3_start.txt"}},
        {101, false, {"e101_enter.txt"}},
        {60, false, {"e60_enter.txt", "e60_beta.txt"}},
        {60, true, {"e60_enter.txt", "e60_beta.txt", "e60_start.txt"}},
    };
    const std::filesystem::path events = std::filesystem::path(sandbox.core.getResourceFolder()) / "events";
    std::filesystem::create_directories(events);
    for (const char* name :
         {"e3_enter.txt", "e3_start.txt", "e101_enter.txt", "e60_enter.txt", "e60_beta.txt", "e60_start.txt"})
        std::ofstream(events / name) << "<PAGE>\n一頁\n";
    InfoView* view = openWindow(0);
    ASSERT_NE(view, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        if (c.dawnSeen)
            findRoutes({202});
        std::vector<int> choice{1, c.route};
        view->eventFromView(StoryEvents::VIEW_EVENT_SELECTED, &choice);
        std::vector<std::string> played;
        for (int step = 0; step < 5; ++step) {
            auto* event = dynamic_cast<TextEventView*>(view->getChildren().back());
            if (!event)
                break;
            played.push_back(event->getEventFileName());
            sandbox.harness.stepSeconds(0.5);
            sandbox.harness.tap(Vec2(160, 240));
            sandbox.harness.step();
        }
        EXPECT_EQ(played, c.played);
    }
}

// Closing reports to the main scene and takes the window away at once.
TEST_F(InfoViewTest, CloseReportsAndRemovesTheWindow) {
    InfoView* view = openWindow(0);
    ASSERT_NE(view, nullptr);
    std::vector<engine::Node*> buttons = Harness::findAll(view, [](engine::Node* node) {
        return dynamic_cast<engine::Menu*>(node) && node->getParent() != nullptr &&
               node->getPosition() == Vec2(80, 120);
    });
    ASSERT_EQ(buttons.size(), 1u);
    auto* item = static_cast<engine::MenuItemSprite*>(buttons[0]->getChildren().front());
    sandbox.harness.tap(centreOf(item->getNormalImage()));
    ASSERT_EQ(parent->heard.size(), 1u);
    EXPECT_EQ(parent->heard[0].name, TimeTravelEvents::CLOSE_INFO_VIEW);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

} // namespace
