/*
 * Draws one recyclable card out of child nodes that are found by tag. initCell creates them once,
 * without place or text, and each reDrawCell then sets positions, texts and icon for the given
 * product, so a recycled card shows nothing of its former one. The keyboard frame is handled
 * apart: setFocused draws it round the background's current box and so has to run after reDrawCell
 * has placed that.
 */
#include "game/ProductsSideTableViewCell.h"

#include "core/PlayerProgress.h"
#include "core/VelmUtil.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"

#include <string>

namespace {

constexpr const char* backgroundImage = "Images/common/rect_240.png";
constexpr const char* labelFont = "app_fonts/tm_font.fnt";
constexpr const char* shortOfFuelImage = "Images/game/tableview/not_enought_material_icon.png";
constexpr const char* invalidImage = "Images/game/tableview/invalid_product_icon.png";
constexpr float cardWidth = 80;
constexpr float cardHeight = 170;
constexpr float nameScale = 0.75f;
// The widest a name may be drawn: the card less a small margin on each side.
constexpr float nameMaxWidth = cardWidth - 6;
// The badge lies over the price it is about; its picture is clear in the middle, so the price shows.
const engine::Vec2 iconCenter(cardWidth / 2, 110);
const engine::Size iconSize(70, 40);
const engine::Color3B white{255, 255, 255};
const engine::Color4F focusColour{1.0f, 0.84f, 0.2f, 1.0f};
constexpr float focusThickness = 3;

engine::Label* createCardLabel(float scale, bool centred) {
    engine::Label* label = ViewHelper::createBMLabel("", labelFont, white, scale);
    if (label && centred)
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    return label;
}

void setLabel(engine::Node* node, const std::string& text, float x, float y) {
    if (auto* label = dynamic_cast<engine::Label*>(node))
        label->setString(text);
    ViewHelper::setCenter(node, x, y);
}

// Ten wide characters at the card's font size run over the neighbouring cards: such a name is drawn
// smaller, to the card's width.
void fitNameWidth(engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label)
        return;
    // Puts the full scale back before fitting: a recycled label may still be shrunk for a long
    // name, and a short one would then be drawn too small.
    label->setScale(ViewHelper::getBMLabelScale(nameScale));
    ViewHelper::fitLabelWidth(label, nameMaxWidth);
}

} // namespace

ProductsSideTableViewCell* ProductsSideTableViewCell::create() {
    auto* cell = new ProductsSideTableViewCell();
    // The cell is handed out autoreleased, so whoever wants to keep it must retain it or add it to
    // a parent.
    cell->autorelease();
    return cell;
}

std::string ProductsSideTableViewCell::createShownName(const std::string& name, int lineBreakAt) {
    std::string shown = name;
    // Counts characters, not bytes, as a Japanese character takes three bytes in UTF-8. A name of
    // 10 characters stays whole, while one of 11 keeps its first 9 and gets the ellipsis, which
    // makes 10 again.
    if (VelmUtil::getUTF8Strlen(name) > nameMaxLength)
        shown = VelmUtil::createMultiSubStr(name, 0, nameCutLength) + "…";
    // Breaks the text after the cut, so lineBreakAt counts in the shortened name.
    return VelmUtil::createChLineString(shown, lineBreakAt);
}

std::string ProductsSideTableViewCell::createCostText(int cost) {
    return "消費燃料\n　　 " + std::to_string(cost);
}

// Meant to run once per cell: a second run would add another set of children under the same tags,
// and the lookups by tag could not tell them apart.
void ProductsSideTableViewCell::initCell() {
    addChild(
        ViewHelper::createSimpleSprite(backgroundImage, engine::Size(cardWidth, 120), engine::Vec2(), false),
        0, backgroundTag);
    addChild(createCardLabel(nameScale, true), 0, nameTag);
    addChild(createCardLabel(0.8f, false), 0, pointsTag);
    addChild(createCardLabel(0.7f, true), 0, costTag);
    engine::Sprite* icon = ViewHelper::createSimpleSprite(shortOfFuelImage, iconSize, engine::Vec2(), true);
    if (icon)
        icon->setVisible(false);
    addChild(icon, 0, iconTag);
    engine::DrawNode* focus = engine::DrawNode::create();
    focus->setVisible(false);
    // Order 1 puts the frame above the other children, which are all at 0.
    addChild(focus, 1, focusTag);
}

void ProductsSideTableViewCell::setFocused(bool focused) {
    auto* focus = dynamic_cast<engine::DrawNode*>(getChildByTag(focusTag));
    engine::Node* card = getChildByTag(backgroundTag);
    if (!focus || !card)
        return;
    focus->setVisible(focused);
    // Cleared each time before drawing, so the bars of earlier calls do not pile up or stay behind
    // at an old box. The bars are drawn even when the frame is hidden.
    focus->clear();
    // Four bars just inside the card's picture, so neighbouring frames never touch.
    const engine::Rect box = card->getBoundingBox();
    // The box is already in scaled units, so the thickness is scaled to match: at scale 2 the bars
    // are 6 thick.
    const float t = focusThickness * ViewHelper::getScale();
    const float left = box.getMinX(), right = box.getMaxX(), bottom = box.getMinY(), top = box.getMaxY();
    focus->drawSolidRect({left, bottom}, {right, bottom + t}, focusColour);
    focus->drawSolidRect({left, top - t}, {right, top}, focusColour);
    focus->drawSolidRect({left, bottom}, {left + t, top}, focusColour);
    focus->drawSolidRect({right - t, bottom}, {right, top}, focusColour);
}

bool ProductsSideTableViewCell::isFocused() const {
    engine::Node* focus = getChildByTag(focusTag);
    // The frame's visibility is the only record of the focus on the card; the index itself is kept
    // by the strip.
    return focus && focus->isVisible();
}

void ProductsSideTableViewCell::reDrawCell(const Product& product, const engine::Size&, bool lastStageMode) {
    // The strip takes its price from the same getPutCost, so the card shows what a tap is checked
    // against.
    const int cost = product.getPutCost(lastStageMode);

    ViewHelper::setOrigin(getChildByTag(backgroundTag), 0, cardHeight);
    setLabel(getChildByTag(nameTag), createShownName(product.name.text, product.name.breakAfter),
             cardWidth / 2, 148);
    // Has to follow the new text, because the fitting depends on how wide that text is.
    fitNameWidth(getChildByTag(nameTag));
    setLabel(getChildByTag(pointsTag), "α = " + std::to_string(product.alpha), cardWidth / 2, 84);
    drawIcon(product, cost, lastStageMode);
    setLabel(getChildByTag(costTag), createCostText(cost), cardWidth / 2, 116);
}

void ProductsSideTableViewCell::drawIcon(const Product& product, int cost, bool lastStageMode) {
    auto* icon = dynamic_cast<engine::Sprite*>(getChildByTag(iconTag));
    if (!icon)
        return;
    ViewHelper::setCenter(icon, iconCenter.x, iconCenter.y);
    if (!lastStageMode) {
        icon->setTexture(shortOfFuelImage);
        // On an ordinary stage lack of fuel is the only reason for the badge. The texture is set
        // each time, since a recycled icon may still hold the other picture.
        icon->setVisible(!PlayerProgress::hasFuel(cost));
        return;
    }
    const PlayerProgress::LastStagePut state = PlayerProgress::checkLastStagePut(product);
    icon->setVisible(state != PlayerProgress::LastStagePut::CAN_PUT);
    // A hidden icon keeps its old picture; the right one is chosen whenever the badge is shown.
    if (state != PlayerProgress::LastStagePut::CAN_PUT)
        icon->setTexture(state == PlayerProgress::LastStagePut::SHORT_OF_FUEL ? shortOfFuelImage
                                                                              : invalidImage);
}
