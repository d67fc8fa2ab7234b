#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <array>

namespace engine {
class DrawNode;
}

// The full-screen dimming behind dialogs and tutorial pages: one filled rectangle reaching past the top
// and bottom edges of the screen, wherever the node sits. Placed by its top-left anchor.
class RectPolygon : public engine::Node {
public:
    static RectPolygon* create();

    // Clears what was drawn, then fills (0, −250), (W·s, −250), (W·s, H·s + 250), (0, H·s + 250) in this
    // node's space, W × H being the window size: colour with the alpha (0.0–1.0), no border.
    void drawFullRect(float alpha, const engine::Color3B& color);
    const std::array<engine::Vec2, 4>& getCorners() const { return corners; }

protected:
    RectPolygon();

private:
    std::array<engine::Vec2, 4> corners;
    // The child that draws; owned through the scene graph.
    engine::DrawNode* drawNode = nullptr;
};
