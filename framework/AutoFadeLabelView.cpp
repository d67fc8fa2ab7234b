/*
 * Wraps a ready-made label in a node sized to the drawn text, then runs a timed fade on that node
 * whose last step detaches it. Both text factories funnel into createWithLabel, and the rising
 * variant only adds a move to initForDraw. The view must be in its parent and at its final
 * position before the rising variant starts.
 */
#include "framework/AutoFadeLabelView.h"

#include "engine/action/FiniteTimeAction.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Label.h"
#include "framework/ViewHelper.h"

namespace {

constexpr int systemFontType = 1;
constexpr float riseDistance = 5;
constexpr float riseDuration = 0.4f;

} // namespace

AutoFadeLabelView::AutoFadeLabelView() {
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

// A null label is accepted: the view then has no child, and getLabel returns null.
AutoFadeLabelView* AutoFadeLabelView::createWithLabel(engine::Label* label) {
    auto* view = new AutoFadeLabelView();
    view->autorelease();
    if (label) {
        // The label fills this node from its bottom-left corner, so the node's anchor places the text.
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(engine::Vec2(0, 0));
        const engine::Size& size = label->getContentSize();
        // The content size leaves out the label's own scale, so it is multiplied in: a 200 × 40
        // label at scale 0.5 gives a 100 × 20 node.
        view->setContentSize(engine::Size(size.width * label->getScaleX(), size.height * label->getScaleY()));
        view->addChild(label);
    }
    return view;
}

AutoFadeLabelView* AutoFadeLabelView::createWithText(const std::string& text, const std::string& fontFile,
                                                     const engine::Color3B& color, float size) {
    return createWithLabel(ViewHelper::createBMLabel(text, fontFile, color, size));
}

AutoFadeLabelView* AutoFadeLabelView::createWithSystemText(const std::string& text,
                                                           const engine::Color3B& color, float size) {
    return createWithLabel(ViewHelper::createTextLabel(text, systemFontType, color, size));
}

void AutoFadeLabelView::initForDraw(uint8_t startOpacity, float delay, float hold, float fadeIn,
                                    float fadeOut, engine::FiniteTimeAction* extraAction) {
    setOpacity(startOpacity);
    engine::FiniteTimeAction* fade =
        ViewHelper::createAutoFadeAction(delay, hold, fadeIn, fadeOut, [this] { removeFromParent(); });
    // Removal hangs on the fade alone, so a longer extraAction does not postpone it.
    if (extraAction)
        runAction(engine::Spawn::create({fade, extraAction}));
    else
        runAction(fade);
}

void AutoFadeLabelView::initForDrawWithUpAnim(uint8_t startOpacity, float delay, float hold, float fadeIn,
                                              float fadeOut) {
    // The target is absolute, fixed from the position at this call; moving the view afterwards
    // does not shift it.
    engine::Vec2 target = getPosition() + ViewHelper::getScalePos(0, riseDistance);
    initForDraw(startOpacity, delay, hold, fadeIn, fadeOut, engine::MoveTo::create(riseDuration, target));
}

// Relies on the label being the front child; a front child of another type gives null.
engine::Label* AutoFadeLabelView::getLabel() const {
    return getChildren().empty() ? nullptr : dynamic_cast<engine::Label*>(getChildren().front());
}
