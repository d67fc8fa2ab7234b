#pragma once

#include "core/Masters.h"
#include "engine/base/Geometry.h"
#include "engine/scene/TableViewCell.h"

#include <string>

// One card of the product strip: background, name, world-line points, fuel cost and a state icon that
// tells why the product cannot be put. Recycled by the table; reDrawCell fills it for a product.
class ProductsSideTableViewCell : public engine::TableViewCell {
public:
    static constexpr int backgroundTag = 10000;
    static constexpr int nameTag = 10001;
    static constexpr int pointsTag = 10002;
    static constexpr int costTag = 10003;
    static constexpr int iconTag = 10020;
    // The frame the keyboard's card wears.
    static constexpr int focusTag = 10021;
    // Longer names are cut to nameCutLength characters and "…".
    static constexpr int nameMaxLength = 10;
    static constexpr int nameCutLength = 9;

    static ProductsSideTableViewCell* create();

    // The name as the card shows it: cut when too long, then broken after lineBreakAt characters
    // (0: one line).
    static std::string createShownName(const std::string& name, int lineBreakAt);
    // The cost text under the points.
    static std::string createCostText(int cost);

    // Creates the five children; reDrawCell places and fills them.
    void initCell();
    // Fills the card for a product row; the card's area is always 80 × 170 design units.
    void reDrawCell(const Product& product, const engine::Size& size, bool lastStageMode);
    // Frames the card as the one the arrow keys chose (Enter puts it).
    void setFocused(bool focused);
    bool isFocused() const;

protected:
    ProductsSideTableViewCell() = default;

private:
    void drawIcon(const Product& product, int cost, bool lastStageMode);
};
