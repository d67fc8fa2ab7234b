/*
 * Shows a long list with only the cells in view. A reload asks the data source for the count and
 * sizes, turns them into cumulative positions, sizes the container and moves it; each move reaches
 * layoutCells through onScroll. That recycles cells that left the view and fills indexes that came
 * in, so cells pass between the used list, the free queue and the data source. The used list is
 * kept in index order, because lookups search it by halves. Touches go through ScrollView first,
 * which decides whether they are drags, and what remains may be a tap.
 */
#include "engine/scene/TableView.h"

#include "engine/base/Log.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/TableViewCell.h"

#include <algorithm>

namespace engine {

Size TableViewDataSource::cellSizeForTable(TableView*) {
    return {};
}

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, ssize_t) {
    // Falls back to the common size, so a source with equal cells overrides only cellSizeForTable.
    return cellSizeForTable(table);
}

void TableViewDelegate::tableCellHighlight(TableView*, TableViewCell*) {}
void TableViewDelegate::tableCellUnhighlight(TableView*, TableViewCell*) {}
void TableViewDelegate::tableCellWillRecycle(TableView*, TableViewCell*) {}

TableView::~TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    table->autorelease();
    // Nothing loads here: loaded is still false, so setting the direction triggers no reload, and
    // the data source is first asked in onEnter or by an explicit reload.
    table->setDirection(Direction::Vertical);
    table->setViewSize(viewSize);
    table->setContainer(container ? container : Node::create());
    table->setDataSource(dataSource);
    return table;
}

void TableView::setDelegate(TableViewDelegate* value) {
    tableDelegate = value;
    // The base keeps its own pointer for scroll events, so both are set together.
    ScrollView::setDelegate(value);
}

void TableView::setDirection(Direction value) {
    if (value == getDirection())
        return;
    ScrollView::setDirection(value);
    if (loaded)
        reload(true);
}

void TableView::onEnter() {
    ScrollView::onEnter();
    if (!loaded && dataSource)
        reloadData();
}

void TableView::reloadData() {
    reload(false);
}

void TableView::reloadDataAndResetOffset() {
    reload(true);
}

void TableView::reload(bool resetOffset) {
    releaseTouchedCell();
    // recycleCell takes the cell out of cellsUsed, which is what ends this loop.
    while (!cellsUsed.empty())
        recycleCell(cellsUsed.back());

    cellCount = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (cellCount < 0) {
        Log::format("TableView", "data source reports %zd cells; showing none", cellCount);
        cellCount = 0;
    }
    // The order matters: the container's size comes from the positions, and the offset range below
    // comes from the container's size.
    updateCellPositions();
    updateContainerSize();
    // Set before the move below, because layoutCells does nothing until the table is loaded.
    loaded = true;

    // The start is the left end, or the top end for a vertical table.
    Vec2 offset = resetOffset ? Vec2(0, isHorizontal() ? 0 : getMinContainerOffset().y)
                              : clampOffset(getContentOffset());
    // Moves even if the offset is unchanged, since this call is what fills the emptied table. When
    // kept, an offset of -300 becomes -50 if the list shrinks to five cells of 50 in a view 200
    // high.
    moveContainerTo(offset);
}

void TableView::updateCellPositions() {
    // One entry more than there are cells, so cell i always ends at positions[i + 1] and an empty
    // table still has a total of 0.
    positions.assign(size_t(cellCount) + 1, 0);
    float along = 0;
    for (ssize_t idx = 0; idx < cellCount; ++idx) {
        positions[size_t(idx)] = along;
        Size size = dataSource->tableCellSizeForIndex(this, idx);
        // Negative sizes count as 0 so that positions never decrease, which the binary searches
        // rely on. Sizes 50, 30 and 40 give 0, 50, 80, 120.
        along += std::max(0.0f, isHorizontal() ? size.width : size.height);
    }
    positions[size_t(cellCount)] = along;
}

void TableView::updateContainerSize() {
    Node* container = getContainer();
    if (!container)
        return;
    const Size& view = getViewSize();
    float total = positions.back();
    // A short vertical list gets a container as high as the view, which keeps its cells at the
    // top: with a total of 120 in a view of 200, a first cell of 50 sits at y = 150.
    container->setContentSize(isHorizontal() ? Size(total, view.height)
                                             : Size(view.width, std::max(total, view.height)));
}

Vec2 TableView::getCellPosition(ssize_t idx) const {
    if (idx < 0 || idx >= cellCount)
        return {};
    if (isHorizontal())
        return {positions[size_t(idx)], 0};
    float height = getContainer() ? getContainer()->getContentSize().height : 0;
    // Positions run down from the top while y runs up, so a cell's bottom edge is the height minus
    // the position where the next cell begins.
    return {0, height - positions[size_t(idx) + 1]};
}

bool TableView::getVisibleRange(ssize_t& first, ssize_t& last) const {
    Node* container = getContainer();
    if (!container || cellCount == 0)
        return false;
    Vec2 offset = getContentOffset();
    const Size& view = getViewSize();
    float start, end;
    if (isHorizontal()) {
        // A scale of 0 is replaced by 1 to avoid dividing by it.
        float scale = container->getScaleX() != 0 ? container->getScaleX() : 1;
        start = -offset.x / scale;
        end = start + view.width / scale;
    } else {
        // Distances from the container's top edge, which is where cell 0 begins.
        float scale = container->getScaleY() != 0 ? container->getScaleY() : 1;
        float height = container->getContentSize().height;
        float bottom = -offset.y / scale;
        // With height 500, view 200 and offset -300 at scale 1, bottom is 300, so the view covers
        // 0 to 200 from the top.
        start = height - (bottom + view.height / scale);
        end = height - bottom;
    }
    // Partly in view means overlapping the view with a non-empty stretch: a cell that only
    // touches an edge is out.
    auto begin = positions.begin();
    // The first cell that ends after start, and the last that begins before end. With positions 0,
    // 50, 80, 120 and a view from 50 to 80, both searches give cell 1; cells 0 and 2 only touch
    // the edges.
    first = std::upper_bound(begin + 1, positions.end(), start) - (begin + 1);
    last = std::lower_bound(begin, begin + cellCount, end) - begin - 1;
    return first <= last && first < cellCount && last >= 0;
}

ssize_t TableView::indexAtContainerPoint(const Vec2& point) const {
    // Checked before positions.back(), since positions is empty until the first load.
    if (cellCount == 0 || !getContainer())
        return TableViewCell::INVALID_INDEX;
    float along = isHorizontal() ? point.x : getContainer()->getContentSize().height - point.y;
    if (along < 0 || along >= positions.back())
        return TableViewCell::INVALID_INDEX;
    // The last cell that begins at or before the point: with positions 0, 50, 80, a point at 50
    // belongs to cell 1. Cells of size 0 are passed over.
    ssize_t idx = std::upper_bound(positions.begin(), positions.end(), along) - positions.begin() - 1;
    return std::clamp<ssize_t>(idx, 0, cellCount - 1);
}

void TableView::onScroll() {
    layoutCells();
    ScrollView::onScroll();
}

void TableView::layoutCells() {
    if (!loaded || layingOut)
        return;
    // The data source runs inside; a reload it asks for must not re-enter half-way.
    layingOut = true;
    ssize_t first = 0, last = -1;
    if (!dataSource || !getVisibleRange(first, last)) {
        // getVisibleRange may have written to both even when it returns false, so they are set
        // back to an empty range, which recycles every used cell.
        first = 0;
        last = -1;
    }
    // Collected first, because recycleCell erases from cellsUsed and would upset a loop over it.
    std::vector<TableViewCell*> outOfView;
    for (TableViewCell* cell : cellsUsed)
        if (cell->getIdx() < first || cell->getIdx() > last)
            outOfView.push_back(cell);
    // Recycling comes before filling so that dequeueCell can offer these cells again in the same
    // pass.
    for (TableViewCell* cell : outOfView)
        recycleCell(cell);
    for (ssize_t idx = first; idx <= last; ++idx)
        if (!cellAtIndex(idx))
            fillCell(idx);
    layingOut = false;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto found =
        std::lower_bound(cellsUsed.begin(), cellsUsed.end(), idx,
                         [](const TableViewCell* cell, ssize_t value) { return cell->getIdx() < value; });
    return found != cellsUsed.end() && (*found)->getIdx() == idx ? *found : nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!dataSource || idx < 0 || idx >= cellCount) {
        Log::format("TableView", "no cell %zd to update (the table has %zd)", idx, cellCount);
        return;
    }
    ssize_t first, last;
    // An index out of view needs nothing now, as its cell is asked for when it scrolls in. Sizes
    // are not asked for again here; a cell that changed size needs a reload.
    if (getVisibleRange(first, last) && idx >= first && idx <= last)
        fillCell(idx);
}

void TableView::fillCell(ssize_t idx) {
    // The old cell is recycled first, so the data source may get that same cell back from
    // dequeueCell.
    if (TableViewCell* showing = cellAtIndex(idx))
        recycleCell(showing);
    // Held here because the erase below may drop the free queue's reference to it.
    RefPtr<TableViewCell> cell(dataSource->tableCellAtIndex(this, idx));
    if (!cell) {
        Log::format("TableView", "data source gave no cell for index %zd", idx);
        return;
    }
    // A data source that keeps its own cells may hand back one that waits for reuse, or one that
    // is showing another index; either way it moves here.
    std::erase_if(cellsFreed, [&cell](const auto& freed) { return freed.get() == cell.get(); });
    std::erase(cellsUsed, cell.get());
    if (cell->getParent() && cell->getParent() != getContainer()) {
        Log::format("TableView", "cell for index %zd already has another parent; not shown", idx);
        return;
    }
    placeCell(cell.get(), idx);
}

void TableView::placeCell(TableViewCell* cell, ssize_t idx) {
    cell->setIdx(idx);
    cell->setPosition(getCellPosition(idx));
    // A cell moved over from another index is already in the container and must not be added
    // twice.
    if (!cell->getParent())
        getContainer()->addChild(cell);
    auto at =
        std::lower_bound(cellsUsed.begin(), cellsUsed.end(), idx,
                         [](const TableViewCell* used, ssize_t value) { return used->getIdx() < value; });
    cellsUsed.insert(at, cell);
}

void TableView::recycleCell(TableViewCell* cell) {
    // Keeps the cell alive through the delegate calls and its removal from the container.
    RefPtr<TableViewCell> keep(cell);
    if (touchedCell.get() == cell)
        releaseTouchedCell();
    // Told before reset and removal, while the cell is still in place as it was shown.
    if (tableDelegate)
        tableDelegate->tableCellWillRecycle(this, cell);
    std::erase(cellsUsed, cell);
    cell->reset();
    cellsFreed.push_back(keep);
    if (cell->getParent())
        cell->removeFromParentAndCleanup(true);
}

TableViewCell* TableView::dequeueCell() {
    if (cellsFreed.empty())
        return nullptr;
    // The cell that has waited longest goes out first.
    RefPtr<TableViewCell> cell = cellsFreed.front();
    cellsFreed.erase(cellsFreed.begin());
    // The queue's reference goes to the pool: the data source has until the frame ends to use it.
    cell->retain();
    cell->autorelease();
    return cell.get();
}

void TableView::releaseTouchedCell() {
    // Emptied before the callback, so a delegate that reloads the table from it does not cause a
    // second unhighlight.
    RefPtr<TableViewCell> cell = std::move(touchedCell);
    touchedCell.reset();
    if (cell && tableDelegate)
        tableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch) {
    if (!ScrollView::onTouchBegan(touch))
        return false;
    // The base has accepted the touch, so the container exists and any slide has stopped. A touch
    // that hits no cell is still claimed, for dragging.
    ssize_t idx = indexAtContainerPoint(getContainer()->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* cell = cellAtIndex(idx)) {
        touchedCell = cell;
        if (tableDelegate)
            tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch) {
    // The base runs first, because it updates isTouchMoved and may scroll the touched cell out of
    // view, which already releases it.
    ScrollView::onTouchMoved(touch);
    if (touchedCell && isTouchMoved())
        releaseTouchedCell();
}

void TableView::onTouchEnded(Touch* touch) {
    // Taken out of the member so that a recycle during this method does not unhighlight the cell a
    // second time.
    RefPtr<TableViewCell> cell = std::move(touchedCell);
    touchedCell.reset();
    ScrollView::onTouchEnded(touch);
    if (!cell)
        return;
    // A tap: no drag, lifted inside the view over the same cell, which is still showing.
    bool tap =
        !isTouchMoved() && isTouchInside(touch) && cell->getIdx() != TableViewCell::INVALID_INDEX &&
        cellAtIndex(cell->getIdx()) == cell.get() &&
        indexAtContainerPoint(getContainer()->convertToNodeSpace(touch->getLocation())) == cell->getIdx();
    if (tableDelegate)
        tableDelegate->tableCellUnhighlight(this, cell.get());
    // The tap was worked out before the unhighlight callback, which may change the table; the
    // delegate is checked again because that callback may also unset it.
    if (tap && tableDelegate)
        tableDelegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch) {
    // A cancelled touch only loses its highlight; tableCellTouched is not called for it.
    releaseTouchedCell();
    ScrollView::onTouchCancelled(touch);
}

} // namespace engine
