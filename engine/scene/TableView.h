#pragma once

#include "engine/scene/ScrollView.h"

#include <sys/types.h>
#include <vector>

namespace engine {

class TableView;
class TableViewCell;

// Where a TableView gets its cells: how many, how big, and the cell for an index. Not owned by the
// table; it must outlive the table or be unset first.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell, unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView* table);
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx);
    // Should start from table->dequeueCell() and create a cell only when that gives null.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

// Told about taps on a TableView's cells, and (as a scroll delegate) about scrolling. Not owned.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A touch began and ended on this cell without dragging. The callback may reload the table or
    // remove it: the cell and the table stay alive until the callback returns.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell);
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell);
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell);
};

// A scroll view that shows a list of cells side by side (horizontal) or top to bottom (vertical),
// creating only the cells that are in the view or partly in it and reusing the ones that scroll
// out. Cell i starts where the sizes of cells 0 … i−1 add up to. Vertical tables put cell 0 at the
// top, and a short list stays at the top of the view. Starts vertical.
class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    ~TableView() override;

    void setDataSource(TableViewDataSource* value) { dataSource = value; }
    TableViewDataSource* getDataSource() const { return dataSource; }
    // Also the scroll delegate.
    void setDelegate(TableViewDelegate* value);
    TableViewDelegate* getDelegate() const { return tableDelegate; }
    // Changing direction after a load lays the table out anew from the start.
    void setDirection(Direction value) override;
    // A table that was never loaded loads when it enters the scene.
    void onEnter() override;

    // Asks the data source again for everything. The offset is kept, moved back into the new range.
    void reloadData();
    // The same, then scrolls back to the first cell.
    void reloadDataAndResetOffset();
    // A recycled cell to fill again, or null; it is autoreleased and no longer in the table.
    TableViewCell* dequeueCell();
    // The cell now showing this index, or null if it is out of view.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source for this index's cell again, if the index is in view.
    void updateCellAtIndex(ssize_t idx);
    ssize_t getNumberOfCells() const { return cellCount; }
    // Where cell idx's bottom-left corner sits in the container.
    Vec2 getCellPosition(ssize_t idx) const;

protected:
    TableView() = default;

    void onScroll() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    void reload(bool resetOffset);
    // Cumulative cell sizes along the scrolling axis and the container size that follows.
    void updateCellPositions();
    void updateContainerSize();
    // Makes the set of cells match what is in view.
    void layoutCells();
    // The first and last index at least partly in view; false when none is.
    bool getVisibleRange(ssize_t& first, ssize_t& last) const;
    // Asks the data source for the cell of an index and shows it there.
    void fillCell(ssize_t idx);
    // The cell index under a container point, or INVALID_INDEX.
    ssize_t indexAtContainerPoint(const Vec2& point) const;
    void recycleCell(TableViewCell* cell);
    void placeCell(TableViewCell* cell, ssize_t idx);
    void releaseTouchedCell();

    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* tableDelegate = nullptr;
    ssize_t cellCount = 0;
    // positions[i] is where cell i begins along the axis, measured from the start (left or top);
    // positions[cellCount] is the total length.
    std::vector<float> positions;
    // Children of the container in index order, owned through the scene graph.
    std::vector<TableViewCell*> cellsUsed;
    std::vector<RefPtr<TableViewCell>> cellsFreed;
    // The cell under a touch that has not dragged yet.
    RefPtr<TableViewCell> touchedCell;
    bool loaded = false;
    bool layingOut = false;
};

} // namespace engine
