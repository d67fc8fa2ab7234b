/*
 * Shows the bottom tab alone under a parent that records its events, and checks taps, fades, the
 * sliding background and the boost label. Positions come from world boxes divided into design
 * units, and the label's legibility from the pixels of the packaged button picture. Twelve harness
 * steps cover a whole fade or slide and six reach its middle, which is how the tests tell a
 * movement from a jump. The boost count is stored before a tab is created, so its label starts
 * with that number.
 */
#include "game/BottomTabView.h"

#include "GameViewSandbox.h"
#include "core/SavedKeyTable.h"
#include "engine/base/Image.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ViewHelper.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;

class BottomTabViewTest : public ::testing::Test {
protected:
    BottomTabView* createTab(int boostItems = 0) {
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::BOOST_ITEM), boostItems);
        BottomTabView* tab = BottomTabView::createWithParamParent(nullptr, &parent);
        sandbox.show(tab);
        ViewHelper::setOrigin(tab, 0, 165);
        return tab;
    }

    // Buttons count from 1 and their tags run on from firstButtonTag, so button 4 has
    // firstButtonTag + 3. The tap aims at the middle of the menu's first child, in world
    // coordinates.
    static engine::Vec2 getButtonCenter(BottomTabView* tab, int number) {
        engine::Node* menu = tab->getChildByTag(BottomTabView::firstButtonTag + number - 1);
        engine::Rect box = Harness::getWorldBoundingBox(menu->getChildren().front());
        return engine::Vec2(box.getMidX(), box.getMidY());
    }

    static engine::Label* getBoostLabel(BottomTabView* tab) {
        return dynamic_cast<engine::Label*>(tab->getChildByTag(BottomTabView::boostLabelTag));
    }

    // The background's top edge in design units of the tab's own space.
    static float getBackgroundTop(BottomTabView* tab) {
        // Node positions are in scaled units, so dividing by the scale lets one expected number
        // serve every screen size.
        return tab->getChildByTag(BottomTabView::backgroundTag)->getPosition().y / ViewHelper::getScale();
    }

    GameViewSandbox sandbox{{"Images/bottom_tab", "app_fonts"}};
    RecordingParent parent;
};

TEST_F(BottomTabViewTest, EachButtonReportsItsNumberUntilTheTabIsLocked) {
    BottomTabView* tab = createTab();
    for (int number = 1; number <= BottomTabView::buttonCount; ++number) {
        SCOPED_TRACE("button " + std::to_string(number));
        parent.events.clear();
        sandbox.harness.tap(getButtonCenter(tab, number));
        // Exactly one event is required, which also rules out a neighbouring button answering the
        // same tap; it stops the test before an empty list is indexed.
        ASSERT_EQ(parent.events.size(), 1u);
        EXPECT_EQ(parent.events[0].first, "bottomButtonPressed");
        EXPECT_EQ(parent.events[0].second, number);
    }

    parent.events.clear();
    tab->changeTouchableState(false, false);
    // Lets the fade run out, so the taps meet a tab that is locked and at rest.
    sandbox.harness.step(12);
    for (int number = 1; number <= BottomTabView::buttonCount; ++number)
        sandbox.harness.tap(getButtonCenter(tab, number));
    EXPECT_TRUE(parent.events.empty());

    tab->changeTouchableState(true, false);
    sandbox.harness.step(12);
    sandbox.harness.tap(getButtonCenter(tab, 2));
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].second, 2);
}

TEST_F(BottomTabViewTest, LockingFadesTheButtonsAndLabelOrTheWholeTab) {
    const struct {
        const char* name;
        bool fadeWhole;
        int tabOpacity;
        // The background's own opacity, which stays 255 even when the whole tab fades: there the
        // fade is set on the tab, and the children only take it over in their displayed opacity.
        int backgroundOpacity;
    } cases[] = {
        {"buttons and label only: the background stays", false, 255, 255},
        {"the whole tab", true, 0, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BottomTabView* tab = createTab();
        tab->changeTouchableState(false, c.fadeWhole);
        sandbox.harness.step(6);
        // Halfway through, the label must still be visible, which fails if locking hides it at
        // once.
        EXPECT_GT(tab->getChildByTag(BottomTabView::boostLabelTag)->getDisplayedOpacity(), 0);
        sandbox.harness.step(6);
        EXPECT_EQ(tab->getOpacity(), c.tabOpacity);
        EXPECT_EQ(tab->getChildByTag(BottomTabView::backgroundTag)->getOpacity(), c.backgroundOpacity);
        for (engine::Node* child : tab->getChildren()) {
            if (child->getTag() != BottomTabView::backgroundTag) {
                EXPECT_EQ(child->getDisplayedOpacity(), 0) << "child " << child->getTag();
            }
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                // Checked besides the opacity, since an invisible menu that is still enabled could
                // go on taking taps.
                EXPECT_FALSE(menu->isEnabled()) << "menu " << child->getTag();
            }
        }
        tab->removeFromParent();
    }
}

TEST_F(BottomTabViewTest, TheBackgroundSlidesBehindTheOpenPanelInAFifthOfASecond) {
    // The order counts: a single tab goes through all rows, and each slide starts where the row
    // before it ended. From information to power-up, and in the last row, the top is already in
    // place and nothing moves.
    const struct {
        BottomTabButton mode;
        bool open;
        float top;
    } cases[] = {
        {BottomTabButton::products, true, 240}, {BottomTabButton::info, true, 410},
        {BottomTabButton::powerUp, true, 410},  {BottomTabButton::shop, true, 480 - 110},
        {BottomTabButton::none, false, 170},    {BottomTabButton::products, false, 170},
    };
    BottomTabView* tab = createTab();
    EXPECT_FLOAT_EQ(getBackgroundTop(tab), 170);
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(int(c.mode)) + (c.open ? " open" : " closed"));
        float start = getBackgroundTop(tab);
        tab->onChangeMode(c.mode, c.open);
        sandbox.harness.step(6);
        // Only a row that moves has a middle to check. Sliding from 170 to 240, the edge must be
        // more than one unit away from both after six steps, so it has neither jumped nor barely
        // started.
        if (start != c.top) {
            float halfway = getBackgroundTop(tab);
            EXPECT_GT(std::abs(halfway - start), 1);
            EXPECT_GT(std::abs(halfway - c.top), 1);
        }
        sandbox.harness.step(6);
        EXPECT_NEAR(getBackgroundTop(tab), c.top, 1e-3);
    }
}

// Relative luminance contrast of two colours, from 1 (alike) to 21 (black on white).
double getContrastRatio(const engine::Color3B& a, const engine::Color3B& b) {
    // Undoes the sRGB curve of each channel before weighting it, because the stored values are not
    // proportional to light.
    auto luminance = [](const engine::Color3B& c) {
        auto linear = [](uint8_t channel) {
            double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    // Sorting the two luminances makes the result the same whichever colour is passed first.
    double lighter = std::max(luminance(a), luminance(b));
    double darker = std::min(luminance(a), luminance(b));
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour the boost button's picture shows under the middle of the boost label.
engine::Color3B getWellColourUnderLabel(BottomTabView* tab, engine::Label* label) {
    engine::Node* menu = tab->getChildByTag(BottomTabView::firstButtonTag + 3);
    engine::Rect picture = Harness::getWorldBoundingBox(menu->getChildren().front());
    engine::Rect text = Harness::getWorldBoundingBox(label);
    engine::Image image;
    EXPECT_TRUE(engine::PngCodec::decode(
        engine::FileUtils::getInstance()->getDataFromFile("Images/bottom_tab/boost_button.png"), image));
    // This function returns a value, so it cannot use ASSERT; a picture that failed to decode has
    // already been reported and must not be indexed.
    if (image.width == 0)
        return {};
    // Carries the label's middle over into the picture as a share of its width and height. World y
    // grows upwards and image rows run downwards, hence the distance from the top edge: a label a
    // quarter of the way down a picture 200 rows high reads row 50.
    int x = int((text.getMidX() - picture.getMinX()) / picture.size.width * float(image.width));
    int y = int((picture.getMaxY() - text.getMidY()) / picture.size.height * float(image.height));
    // Four bytes per pixel, row after row: in a picture 100 wide, x 3 and y 2 start at byte (2 *
    // 100 + 3) * 4 = 812.
    const uint8_t* pixel = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    // Through a transparent pixel the background would show, and the contrast worked out from this
    // colour would not be the one on the screen.
    EXPECT_EQ(pixel[3], 255) << "the well is opaque";
    return {pixel[0], pixel[1], pixel[2]};
}

TEST_F(BottomTabViewTest, TheBoostLabelShowsTheItemsLeftOrARunningBoost) {
    const struct {
        int items;
        const char* text;
    } cases[] = {{0, "残0回"}, {3, "残3回"}, {18, "残18回"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BottomTabView* tab = createTab(c.items);
        engine::Label* label = getBoostLabel(tab);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getColor(), (engine::Color3B{255, 255, 255}));
        // Changes the label and spends nothing: redrawing afterwards brings back the same number
        // of items.
        tab->execBoost();
        EXPECT_EQ(label->getString(), "起動中");
        EXPECT_EQ(label->getColor(), (engine::Color3B{255, 0, 0}));
        // Both texts read on the button's well as drawn: the usual 4.5 to 1.
        engine::Color3B well = getWellColourUnderLabel(tab, label);
        EXPECT_GE(getContrastRatio(label->getColor(), well), 4.5) << "running boost label";
        EXPECT_GE(getContrastRatio({255, 255, 255}, well), 4.5) << "items left";
        tab->reDrawBoostInfo();
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getColor(), (engine::Color3B{255, 255, 255}));
        // Measured after the redraw and for texts of different lengths, so the label has to stay
        // centred on the same point, 53 across and 125 up, and not grow from one edge.
        engine::Rect box = Harness::getWorldBoundingBox(label);
        EXPECT_NEAR(box.getMidX(), 53, 0.01);
        EXPECT_NEAR(box.getMidY(), 165 - 170 + 130, 0.01);
        tab->removeFromParent();
    }
}

// Up to 9:16 the open information panel stands at 410; on a taller screen it grows in proportion, its
// picture with it, so the panel still reaches the tab's foot. The shop stops 110 below a shorter
// screen's top (2:3, a tablet's 3:4), under the date and settings row.
TEST(BottomTabInfoPanelTest, TheInformationPanelGrowsWithScreensTallerThanNineBySixteen) {
    const struct {
        engine::Size frame;
        float top;
        float shopTop;
    } screens[] = {{{320, 480}, 410, 370},
                   {{720, 960}, 410, 370},
                   {{540, 960}, 410, 410},
                   {{540, 1170}, 499.7f, 410},
                   {{540, 1260}, 538.1f, 410}};
    // The expected tops follow from the frame heights at equal width: 410 * 1170 / 960 = 499.7 and
    // 410 * 1260 / 960 = 538.1.
    for (const auto& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.frame.width << "x" << screen.frame.height);
        GameViewSandbox sandbox({"Images/bottom_tab", "app_fonts"}, screen.frame);
        RecordingParent parent;
        BottomTabView* tab = BottomTabView::createWithParamParent(nullptr, &parent);
        ASSERT_NE(tab, nullptr);
        sandbox.harness.getScene()->addChild(tab);
        engine::Node* background = tab->getChildByTag(BottomTabView::backgroundTag);
        // Twenty steps are more than the twelve a slide takes, so the position read is the final
        // one.
        auto topAfter = [&](BottomTabButton mode) {
            tab->onChangeMode(mode, true);
            sandbox.harness.step(20);
            return background->getPosition().y / ViewHelper::getScale();
        };
        EXPECT_NEAR(topAfter(BottomTabButton::info), screen.top, 0.1);
        // Has to be read while the information panel is still open. The foot stays 10 above the
        // tab's origin, so the picture is 400 high with the top at 410 and about 490 with it at
        // 499.7: it is stretched and not just moved up.
        float height = background->getBoundingBox().size.height / ViewHelper::getScale();
        EXPECT_NEAR(screen.top - height, 10, 0.1);
        // Opened after the information panel on the same tab, so on tall screens the enlarged top
        // must also come back down to 410.
        EXPECT_NEAR(topAfter(BottomTabButton::powerUp), 410, 0.1);
        EXPECT_NEAR(topAfter(BottomTabButton::shop), screen.shopTop, 0.1);
    }
}

} // namespace
