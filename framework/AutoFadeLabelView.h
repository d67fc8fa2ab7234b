#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class FiniteTimeAction;
class Label;
} // namespace engine

// A text that fades in, holds, fades out and removes itself: the rising "+n" fuel and "Power UP" labels,
// the cheering comments and the item texts of story events. The text is a label inside this node, which
// is as large as the drawn text and, like a label, placed by its anchor, (0.5, 0.5) at first; the node's
// opacity fades the text. Nothing holds the view but its parent.
class AutoFadeLabelView : public engine::Node {
public:
    // A bitmap-font text, left aligned, at design size `size` (the recipe of ViewHelper::createBMLabel).
    // A font that cannot be loaded gives a view without text, which still fades and goes away.
    static AutoFadeLabelView* createWithText(const std::string& text, const std::string& fontFile,
                                             const engine::Color3B& color, float size);
    // A "Helvetica-Bold" system-font text at font size size·s, left and top aligned.
    static AutoFadeLabelView* createWithSystemText(const std::string& text, const engine::Color3B& color,
                                                   float size);

    // Sets the opacity (0–255) and runs the fade sequence (ViewHelper::createAutoFadeAction; seconds);
    // extraAction, when given, runs alongside it. The view removes itself when the fade sequence ends.
    void initForDraw(uint8_t startOpacity, float delay, float hold, float fadeIn, float fadeOut,
                     engine::FiniteTimeAction* extraAction = nullptr);
    // initForDraw while the view rises 5 design units over 0.4 s from where it is now.
    void initForDrawWithUpAnim(uint8_t startOpacity, float delay, float hold, float fadeIn, float fadeOut);

    // The text's label, or null when its font could not be loaded. Owned by this view.
    engine::Label* getLabel() const;

protected:
    AutoFadeLabelView();

private:
    static AutoFadeLabelView* createWithLabel(engine::Label* label);
};
