/*
 * Checks the bar at the top of the stage: how a route's divergence bands are laid out along it,
 * and how fuel, date, marker and experience are shown and stored. The layout is tested first as
 * plain arithmetic through UpperTabView::layoutBar, and the view tests then use the same function
 * to say where the sprites must be. The fixture writes the master tables and stored values before
 * it creates a bar, and the tests read the result back from child nodes, the log and the store.
 */
#include "game/UpperTabView.h"

#include "GameViewSandbox.h"
#include "core/SavedKeyTable.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;
using Segment = UpperTabView::BarSegment;
// The band number that marks the black stretch before the first band, which stands for no route.
constexpr int leadIn = Segment::leadInBand;

// The bar runs from x 45 to 275, 230 units for the highest divergence. A band is as wide as its
// share, 230 * (high - low) / max, and starts where the previous one ended; the last drawn band
// takes what is left. A band of 101 to 200 out of 300 is thus 99 * 230 / 300 = 75.9 wide.
TEST(UpperTabBarLayoutTest, BandsFillTheBarFromLeftToRightWhateverTheirValues) {
    const struct {
        const char* name;
        std::vector<int> lows, highs;
        // The divergence that the bar's full 230 units stand for.
        int maxDivergence;
        // Band, x, width and label x. The first label sits at 40 % of its band. A later one takes
        // that point cut to a whole number, or 55 past the previous label if that is further
        // right: 91 + 0.4 * 184 = 164.6 gives 164, while 68 + 0.4 * 23 = 77.2 gives way to 54.2 +
        // 55 = 109.2.
        std::vector<Segment> expected;
    } cases[] = {
        {"first band at 0: no lead-in, the last band ends at 275",
         {0, 101, 201},
         {100, 200, 300},
         300,
         {{0, 45, 230.0f / 3, 45 + 0.4f * 230 / 3},
          {1, 45 + 230.0f / 3, 99 * 230.0f / 300, 152},
          {2, 45 + 230.0f / 3 + 99 * 230.0f / 300, 275 - (45 + 230.0f / 3 + 99 * 230.0f / 300), 228}}},
        {"first band at 50 of 300: a black lead-in of 38",
         {50},
         {300},
         300,
         {{leadIn, 45, 38, 0}, {0, 83, 192, 83 + 0.4f * 192}}},
        {"short bands: each label keeps 55 from the one before",
         {0, 10, 20},
         {10, 20, 100},
         100,
         {{0, 45, 23, 54.2f}, {1, 68, 23, 54.2f + 55}, {2, 91, 184, 54.2f + 110}}},
        {"a wide second band: its label sits at 40 % of it",
         {0, 20},
         {20, 100},
         100,
         {{0, 45, 46, 45 + 0.4f * 46}, {1, 91, 184, 164}}},
        {"overlapping bands: nothing left for the last, width 0",
         {0, 0, 0},
         {100, 100, 100},
         100,
         {{0, 45, 230, 45 + 92}, {1, 275, 230, 367}, {2, 505, 0, 505}}},
        {"a band whose high is below its low is drawn 0 wide",
         {0, 80, 90},
         {60, 40, 100},
         100,
         {{0, 45, 138, 100.2f}, {1, 183, 0, 183}, {2, 183, 92, 238}}},
        {"no band above 0: nothing is drawn", {0}, {0}, 0, {}},
        {"no band at all", {}, {}, 0, {}},
        {"a fourth band has no colour and is not drawn",
         {0, 10, 20, 30},
         {10, 20, 30, 40},
         40,
         {{0, 45, 57.5f, 68}, {1, 102.5f, 57.5f, 125}, {2, 160, 115, 206}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Static and free of any scene, so no sandbox is needed for these cases.
        std::vector<Segment> segments = UpperTabView::layoutBar(c.lows, c.highs, c.maxDivergence);
        // Stops the test on a different count, because the loop indexes both lists by the same
        // number.
        ASSERT_EQ(segments.size(), c.expected.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            EXPECT_EQ(segments[i].band, c.expected[i].band);
            EXPECT_NEAR(segments[i].x, c.expected[i].x, 1e-3);
            EXPECT_NEAR(segments[i].width, c.expected[i].width, 1e-3);
            // Checked apart from the expected width, whose tolerance would let a tiny negative
            // value through.
            EXPECT_GE(segments[i].width, 0);
            // The lead-in has no label, so the 0 in its table row is only a filler.
            if (c.expected[i].band != leadIn) {
                EXPECT_NEAR(segments[i].labelX, c.expected[i].labelX, 1e-3);
            }
        }
    }
}

class UpperTabViewTest : public ::testing::Test {
protected:
    // Route 0 with the given stage rows; fuel, divergence and experience stored first.
    UpperTabView* createBar(const std::vector<std::string>& stageRows, int divergence = 0, int exp = 0) {
        // Tables and stored values have to be in place before the view is created below, because
        // it is built from them.
        sandbox.writeMaster("stage_master.csv", stageRows);
        // Route 0 carries the year 2010, which the date label is expected to show.
        sandbox.writeMaster("route_master.csv", {"0,2010,a,b,0,0", "1,2011,a,b,0,0"});
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 500);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE), divergence);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_EXP), exp);
        UpperTabView* bar = UpperTabView::createWithParamParent(nullptr, &parent);
        sandbox.show(bar);
        // Fixes the bar's place so that world positions can be written as numbers; the tests count
        // heights up from 480 - 120 = 360.
        ViewHelper::setOrigin(bar, 0, 480);
        return bar;
    }

    // The drawn pieces of the world line: sprites of the segment picture, in drawing order.
    static std::vector<engine::Sprite*> findSprites(UpperTabView* bar, const std::string& picture) {
        // Sprites are recognised by comparing texture pointers, which relies on the cache giving
        // the same texture for the same path.
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(picture);
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : bar->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
                sprite && sprite->getTexture() == texture)
                found.push_back(sprite);
        return found;
    }

    // A missing label gives a text no expectation matches, so the comparison fails instead of
    // crashing.
    static std::string getText(UpperTabView* bar, int tag) {
        auto* label = dynamic_cast<engine::Label*>(bar->getChildByTag(tag));
        return label ? label->getString() : "(no label)";
    }

    // Expects the marker to exist: there is no null check, and even a bar without bands has one.
    static float getMarkerCenterX(UpperTabView* bar) {
        return Harness::getWorldBoundingBox(bar->getChildByTag(UpperTabView::markerTag)).getMidX();
    }

    GameViewSandbox sandbox{{"Images/upper_tab", "Images/info", "app_fonts"}};
    // Handed to every bar as its parent.
    RecordingParent parent;
};

constexpr const char* segmentPicture = "Images/upper_tab/sekaisen_rect.png";

TEST_F(UpperTabViewTest, TheBarDrawsTheRoutesBandsWithTheirColoursAndLabels) {
    // The third column is the route a row belongs to, the fourth the route its band leads to and
    // the fifth the band. The third row belongs to route 1, so its 0-999 must neither be drawn nor
    // stretch the scale.
    UpperTabView* bar = createBar(
        {"1,1,0,1,50-120,a,0", "2,1,0,2,121-200,b,0", "3,1,1,3,0-999,c,0", "4,1,0,3,201-300,c,0"}, 40, 2);
    EXPECT_EQ(bar->getBandLows(), (std::vector<int>{50, 121, 201}));
    EXPECT_EQ(bar->getBandRouteIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(bar->getMaxDivergence(), 300);

    std::vector<engine::Sprite*> pieces = findSprites(bar, segmentPicture);
    std::vector<Segment> layout = UpperTabView::layoutBar(bar->getBandLows(), bar->getBandHighs(), 300);
    // One lead-in, because the first band starts at 50 and not at 0, and three bands.
    ASSERT_EQ(pieces.size(), 4u);
    // In drawing order: the black lead-in, then one colour for each band.
    const engine::Color3B colors[] = {{0, 0, 0}, {255, 128, 128}, {255, 255, 128}, {128, 128, 255}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        engine::Rect box = Harness::getWorldBoundingBox(pieces[i]);
        EXPECT_NEAR(box.getMinX(), layout[i].x, 0.01);
        EXPECT_NEAR(box.size.width, layout[i].width, 0.01);
        // The strip's upper edge is at 360 + 82 = 442 and it is 18 high, so it covers 424 to 442.
        EXPECT_NEAR(box.getMaxY(), 480 - 120 + 82, 0.01);
        EXPECT_NEAR(box.size.height, 18, 0.01);
        EXPECT_EQ(pieces[i]->getColor(), colors[i]);
    }
    // 50 of 300 over 230 units is 38.33, cut to a whole 38.
    EXPECT_NEAR(layout[0].width, 38, 1e-3);
    EXPECT_NEAR(Harness::getWorldBoundingBox(pieces.back()).getMaxX(), 275, 0.01);

    EXPECT_EQ(getText(bar, UpperTabView::fuelLabelTag), "FUEL 500");
    EXPECT_EQ(getText(bar, UpperTabView::dateLabelTag), "西暦 2010年");
    EXPECT_EQ(getText(bar, UpperTabView::divergenceLabelTag), "現在値 40");
    std::vector<std::string> bandLabels;
    // The bar's fixed labels have tags from 10000 up, so the limit leaves just the bands' own
    // labels.
    for (engine::Node* child : bar->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getTag() < 10000)
            bandLabels.push_back(label->getString());
    EXPECT_EQ(bandLabels, (std::vector<std::string>{"50〜", "121〜", "201〜"}));
    // 40 of 300 over 230 units: 30.67, truncated.
    EXPECT_NEAR(getMarkerCenterX(bar), 45 + 30, 0.01);
}

TEST_F(UpperTabViewTest, EachLeaderLineRunsFromItsBandUpToItsLabel) {
    // The narrow second band forces a slanted line. It starts at 60.33 and is 6.9 wide, but its
    // label is pushed to 51.13 + 55 = 106.13, so the line has to run about 45 to the right while
    // it rises 13.
    UpperTabView* bar = createBar({"1,1,0,1,0-20,a,0", "2,1,0,2,21-30,b,0", "3,1,0,3,31-300,c,0"});
    std::vector<Segment> layout = UpperTabView::layoutBar(bar->getBandLows(), bar->getBandHighs(), 300);
    std::vector<engine::Sprite*> lines = findSprites(bar, "Images/upper_tab/line_sprite.png");
    // The first band starts at 0, so there is no lead-in and line i belongs to segment i.
    ASSERT_EQ(lines.size(), layout.size());
    const float top = 480 - 120;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("band " + std::to_string(i));
        // The picture's left and right ends, through the turn the engine gives the sprite.
        const engine::Size& size = lines[i]->getContentSize();
        // The full transform keeps the sprite's rotation; a bounding box would lose which corners
        // the line joins.
        engine::AffineTransform toWorld = lines[i]->getNodeToWorldTransform();
        engine::Vec2 left = toWorld.apply(engine::Vec2(0, size.height / 2));
        engine::Vec2 right = toWorld.apply(engine::Vec2(size.width, size.height / 2));
        // The lower end is a tenth of the way into the band, and the upper end is at the label's
        // x, 13 units higher.
        engine::Vec2 band(layout[i].x + 0.1f * layout[i].width, top + 72);
        engine::Vec2 label(layout[i].labelX, top + 85);
        // Either end may be the band's: the line has no direction.
        bool leftAtBand = std::abs(left.x - band.x) < std::abs(left.x - label.x);
        engine::Vec2 atBand = leftAtBand ? left : right;
        engine::Vec2 atLabel = leftAtBand ? right : left;
        EXPECT_NEAR(atBand.x, band.x, 0.05);
        EXPECT_NEAR(atBand.y, band.y, 0.05);
        EXPECT_NEAR(atLabel.x, label.x, 0.05);
        EXPECT_NEAR(atLabel.y, label.y, 0.05);
    }
}

// A bad row costs only itself: the good rows beside it still set the bands and the scale. A fourth
// band is dropped from the scale too, so the maximum there is 30 and not 90. A lone band of 0-0 is
// kept in the list, but with a maximum of 0 there is nothing to draw.
TEST_F(UpperTabViewTest, BadStageRowsAreSkippedWithALogLine) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<int> lows;
        int maxDivergence;
        const char* logged;
    } cases[] = {
        {"a short row", {"1,1,0,1", "2,1,0,2,0-80,b,0"}, {0}, 80, "has no band"},
        {"a row of one column", {"1", "2,1,0,2,0-80,b,0"}, {0}, 80, "has no route"},
        {"a band without \"-\"", {"1,1,0,1,100,a,0", "2,1,0,2,0-80,b,0"}, {0}, 80, "is not low-high"},
        {"a band with three numbers",
         {"1,1,0,1,0-10-20,a,0", "2,1,0,2,5-60,b,0"},
         {5},
         60,
         "is not low-high"},
        {"a fourth band",
         {"1,1,0,1,0-10,a,0", "2,1,0,2,11-20,b,0", "3,1,0,3,21-30,c,0", "4,1,0,4,31-90,d,0"},
         {0, 11, 21},
         30,
         "more than 3 bands"},
        {"no row for the route", {"1,1,7,1,0-10,a,0"}, {}, 0, "has no band to draw"},
        {"only a band at 0", {"1,1,0,1,0-0,a,0"}, {0}, 0, "has no band to draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.core.restart();
        UpperTabView* bar = createBar(c.rows);
        EXPECT_EQ(bar->getBandLows(), c.lows);
        EXPECT_EQ(bar->getMaxDivergence(), c.maxDivergence);
        EXPECT_TRUE(sandbox.hasLogLineContaining(c.logged));
        // The expected count comes from the layout, so it includes a lead-in where there is one:
        // the band 5-60 gives two pieces.
        EXPECT_EQ(findSprites(bar, segmentPicture).size(),
                  UpperTabView::layoutBar(c.lows, bar->getBandHighs(), c.maxDivergence).size());
        // The cases share the fixture's scene, so each bar is taken away before the next is shown.
        bar->removeFromParent();
    }
}

TEST_F(UpperTabViewTest, ARouteWithoutBandKeepsTheMarkerAtTheStartAndStoresNoDivergence) {
    UpperTabView* bar = createBar({});
    // With no band the highest divergence is 0, so the 30 points are cut to 0 both in the store
    // and in the label.
    bar->addWorldLinePoint(30);
    // Longer than the marker's glide of 12 frames, so a wrong move would have finished by now.
    sandbox.harness.step(20);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 0);
    EXPECT_NEAR(getMarkerCenterX(bar), 45, 0.01);
    EXPECT_EQ(getText(bar, UpperTabView::divergenceLabelTag), "現在値 0");
}

TEST_F(UpperTabViewTest, TheMarkerJumpsFirstThenGlidesAndNeverPassesTheBarsEnd) {
    UpperTabView* bar = createBar({"1,1,0,1,0-100,a,0", "2,1,0,2,101-200,b,0"}, 50);
    // The stored 50 of 200 gives 57.5 units, cut to 57. The marker is there without any frame
    // having run: a new bar places it directly.
    EXPECT_NEAR(getMarkerCenterX(bar), 45 + 57, 0.01);

    bar->addWorldLinePoint(500);
    // 50 + 500 is capped at the route's highest value, 200. Store and label change at once, ahead
    // of the marker's movement.
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 200);
    EXPECT_EQ(getText(bar, UpperTabView::divergenceLabelTag), "現在値 200");
    // 0.2 s at 60 frames a second: on its way after 6 frames, there after 12.
    sandbox.harness.step(6);
    float halfway = getMarkerCenterX(bar);
    // The limits lie half a unit inside the possible start and end, so the marker must really be
    // between them.
    EXPECT_GT(halfway, 102.5f);
    EXPECT_LT(halfway, 274.5f);
    sandbox.harness.step(6);
    EXPECT_NEAR(getMarkerCenterX(bar), 275, 0.01);
}

TEST_F(UpperTabViewTest, ExperienceFillsOneCellPerProductUpToSix) {
    UpperTabView* bar = createBar({"1,1,0,1,0-100,a,0"}, 0, 0);
    auto* fill = dynamic_cast<engine::Sprite*>(bar->getChildByTag(UpperTabView::expFillTag));
    ASSERT_NE(fill, nullptr);
    // With no product put the fill is hidden, not drawn with a width of 0.
    EXPECT_FALSE(fill->isVisible());
    // The texture rectangle is in points while a cell is 40 pixels of the picture, so the expected
    // width is scaled: three products show 120 pixels' worth.
    float pointsPerPixel = 1 / engine::Director::getInstance()->getContentScaleFactor();
    for (int exp = 1; exp <= 7; ++exp) {
        SCOPED_TRACE("put " + std::to_string(exp));
        // Asked before the put, so the gauge must not report full while it holds five or fewer.
        EXPECT_FALSE(bar->isExpMax());
        bar->addExp();
        int expected = std::min(exp, 6);
        EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_EXP)), expected);
        EXPECT_TRUE(fill->isVisible());
        EXPECT_NEAR(fill->getTextureRect().size.width, 40.0f * float(expected) * pointsPerPixel, 1e-3);
        EXPECT_EQ(bar->isExpMax(), expected == 6);
        if (expected == 6)
            break;
    }
    // The gauge is 100 × 20 with its top-left at (218, 32) of the bar.
    engine::Rect track = Harness::getWorldBoundingBox(bar->getChildByTag(UpperTabView::expTrackTag));
    // World height 360, from which the gauge's edges at 12 and 32 are counted.
    const float top = 480 - 120;
    EXPECT_NEAR(track.getMinX(), 218, 1e-3);
    EXPECT_NEAR(track.getMaxX(), 318, 1e-3);
    EXPECT_NEAR(track.getMinY(), top + 12, 1e-3);
    EXPECT_NEAR(track.getMaxY(), top + 32, 1e-3);
}

// Adding to INT_MAX would overflow a signed int, which is undefined in C++. The stored extremes
// must therefore end at the limits: maxExp for the experience, and 100, the top of the only band,
// for the divergence.
TEST_F(UpperTabViewTest, StoredValuesAtTheTopOfTheRangeSaturateInsteadOfOverflowing) {
    UpperTabView* bar = createBar({"1,1,0,1,0-100,a,0"}, INT_MAX, INT_MAX);
    bar->addExp();
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_EXP)),
              UpperTabView::maxExp);
    bar->addWorldLinePoint(INT_MAX);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_DIVERGENCE)), 100);
}

TEST_F(UpperTabViewTest, BandsLeadingToFoundRoutesShowTheDoneIcon) {
    // Stored before the bar is created, since the icons are expected as soon as it exists. The
    // index 2 is the route a band leads to, not the band's position.
    GameViewSandbox::storeInt(
        VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), 2), 1);
    UpperTabView* bar = createBar({"1,1,0,1,0-100,a,0", "2,1,0,2,101-200,b,0", "3,1,0,3,201-300,c,0"});
    std::vector<engine::Sprite*> icons = findSprites(bar, "Images/info/route_done_icon.png");
    ASSERT_EQ(icons.size(), 1u);
    std::vector<Segment> layout = UpperTabView::layoutBar(bar->getBandLows(), bar->getBandHighs(), 300);
    // The icon is centred on its band: 121.67 + 0.5 * 75.9 = 159.62. Index 1 is the second band
    // because a first band at 0 has no lead-in before it.
    EXPECT_NEAR(Harness::getWorldBoundingBox(icons[0]).getMidX(), layout[1].x + 0.5f * layout[1].width, 0.01);
}

} // namespace
