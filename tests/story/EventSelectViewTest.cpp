/*
 * Drives the list of route choices through a sandbox with small master tables and reads back what
 * is drawn. The tables and the routes marked as reached decide each row: whether it shows years, a
 * choice or question marks, and whether it can be pressed. Tests tap the screen position of a
 * button and then look at the rows, the page text, the sounds or the events recorded by the host.
 * Turning a page changes the rows, so a test reads them again before it uses them on the new page.
 */
#include "story/EventSelectView.h"

#include "StorySandbox.h"
#include "core/VelmGlobalData.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"
#include "story/ExtrasMenuView.h"
#include "story/StoryFiles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using testing_support::Harness;

// One row of the list as drawn: its button, its text and colour, and the ending title under it.
struct DrawnRow {
    engine::Menu* button = nullptr;
    std::string text;
    engine::Color3B color;
    std::string endingTitle;
    bool endingMark = false;
    Node* mark = nullptr;
    Node* textLabel = nullptr;
    Node* titleLabel = nullptr;
};

Vec2 centreOfButton(Node* menu) {
    // Takes the first child as a MenuItemSprite without a check, so the menu must hold one. The
    // box is that of the item's normal image in world coordinates, not that of the menu around it.
    auto* item = static_cast<engine::MenuItemSprite*>(menu->getChildren().front());
    engine::Rect box = Harness::getWorldBoundingBox(item->getNormalImage());
    return Vec2(box.getMidX(), box.getMidY());
}

// Twelve route choices: route 1 leads to 2 … 7; 8 to 60 (the beta) and 9 to the ending 50; 10 to 11;
// 11 and 12 unreached; 3 to 13.
const char* const stageMaster =
    "1,0,1,2,0,歌う\n2,0,1,3,0,踊る\n3,0,2,4,0,走る\n4,0,2,5,0,止まる\n5,0,3,6,0,笑う\n6,0,3,7,0,泣く\n"
    "7,0,8,60,0,試す\n8,0,9,50,0,別れる\n9,0,10,11,0,進む\n10,0,11,12,0,戻る\n11,0,12,1,0,眠る\n"
    "12,0,3,13,0,起きる\n";
// Routes 4 to 7 and 11 to 13 have no row and so no year: the choice from 2 to 4 shows 2022 alone
// although 4 was reached. The last column is 1 for both 50 and 60, yet only 50 is drawn as an
// ending.
const char* const routeMaster =
    "0,2020,P,はじまり,0,0\n1,2021,A,一,0,0\n2,2022,B,二,0,0\n3,2023,C,三,0,0\n8,2028,H,八,0,0\n"
    "9,2029,I,九,0,0\n10,2030,J,十,0,0\n50,2050,E1,最後の舞台,0,1\n60,2060,β,ベータ,0,1\n";

class EventSelectViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.writeMaster("stage_master.csv", stageMaster);
        sandbox.writeMaster("route_master.csv", routeMaster);
        // Leaves out 7, 11, 12 and 13, which gives the second and third page their rows with an
        // unreached destination or start.
        for (int route : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 50, 60})
            VelmGlobalData::setRoute(route);
        Variant unused(0);
        view = EventSelectView::createWithParamParent(&unused, sandbox.host);
        ASSERT_NE(view, nullptr);
        sandbox.host->addChild(view);
    }

    std::vector<DrawnRow> getRows() const {
        std::vector<DrawnRow> rows;
        // The rows are rebuilt from the order of the layer's children: a button opens a row, and
        // the labels and bar after it belong to that row. A label or sprite ahead of the first
        // button would make rows.back() act on an empty list.
        for (Node* child : view->getChildByTag(EventSelectView::rowLayerTag)->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                DrawnRow row;
                row.button = menu;
                rows.push_back(row);
            } else if (auto* label = dynamic_cast<engine::Label*>(child)) {
                // The first label of a row is its text and the second the ending's title; an empty
                // text is the sign that the first has not come yet.
                if (rows.back().text.empty()) {
                    rows.back().text = label->getString();
                    rows.back().color = label->getColor();
                    rows.back().textLabel = label;
                } else {
                    rows.back().endingTitle = label->getString();
                    rows.back().titleLabel = label;
                }
            } else if (dynamic_cast<engine::Sprite*>(child)) {
                rows.back().endingMark = true;
                rows.back().mark = child;
            }
        }
        return rows;
    }
    std::string getPageText() const {
        return static_cast<engine::Label*>(view->getChildByTag(EventSelectView::pageLabelTag))->getString();
    }
    // The page buttons and the close button, in the order they were added.
    std::vector<Node*> getButtons() const {
        // The tests use the places: 0 is previous, 1 next and 2 close. Only direct children are
        // looked at, so the rows' buttons in their own layer are not among them.
        std::vector<Node*> buttons;
        for (Node* child : view->getChildren())
            if (dynamic_cast<engine::Menu*>(child) && child->getTag() != EventSelectView::extrasButtonTag)
                buttons.push_back(child);
        return buttons;
    }

    StorySandbox sandbox;
    EventSelectView* view = nullptr;
};

TEST_F(EventSelectViewTest, TheFirstPageShowsYearsHiddenAndDisabledRows) {
    // Twelve choices and the prologue make thirteen rows, six to a page: 6 + 6 + 1.
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(getPageText(), "1/3頁");
    const engine::Color3B white{255, 255, 255};
    const struct {
        std::string text;
        engine::Color3B color;
        bool enabled;
    } expected[] = {
        {"2020年 Prologue", white, true},       {"2021年→2022年「歌う」", white, true},
        {"2021年→2023年「踊る」", white, true}, {"2022年「走る」", white, true},
        {"2022年「止まる」", white, true},      {"2023年「笑う」", white, true},
    };
    std::vector<DrawnRow> rows = getRows();
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].color, expected[i].color);
        EXPECT_EQ(rows[i].button->isEnabled(), expected[i].enabled);
        EXPECT_FALSE(rows[i].endingMark);
    }
    // Rows 53 units apart from y 420 down.
    EXPECT_NEAR(centreOfButton(rows[0].button).y - centreOfButton(rows[1].button).y,
                53 * ViewHelper::getScale(), 0.01f);
}

TEST_F(EventSelectViewTest, PagesWrapAndEveryRowNamesItsYearsAndChoice) {
    std::vector<Node*> buttons = getButtons();
    ASSERT_EQ(buttons.size(), 3u);
    sandbox.harness().tap(centreOfButton(buttons[0])); // previous, from the first page: the last
    EXPECT_EQ(getPageText(), "3/3頁");
    std::vector<DrawnRow> rows = getRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "2023年「起きる」");
    // The destination 13 was never reached: grey and not pressable.
    EXPECT_EQ(rows[0].color, (engine::Color3B{128, 128, 128}));
    EXPECT_FALSE(rows[0].button->isEnabled());

    sandbox.harness().tap(centreOfButton(buttons[1])); // next: wraps to the first
    EXPECT_EQ(getPageText(), "1/3頁");
    sandbox.harness().tap(centreOfButton(buttons[1]));
    EXPECT_EQ(getPageText(), "2/3頁");
    rows = getRows();
    ASSERT_EQ(rows.size(), 6u);
    // The rows with question marks hide even the choice because their start was never visited. The
    // last of them leads to route 1, which was reached, so a known destination does not help.
    const struct {
        std::string text;
        bool enabled;
        std::string endingTitle;
    } expected[] = {
        {"2023年「泣く」", false, ""},                   // index 6: 7 unreached, so no year
        {"2028年→2060年「試す」", true, ""},             // the beta is no ending here
        {"2029年→2050年「別れる」", true, "最後の舞台"}, // leads to an ending
        {"2030年「進む」", false, ""},                   // 11 unreached
        {"？？？？？", false, ""},                       // from 11, never visited
        {"？？？？？", false, ""},                       // from 12, never visited
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].button->isEnabled(), expected[i].enabled);
        EXPECT_EQ(rows[i].endingTitle, expected[i].endingTitle);
        EXPECT_EQ(rows[i].endingMark, !expected[i].endingTitle.empty());
        if (rows[i].mark) {
            // The ending's bar, 200 × 20 with its top-left 12 below the row's text centre at x 100, and
            // the ending's title centred on it, 22 below the text and at x 200.
            engine::Rect bar = Harness::getWorldBoundingBox(rows[i].mark);
            // The numbers agree with each other: the bar runs from 12 to 32 below the text and
            // from x 100 to 300, so its centre is 22 below and at x 200, where the title is
            // expected.
            float scale = ViewHelper::getScale();
            float textY = Harness::getWorldBoundingBox(rows[i].textLabel).getMidY();
            engine::Rect title = Harness::getWorldBoundingBox(rows[i].titleLabel);
            EXPECT_NEAR(bar.getMinX(), 100 * scale, 0.5f);
            EXPECT_NEAR(bar.getMaxY(), textY - 12 * scale, 0.5f);
            EXPECT_NEAR(bar.size.width, 200 * scale, 0.5f);
            EXPECT_NEAR(bar.size.height, 20 * scale, 0.5f);
            EXPECT_NEAR(title.getMidX(), 200 * scale, 0.5f);
            EXPECT_NEAR(title.getMidY(), textY - 22 * scale, 0.5f);
        }
    }
    EXPECT_EQ(sandbox.getPlayedSounds(), std::vector<std::string>(3, StoryFiles::SE_BUTTON));
}

TEST_F(EventSelectViewTest, ChoosingARowAsksForItsDestinationAndDisabledRowsDoNothing) {
    std::vector<DrawnRow> rows = getRows();
    sandbox.harness().tap(centreOfButton(rows[2].button));
    using Heard = StoryEventRecorder::Heard;
    // The data is the choice's start and destination, each followed by a semicolon: the third row
    // is the choice from 1 to 3.
    EXPECT_EQ(sandbox.host->events, (std::vector<Heard>{{"onViewEventSelected", "1;3;"}}));
    EXPECT_EQ(view->getParent(), sandbox.host);

    sandbox.harness().tap(centreOfButton(getButtons()[1]));
    sandbox.harness().tap(centreOfButton(getRows()[4].button)); // "？？？？？"
    EXPECT_EQ(sandbox.host->events.size(), 1u);
}

TEST_F(EventSelectViewTest, TheExtrasButtonOpensTheExtrasOverTheList) {
    Node* extras = view->getChildByTag(EventSelectView::extrasButtonTag);
    ASSERT_NE(extras, nullptr);
    sandbox.harness().tap(centreOfButton(extras));
    ASSERT_NE(dynamic_cast<ExtrasMenuView*>(view->getChildren().back()), nullptr);
    EXPECT_TRUE(sandbox.host->events.empty());
}

TEST_F(EventSelectViewTest, ClosingTellsTheParentAndLeaves) {
    // Closing takes the view off the host, which may hold the last reference; without this one,
    // reading getParent() below could touch a deleted view. The release at the end balances it.
    view->retain();
    sandbox.harness().tap(centreOfButton(getButtons()[2]));
    using Heard = StoryEventRecorder::Heard;
    EXPECT_EQ(sandbox.host->events, (std::vector<Heard>{{"onCloseEventSelectView", "(null)"}}));
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

// The refusal must be both a null result and a log line. The sandbox is built though nothing is
// shown, because the log is read through its framework.
TEST(EventSelectViewSetUpTest, WithoutParentThereIsNoList) {
    StorySandbox sandbox;
    Variant unused(0);
    EXPECT_EQ(EventSelectView::createWithParamParent(&unused, nullptr), nullptr);
    EXPECT_TRUE(sandbox.framework.hasLogLineContaining("needs a parent"));
}

} // namespace
