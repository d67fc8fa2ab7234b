/*
 * Stores filled polygons in node coordinates and hands transformed copies to the draw list on each
 * draw, so moving or fading the node leaves the stored shapes untouched.
 */
#include "engine/scene/DrawNode.h"

#include "engine/render/DrawList.h"

namespace engine {

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->autorelease();
    return node;
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor) {
    // Fewer than three points enclose no area, so such an outline is dropped silently and does not
    // count as a polygon.
    if (points.size() >= 3)
        polygons.push_back({points, fillColor});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fillColor) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, fillColor);
}

void DrawNode::clear() {
    polygons.clear();
}

void DrawNode::draw(DrawList& list, const AffineTransform& transform) {
    for (const Polygon& polygon : polygons) {
        std::vector<Vec2> outline;
        outline.reserve(polygon.points.size());
        for (const Vec2& point : polygon.points)
            outline.push_back(transform.apply(point));
        Color4B color = polygon.color.toColor4B();
        // Integer division rounds down: alpha 128 at opacity 128 gives 16384 / 255 = 64.
        color.a = uint8_t(unsigned(color.a) * getDisplayedOpacity() / 255);
        list.addPolygon(std::move(outline), color);
    }
}

} // namespace engine
