/*
 * Hands out autoreleased cells and clears a recycled cell's index to INVALID_INDEX.
 */
#include "engine/scene/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->autorelease();
    return cell;
}

void TableViewCell::reset() {
    idx = INVALID_INDEX;
}

} // namespace engine
