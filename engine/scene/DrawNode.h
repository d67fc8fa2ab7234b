#pragma once

#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Filled convex polygons in node coordinates, drawn in the order they were added.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& fillColor);
    void clear();
    size_t getPolygonCount() const { return polygons.size(); }

    void draw(DrawList& list, const AffineTransform& transform) override;

private:
    DrawNode() = default;

    struct Polygon {
        std::vector<Vec2> points;
        Color4F color;
    };
    std::vector<Polygon> polygons;
};

} // namespace engine
