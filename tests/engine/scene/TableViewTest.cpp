/*
 * Checks a table view that keeps cell objects just for the rows in view and reuses those scrolled
 * out. A data source with adjustable lengths feeds the table and counts the cells it had to make,
 * while a delegate records touches, highlights and offsets. Tests set offsets directly or send
 * touches through the harness, step frames where animation or drawing matters, then read the
 * container's children and the recorded lists. With ten 30-point cells in a 100-point view, the
 * usual setup, the resting offset runs from −200 to 0. Source and delegate are plain objects the
 * table points to, so they have to outlive it.
 */
#include "engine/scene/TableView.h"

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TableViewCell.h"
#include "support/Harness.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace {

// Cells of given widths (or heights); counts how many cell objects it ever made.
class SizedSource : public TableViewDataSource {
public:
    explicit SizedSource(std::vector<float> lengths) : lengths(std::move(lengths)) {}

    // The length is given for both width and height, so one source serves horizontal and vertical
    // tables.
    Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
        return {lengths[size_t(idx)], lengths[size_t(idx)]};
    }
    // Asks the table for a spare cell first and creates one only when there is none, so the size
    // of made shows how well reuse works. The index is ignored because the table itself gives the
    // cell its index and position.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            made.insert(cell);
        }
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return ssize_t(lengths.size()); }

    std::vector<float> lengths;
    std::set<TableViewCell*> made;
};

// Writes down taps, highlights and scroll offsets as the table reports them.
class RecordingDelegate : public TableViewDelegate {
public:
    void tableCellTouched(TableView* table, TableViewCell* cell) override {
        // The index is noted before the callback runs, since the callback may reload or remove the
        // table and the cell with it.
        touched.push_back(cell->getIdx());
        if (onTouched)
            onTouched(table, cell);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { marks.push_back(cell->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        // The shift by one keeps cell 0 distinct: highlighted it is 0, unhighlighted −1.
        marks.push_back(-1 - cell->getIdx());
    }
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset().x); }

    std::vector<ssize_t> touched;
    // Highlights as the index, unhighlights as −1 − index.
    std::vector<ssize_t> marks;
    std::vector<float> offsets;
    std::function<void(TableView*, TableViewCell*)> onTouched;
};

// The indices of the cells that exist, from the container's children.
std::vector<ssize_t> shownIndices(TableView* table) {
    std::vector<ssize_t> indices;
    for (Node* child : table->getContainer()->getChildren())
        if (auto* cell = dynamic_cast<TableViewCell*>(child))
            indices.push_back(cell->getIdx());
    // Children follow the order in which cells were added or reused, so they are sorted before
    // comparing.
    std::sort(indices.begin(), indices.end());
    return indices;
}

// Both ends are included: range(1, 4) is 1, 2, 3, 4, and a last below first gives an empty list.
std::vector<ssize_t> range(ssize_t first, ssize_t last) {
    std::vector<ssize_t> indices;
    for (ssize_t idx = first; idx <= last; ++idx)
        indices.push_back(idx);
    return indices;
}

// A horizontal table 100 × 50 at (10, 100) in the running scene.
class HorizontalTable : public ::testing::Test {
protected:
    // Refills the fixture's one source and builds a new table on it. A test that loads again must
    // first take the old table out of the scene, or both would be drawn and offered touches. The
    // recorded lists and the set of made cells are not cleared here.
    void load(std::vector<float> widths) {
        source.lengths = std::move(widths);
        table = TableView::create(&source, {100, 50});
        table->setDirection(ScrollView::Direction::Horizontal);
        table->setDelegate(&delegate);
        table->setPosition(10, 100);
        harness.getScene()->addChild(table);
        table->reloadData();
    }

    // The data source and delegate outlive the director that the harness tears down.
    SizedSource source{{}};
    RecordingDelegate delegate;
    Harness harness;
    TableView* table = nullptr;
};

// At offset −o the view shows content from o to o + 100, and a cell that merely touches an edge
// does not count. At −30 that is 30 to 130: cell 0 ends at 30 and is out, cell 4 starts at 120 and
// is in. The mixed widths start at 0, 50, 60, 70 and 150, so 55 to 155 shows cells 1 to 4.
TEST_F(HorizontalTable, OnlyCellsInOrPartlyInViewExist) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        float offset;
        std::vector<ssize_t> expected;
    };
    const std::vector<float> thirties(10, 30);
    const Case cases[] = {
        {"at the start", thirties, 0, range(0, 3)},
        {"view starts on a cell edge", thirties, -30, range(1, 4)},
        {"view ends on a cell edge", thirties, -20, range(0, 3)},
        {"cells cut at both ends", thirties, -15, range(0, 3)},
        {"at the end", thirties, -200, range(6, 9)},
        {"offset past the end by a drag", thirties, -280, range(9, 9)},
        {"mixed widths", {50, 10, 10, 80, 20}, -55, range(1, 4)},
        {"fewer cells than fit", {30, 30}, 0, range(0, 1)},
        {"no cells", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (table)
            table->removeFromParent();
        load(c.widths);
        // Offsets set directly are not clamped, which lets the case at −280 go past the end at
        // −200 as a drag would.
        table->setContentOffset({c.offset, 0});
        EXPECT_EQ(shownIndices(table), c.expected);
        // Each existing cell must sit at the sum of the widths before it; cellAtIndex gives null
        // for those out of view, but their widths still count.
        float start = 0;
        for (ssize_t idx = 0; idx < ssize_t(c.widths.size()); ++idx) {
            if (TableViewCell* cell = table->cellAtIndex(idx)) {
                EXPECT_EQ(cell->getPosition(), Vec2(start, 0)) << "cell " << idx;
            }
            start += c.widths[size_t(idx)];
        }
    }
}

TEST_F(HorizontalTable, CellsScrolledOutAreReusedForCellsScrolledIn) {
    load(std::vector<float>(10, 30));
    TableViewCell* first = table->cellAtIndex(0);
    TableViewCell* second = table->cellAtIndex(1);
    // The view from 0 to 100 cuts into cell 3 at 90, so four cells exist.
    ASSERT_EQ(source.made.size(), 4u);

    table->setContentOffset({-60, 0});
    EXPECT_EQ(shownIndices(table), range(2, 5));
    EXPECT_EQ(source.made.size(), 4u);
    // Content 60 to 160 needs cells 2 to 5. Cells 0 and 1 have left, and their two objects must
    // come back as 4 and 5 in either order, hence the sets.
    std::set<TableViewCell*> reused{table->cellAtIndex(4), table->cellAtIndex(5)};
    EXPECT_EQ(reused, (std::set<TableViewCell*>{first, second}));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    // Back and forth across the whole table never needs more cell objects than fit in view.
    for (float offset = -200; offset <= 0; offset += 7)
        table->setContentOffset({offset, 0});
    // Five is the most that can show at once: from 25 to 125 the view cuts cells 0 and 4 and holds
    // the three between.
    EXPECT_LE(source.made.size(), 5u);
}

// Five cells are 150 points long, so the lowest offset becomes 100 − 150 = −50 and the old −100 is
// pulled up to it. Longer content leaves −100 valid, and only the reset variant returns to 0.
TEST_F(HorizontalTable, ReloadKeepsTheOffsetWithinTheNewRange) {
    struct Case {
        const char* name;
        size_t cellsAfter;
        bool reset;
        float expectedOffset;
        std::vector<ssize_t> expectedCells;
    };
    const Case cases[] = {
        {"same cells", 10, false, -100, range(3, 6)},
        {"more cells", 20, false, -100, range(3, 6)},
        {"fewer cells: clamped to the new end", 5, false, -50, range(1, 4)},
        {"reset", 10, true, 0, range(0, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (table)
            table->removeFromParent();
        load(std::vector<float>(10, 30));
        table->setContentOffset({-100, 0});
        source.lengths.assign(c.cellsAfter, 30);
        c.reset ? table->reloadDataAndResetOffset() : table->reloadData();
        EXPECT_EQ(table->getContentOffset(), Vec2(c.expectedOffset, 0));
        EXPECT_EQ(shownIndices(table), c.expectedCells);
        EXPECT_EQ(table->getNumberOfCells(), ssize_t(c.cellsAfter));
    }
}

// Swaps in a source that hands out a marked cell once, to prove that the update really asks again
// and puts the answer in the old cell's place at 2 × 30 = 60.
TEST_F(HorizontalTable, UpdateCellAtIndexAsksForThatCellAgain) {
    load(std::vector<float>(10, 30));
    TableViewCell* before = table->cellAtIndex(2);
    TableViewCell* fresh = TableViewCell::create();
    fresh->setTag(77);
    struct OneOff : SizedSource {
        using SizedSource::SizedSource;
        TableViewCell* tableCellAtIndex(TableView* t, ssize_t idx) override {
            // The exchange empties the slot as it returns the cell, so later requests fall back to
            // normal reuse and the same object is never given out twice.
            return replacement ? std::exchange(replacement, nullptr) : SizedSource::tableCellAtIndex(t, idx);
        }
        TableViewCell* replacement = nullptr;
    } oneOff(source.lengths);
    oneOff.replacement = fresh;
    table->setDataSource(&oneOff);
    table->updateCellAtIndex(2);
    EXPECT_EQ(table->cellAtIndex(2), fresh);
    EXPECT_EQ(fresh->getPosition(), Vec2(60, 0));
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(shownIndices(table), range(0, 3));
    // The replaced cell waits for reuse.
    EXPECT_EQ(table->dequeueCell(), before);
    // oneOff dies at the end of this test, before the harness tears the table down, so the table
    // must not keep pointing to it.
    table->setDataSource(&source);
}

// A touch becomes a drag once the finger has moved far enough in any direction, and stays one even
// if it returns to where it began. Once dragging, the offset counts from the touch-down point: 65
// − 85 = −20, including the distance covered before the drag was recognised.
TEST_F(HorizontalTable, TapTouchesACellButADragDoesNot) {
    struct Case {
        const char* name;
        Vec2 down;
        std::vector<Vec2> moves;
        Vec2 up;
        std::vector<ssize_t> touched;
        float offsetAfter;
    };
    // Cell 2 covers world x 70–100, y 100–150 at offset 0.
    const Case cases[] = {
        {"tap on cell 2", {85, 120}, {}, {85, 120}, {2}, 0},
        {"wobble under the threshold", {85, 120}, {{90, 122}, {88, 118}}, {89, 121}, {2}, 0},
        {"drag to the left", {85, 120}, {{75, 120}, {65, 120}}, {65, 120}, {}, -20},
        {"drag and back to the same spot", {85, 120}, {{60, 120}, {85, 120}}, {85, 120}, {}, 0},
        {"vertical drag scrolls nothing but is no tap", {85, 110}, {{85, 140}}, {85, 140}, {}, 0},
        {"touch beside the table", {85, 160}, {}, {85, 160}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (table)
            table->removeFromParent();
        // The delegate is shared by all cases, so touches from the previous one must go.
        delegate.touched.clear();
        load(std::vector<float>(10, 30));
        harness.touchDown(c.down);
        for (const Vec2& point : c.moves)
            harness.touchMove(point);
        harness.touchUp(c.up);
        EXPECT_EQ(delegate.touched, c.touched);
        EXPECT_EQ(table->getContentOffset(), Vec2(c.offsetAfter, 0));
    }
}

TEST_F(HorizontalTable, PressedCellIsHighlightedUntilTheFingerDragsOrLifts) {
    load(std::vector<float>(10, 30));
    harness.touchDown({85, 120});
    EXPECT_EQ(delegate.marks, std::vector<ssize_t>{2});
    harness.touchMove({90, 120});
    EXPECT_EQ(delegate.marks, std::vector<ssize_t>{2});
    // Fifteen points from the touch-down is a drag, so the highlight ends here, and lifting the
    // finger must not report it a second time.
    harness.touchMove({70, 120});
    EXPECT_EQ(delegate.marks, (std::vector<ssize_t>{2, -3}));
    harness.touchUp({70, 120});
    EXPECT_EQ(delegate.marks, (std::vector<ssize_t>{2, -3}));

    // The drag left the offset at −15, so x 45 is content 45 − 10 + 15 = 50, inside cell 1.
    harness.tap({45, 120});
    EXPECT_EQ(delegate.marks, (std::vector<ssize_t>{2, -3, 1, -2}));
}

// While dragging, the offset may pass the start at 0; the release then starts the animation that
// brings it back.
TEST_F(HorizontalTable, DragFollowsTheFingerAndBouncesBackPastTheStart) {
    load(std::vector<float>(10, 30));
    harness.touchDown({50, 120});
    harness.touchMove({70, 120});
    EXPECT_TRUE(table->isDragging());
    EXPECT_EQ(table->getContentOffset(), Vec2(20, 0));
    harness.touchMove({90, 120});
    EXPECT_EQ(table->getContentOffset(), Vec2(40, 0));
    harness.touchUp({90, 120});
    EXPECT_TRUE(table->isScrollAnimating());

    // Back to 0 over BOUNCE_DURATION (9 frames of 1/60 s), linearly.
    for (int frame = 1; frame <= 8; ++frame) {
        harness.step();
        EXPECT_NEAR(table->getContentOffset().x, 40 * (1 - frame / 9.0f), 1e-3f) << "frame " << frame;
    }
    harness.step();
    // The last frame must land exactly on the limit, so this compares without a tolerance.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(table->isScrollAnimating());
}

// The finger's 40 points to the right would give 40 and its 450 to the left −450; both are clamped
// during the move, so the release has nothing to animate.
TEST_F(HorizontalTable, WithoutBounceADragStopsAtTheEnds) {
    load(std::vector<float>(10, 30));
    table->setBounceable(false);
    harness.touchDown({50, 120});
    harness.touchMove({90, 120});
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    harness.touchMove({-400, 120});
    EXPECT_EQ(table->getContentOffset(), Vec2(-200, 0));
    harness.touchUp({-400, 120});
    EXPECT_FALSE(table->isScrollAnimating());
}

TEST_F(HorizontalTable, OffsetInDurationStepsEachFrameAndTellsTheDelegate) {
    load(std::vector<float>(10, 30));
    // Loading may already have reported offsets; clearing leaves those of the slide alone.
    delegate.offsets.clear();
    // At 1/60 s a frame, 0.1 s is six steps of −20, with one delegate call in each.
    table->setContentOffsetInDuration({-120, 0}, 0.1f);
    harness.step(6);
    ASSERT_EQ(delegate.offsets.size(), 6u);
    for (size_t frame = 0; frame < 5; ++frame)
        EXPECT_NEAR(delegate.offsets[frame], -120.0f * float(frame + 1) / 6, 1e-3f) << "frame " << frame + 1;
    EXPECT_EQ(table->getContentOffset(), Vec2(-120, 0));
    EXPECT_EQ(shownIndices(table), range(4, 7));
    // One more frame shows that a finished slide stops reporting.
    harness.step();
    EXPECT_EQ(delegate.offsets.size(), 6u);
}

// Three of six frames reach −60. The touch ends the slide for good, so the five further frames
// with the finger down move nothing.
TEST_F(HorizontalTable, TouchStopsASlideWhereItIs) {
    load(std::vector<float>(10, 30));
    table->setContentOffsetInDuration({-120, 0}, 0.1f);
    harness.step(3);
    harness.touchDown({50, 120});
    harness.step(5);
    EXPECT_NEAR(table->getContentOffset().x, -60, 1e-3f);
    harness.touchUp({50, 120});
}

// Clips nest, so every push needs a pop, or later nodes would be drawn with the table's clip. The
// rectangle is in world coordinates: the table's position and its view size.
TEST_F(HorizontalTable, DrawingIsClippedToTheViewUnlessSwitchedOff) {
    load(std::vector<float>(10, 30));
    for (bool clip : {true, false}) {
        SCOPED_TRACE(clip ? "clipping" : "not clipping");
        table->setClippingToBounds(clip);
        harness.step();
        std::vector<Rect> pushed;
        int pops = 0;
        for (const DrawCommand& command : Director::getInstance()->getDrawList().getCommands()) {
            if (command.kind == DrawCommand::Kind::PushClip)
                pushed.push_back(command.clip);
            if (command.kind == DrawCommand::Kind::PopClip)
                ++pops;
        }
        std::vector<Rect> expected;
        if (clip)
            expected.push_back({10, 100, 100, 50});
        EXPECT_EQ(pushed, expected);
        EXPECT_EQ(pops, int(pushed.size()));
    }
}

// The callback runs while the table is still handling the touch. Emptying the autorelease pool
// there frees objects at once that would otherwise last until later, so a use of the cell or table
// after the callback would show up.
TEST_F(HorizontalTable, TouchedCallbackMayReloadOrRemoveTheTable) {
    load(std::vector<float>(10, 30));
    delegate.onTouched = [this](TableView* touched, TableViewCell*) {
        source.lengths.assign(3, 30);
        touched->reloadData();
        AutoreleasePool::getInstance().clear();
    };
    harness.tap({85, 120});
    // Three cells are 90 points long and fit in view, so the offset stays 0 and the second tap
    // hits cell 2 again.
    EXPECT_EQ(shownIndices(table), range(0, 2));

    delegate.onTouched = [](TableView* touched, TableViewCell*) {
        touched->removeFromParent();
        AutoreleasePool::getInstance().clear();
    };
    harness.tap({85, 120});
    // The table has been removed and may be destroyed, so the pointer is dropped; the last tap
    // must find nothing to touch.
    table = nullptr;
    EXPECT_EQ(delegate.touched, (std::vector<ssize_t>{2, 2}));
    harness.tap({85, 120});
    EXPECT_EQ(delegate.touched.size(), 2u);
}

// World y grows upwards, so scrolling down raises the offset. Ten cells of 20 in a view of 50
// start at 50 − 200 = −150, and adding 20 moves on by one cell. Two cells are shorter than the
// view and still hang from its top edge.
TEST(VerticalTable, CellZeroIsAtTheTopAndAShortListStaysThere) {
    struct Case {
        const char* name;
        size_t cells;
        float offsetFromTop; // how far the list is scrolled down
        std::vector<ssize_t> expected;
    };
    const Case cases[] = {
        {"at the top", 10, 0, range(0, 2)},
        {"scrolled by a cell", 10, 20, range(1, 3)},
        {"short list", 2, 0, range(0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the harness so that it is destroyed after it, while the table may still
        // point to it.
        SizedSource source(std::vector<float>(c.cells, 20));
        Harness harness;
        TableView* table = TableView::create(&source, {100, 50});
        harness.getScene()->addChild(table);
        table->reloadDataAndResetOffset();
        table->setContentOffset(table->getContentOffset() + Vec2(0, c.offsetFromTop));
        EXPECT_EQ(shownIndices(table), c.expected);
        // Cell 0's top edge is the view's top edge before scrolling.
        Vec2 top = table->cellAtIndex(c.expected.front())->convertToWorldSpace({0, 20});
        // The table stands at the origin, so its top is y 50. Scrolled by 20, cell 1 is first and
        // its top is 50 + 20 − 20 = 50.
        EXPECT_FLOAT_EQ(top.y, 50 + c.offsetFromTop - 20 * float(c.expected.front()));
    }
}

} // namespace
