#pragma once

#include "engine/base/Geometry.h"

#include <array>
#include <vector>

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position; // world points, y upward
    Vec2 uv;       // 0–1, v downward from the top row of the texture
    Color4B color; // tint and opacity, not premultiplied
};

struct DrawCommand {
    enum class Kind { TexturedQuad, Polygon, PushClip, PopClip };

    Kind kind = Kind::TexturedQuad;
    // TexturedQuad: corners bottom-left, bottom-right, top-right, top-left.
    const Texture2D* texture = nullptr;
    std::array<Vertex, 4> quad{};
    // Polygon: a convex outline in world points with one colour.
    std::vector<Vec2> polygon;
    Color4B color;
    // PushClip: the rectangle in world points, intersected with the enclosing clip.
    Rect clip;
};

// The flat list of what one frame draws, built by the scene visit in drawing order.
// Textures are not retained: the list is consumed before the frame's autorelease pool drains.
class DrawList {
public:
    void addQuad(const Texture2D* texture, const std::array<Vertex, 4>& quad);
    void addPolygon(std::vector<Vec2> outline, Color4B color);
    void pushClip(const Rect& rect);
    void popClip();
    void clear() { commands.clear(); }
    const std::vector<DrawCommand>& getCommands() const { return commands; }

private:
    std::vector<DrawCommand> commands;
};

} // namespace engine
