/*
 * Appends one command per call to a single vector, so clips and drawing keep their call order; a
 * command sets only the fields its kind uses and leaves the rest at their defaults.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::addQuad(const Texture2D* texture, const std::array<Vertex, 4>& quad) {
    DrawCommand& command = commands.emplace_back();
    command.kind = DrawCommand::Kind::TexturedQuad;
    command.texture = texture;
    command.quad = quad;
}

// The outline is moved into the command, so a caller that passes a temporary pays for no copy.
void DrawList::addPolygon(std::vector<Vec2> outline, Color4B color) {
    DrawCommand& command = commands.emplace_back();
    command.kind = DrawCommand::Kind::Polygon;
    command.polygon = std::move(outline);
    command.color = color;
}

void DrawList::pushClip(const Rect& rect) {
    DrawCommand& command = commands.emplace_back();
    command.kind = DrawCommand::Kind::PushClip;
    command.clip = rect;
}

void DrawList::popClip() {
    commands.emplace_back().kind = DrawCommand::Kind::PopClip;
}

} // namespace engine
