#pragma once

#include "engine/scene/Node.h"

#include <sys/types.h>

namespace engine {

// One row (or column) of a TableView: the data source fills it, the table places it by index and
// recycles it once it scrolls out of view. Subclass it to keep references to the cell's parts.
class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;

    static TableViewCell* create();

    // The index the cell shows, or INVALID_INDEX while it waits for reuse.
    ssize_t getIdx() const { return idx; }
    void setIdx(ssize_t value) { idx = value; }
    // Forgets the index; called when the cell is recycled.
    virtual void reset();

protected:
    TableViewCell() = default;

private:
    ssize_t idx = INVALID_INDEX;
};

} // namespace engine
