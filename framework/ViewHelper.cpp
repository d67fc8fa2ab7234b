/*
 * Turns sizes and positions given in design units into scaled engine nodes, and builds the
 * sprites, buttons, labels, fade actions and touch listeners that views are put together from. The
 * factor comes from getScale: placement and sizing multiply by it, while getVisibleHeight and
 * fitLabelWidth divide by it to return to design units. It is read at the moment of the call, so a
 * node keeps the layout it got then. The create functions load a picture or text first and then
 * pass it through the same placement and sizing helpers. Functions that work on a node skip a null
 * one.
 */
#include "framework/ViewHelper.h"

#include "core/VelmGlobalData.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* logTag = "ViewHelper";
// The engine's standard grey: every pressed button is its own picture under this tint.
constexpr engine::Color3B pressedTint{166, 166, 166};

// The y of 1 is the top edge. With y growing upward, a node placed by this anchor hangs down from
// its position.
const engine::Vec2 topLeftAnchor(0, 1);
const engine::Vec2 centerAnchor(0.5f, 0.5f);

uint8_t getFadeTarget(bool fadeIn) {
    return fadeIn ? 255 : 0;
}

// Whole hundredths of a second: a step of none is left out. Written as a comparison so that a NaN or
// a huge duration never meets an integer conversion.
bool isStepTooShort(float duration) {
    // 0.005 s gives 0.5 and is dropped, 0.02 s gives 2 and stays. Zero and negative durations are
    // dropped too. The negated form matters for NaN: every comparison with it is false, so it
    // counts as too short, whereas "< 1" would let it through.
    return !(duration * 100 >= 1);
}

} // namespace

float ViewHelper::getScale() {
    return VelmGlobalData::sharedManager()->getScreenScale();
}

// The visible height in design units, comparable with screenHeight: 1334 visible at a scale of 2
// gives 667.
float ViewHelper::getVisibleHeight() {
    return engine::Director::getInstance()->getVisibleSize().height / getScale();
}

// Places the node's top-left corner at the design position. With keepAnchor the node's present
// anchor lands there instead, so the same x and y can mean another corner or the centre.
void ViewHelper::setOrigin(engine::Node* node, float x, float y, bool keepAnchor) {
    if (!node)
        return;
    if (!keepAnchor)
        node->setAnchorPoint(topLeftAnchor);
    node->setPosition(getScalePos(x, y));
}

void ViewHelper::setCenter(engine::Node* node, float x, float y) {
    if (!node)
        return;
    node->setAnchorPoint(centerAnchor);
    node->setPosition(getScalePos(x, y));
}

void ViewHelper::setContentSize(engine::Node* node, float width, float height) {
    if (!node)
        return;
    float s = getScale();
    node->setContentSize(engine::Size(width * s, height * s));
}

// Stretches the node to the design size through its scale, each axis on its own, so proportions
// may change. The result replaces any earlier scale. For content 200 x 100, a wanted 50 x 50 and a
// screen scale of 2, the node gets 0.5 and 1.
void ViewHelper::setScale(engine::Node* node, float width, float height) {
    if (!node)
        return;
    const engine::Size& content = node->getContentSize();
    // An empty node would mean dividing by zero below; it keeps the scale it had.
    if (content.width <= 0 || content.height <= 0) {
        engine::Log::format(logTag, "cannot scale a node of size %.1f x %.1f", double(content.width),
                            double(content.height));
        return;
    }
    float s = getScale();
    node->setScale(width / content.width * s, height / content.height * s);
}

engine::Vec2 ViewHelper::getScalePos(float x, float y) {
    float s = getScale();
    return engine::Vec2(x * s, y * s);
}

// Converts a rectangle in texture pixels to the engine's points: at a content scale factor of 2,
// 64 x 32 pixels become 32 x 16. A rectangle without size stands for the sprite's current texture
// rectangle, or an empty one when there is no sprite.
engine::Rect ViewHelper::convertTextureSize(const engine::Sprite* sprite, const engine::Rect& pixelRect) {
    if (pixelRect.size.width + pixelRect.size.height == 0)
        return sprite ? sprite->getTextureRect() : engine::Rect();
    float factor = engine::Director::getInstance()->getContentScaleFactor();
    // Also catches NaN; pixels and points then count as equal.
    if (!(factor > 0))
        factor = 1;
    return engine::Rect(pixelRect.origin.x / factor, pixelRect.origin.y / factor,
                        pixelRect.size.width / factor, pixelRect.size.height / factor);
}

engine::Sprite* ViewHelper::createSimpleSprite(const std::string& path, const engine::Size& size,
                                               const engine::Vec2& pos, bool centered) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (!sprite)
        return nullptr;
    setScale(sprite, size.width, size.height);
    if (centered)
        setCenter(sprite, pos.x, pos.y);
    else
        setOrigin(sprite, pos.x, pos.y, false);
    return sprite;
}

// Hung from its top edge at a height equal to its own, so the bottom edge sits at 0. The picture
// covers at least the visible height; a larger requested height reaches beyond the top of the
// screen. Width stays at screenWidth, so the picture is stretched, not cropped.
engine::Sprite* ViewHelper::createScreenFill(const std::string& path, float height) {
    float top = std::max(height, getVisibleHeight());
    return createSimpleSprite(path, engine::Size(screenWidth, top), engine::Vec2(0, top), false);
}

engine::Sprite* ViewHelper::createScreenPicture(const std::string& path) {
    // Both sides grow by the same factor, which keeps the proportions on a taller screen. At 1.25
    // the picture is a quarter wider than the design, and x becomes -0.125 of screenWidth, so the
    // overhang is split evenly left and right. The factor never drops below 1.
    float growth = std::max(1.0f, getVisibleHeight() / screenHeight);
    engine::Size size(screenWidth * growth, screenHeight * growth);
    return createSimpleSprite(path, size, engine::Vec2((screenWidth - size.width) / 2, size.height), false);
}

engine::MenuItemSprite* ViewHelper::createImageButton(const std::string& path,
                                                      const ButtonCallback& callback) {
    engine::MenuItemSprite* item = nullptr;
    if (engine::Sprite* normal = engine::Sprite::create(path)) {
        engine::Sprite* pressed = engine::Sprite::create(path);
        pressed->setColor(pressedTint);
        item = engine::MenuItemSprite::create(normal, pressed, callback);
    } else {
        // The texture cache has said which picture is missing. An empty stand-in keeps the button
        // pressable once it is given a size.
        item = engine::MenuItemSprite::create(engine::Node::create(), nullptr, callback);
    }
    // Fading the button fades its picture.
    item->setCascadeOpacityEnabled(true);
    return item;
}

void ViewHelper::extendTouchArea(engine::Menu* button) {
    // In the menu's own units, which its scale to the picture's size stretches.
    if (!button || button->getScaleX() <= 0 || button->getScaleY() <= 0)
        return;
    // Dividing by the menu's scale cancels it out again: for 88 points and a menu scaled to 0.5,
    // the minimum is set to 176, which shows as 88. Call this after the menu has its final scale,
    // since a later change of scale would change the touch size with it.
    const float points = minimumTouchSize * getScale();
    button->setMinimumTouchSize(engine::Size(points / button->getScaleX(), points / button->getScaleY()));
}

engine::Menu* ViewHelper::createImageButtonAsSingle(const std::string& path, const ButtonCallback& callback,
                                                    const engine::Size& size) {
    engine::MenuItemSprite* item = createImageButton(path, callback);
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setCascadeOpacityEnabled(true);
    // A width and height adding up to less than 1 mean that no size was asked for, and the picture
    // keeps its own.
    bool sized = int(size.width + size.height) > 0;
    if (item->getContentSize().width <= 0 || item->getContentSize().height <= 0) {
        // No picture: the requested size becomes the pressable area, where the scaled picture would be.
        if (sized)
            setContentSize(item, size.width, size.height);
        menu->setContentSize(item->getContentSize());
        return menu;
    }
    // Must come before setScale, which divides by the menu's content size. The scale goes on the
    // menu, not the item, so picture and pressable area stretch together.
    menu->setContentSize(item->getContentSize());
    if (sized)
        setScale(menu, size.width, size.height);
    return menu;
}

engine::Menu* ViewHelper::createImageButtonAsSingleWithTag(const std::string& path,
                                                           const ButtonCallback& callback, int tag,
                                                           const engine::Size& size) {
    engine::Menu* menu = createImageButtonAsSingle(path, callback, size);
    // The tag goes on the item inside, not on the menu that is returned.
    menu->getChildren().front()->setTag(tag);
    return menu;
}

void ViewHelper::changeButtonImage(engine::MenuItemSprite* item, const std::string& path) {
    if (!item)
        return;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    if (!texture)
        return;
    // The pressed sprite keeps its colour, so it stays grey.
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage()})
        if (auto* sprite = dynamic_cast<engine::Sprite*>(image))
            sprite->setTexture(texture);
}

void ViewHelper::changeSingleMenuButtonImage(engine::Menu* menu, const std::string& path) {
    if (!menu || menu->getChildren().empty())
        return;
    changeButtonImage(dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front()), path);
}

// The position in the table is the font type that callers pass, so entries must keep their order:
// 1 is Helvetica-Bold. A number outside the table gives an empty name.
std::string ViewHelper::getActualFontName(int fontType) {
    static const char* const names[] = {
        "Helvetica",       "Helvetica-Bold",  "ArialRoundedMTBold", "STHeitiJ-Light",
        "STHeitiJ-Medium", "AppleColorEmoji", "HiraKakuProN-W3",    "HiraKakuProN-W6",
    };
    if (fontType < 0 || fontType >= int(std::size(names)))
        return "";
    return names[fontType];
}

engine::Label* ViewHelper::createTextLabel(const std::string& text, int fontType,
                                           const engine::Color3B& color, float size) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, getActualFontName(fontType), size * getScale(), engine::Size(), engine::TextHAlignment::LEFT,
        engine::TextVAlignment::TOP);
    label->setColor(color);
    return label;
}

engine::Label* ViewHelper::createCentredTextLabel(const std::string& text, int fontType,
                                                  const engine::Color3B& color, float size) {
    engine::Label* label = createTextLabel(text, fontType, color, size);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return label;
}

// Text inside a fixed box, given in design units. Unlike createTextLabel, the scaled font size is
// cut to a whole number: 13 at a scale of 1.2 is 15.6 and becomes 15.
engine::Label* ViewHelper::createTextLabelWithDimension(const std::string& text, int fontType,
                                                        const engine::Color3B& color, float size,
                                                        const engine::Size& dimensions) {
    float s = getScale();
    engine::Label* label =
        engine::Label::createWithSystemFont(text, getActualFontName(fontType), std::trunc(size * s),
                                            engine::Size(dimensions.width * s, dimensions.height * s),
                                            engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->setColor(color);
    return label;
}

engine::Label* ViewHelper::createBMLabel(const std::string& text, const std::string& fontFile,
                                         const engine::Color3B& color, float size) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0);
    if (!label)
        return nullptr;
    label->setScale(getBMLabelScale(size));
    label->setColor(color);
    return label;
}

// Here size is a multiplier, not a point size. At a content scale factor of 2 the last term is 1,
// so size 0.5 at a screen scale of 2 gives 1.
float ViewHelper::getBMLabelScale(float size) {
    // The font files are drawn at one base size; this makes a design size look alike at every screen
    // width and content scale factor.
    return getScale() * size * (engine::Director::getInstance()->getContentScaleFactor() * 0.5f);
}

// Shrinks a label that is wider than maxWidth, in design units, and leaves a narrower one alone.
// Content 300 wide at label scale 1 and screen scale 2 measures 150; for a maximum of 100 the
// label scale becomes 0.67. It never enlarges, so a label given a shorter text later stays small
// unless its scale is reset first.
void ViewHelper::fitLabelWidth(engine::Node* label, float maxWidth) {
    if (!label)
        return;
    float width = label->getContentSize().width * label->getScaleX() / getScale();
    // One value for both axes, taken from the x scale, so a label with a different y scale loses
    // it.
    if (width > maxWidth)
        label->setScale(label->getScaleX() * maxWidth / width);
}

void ViewHelper::viewFade(engine::Node* node, float duration, bool fadeIn) {
    if (node)
        node->runAction(engine::FadeTo::create(duration, getFadeTarget(fadeIn)));
}

void ViewHelper::viewFadeWithDelay(engine::Node* node, float delay, float duration, bool fadeIn) {
    if (node)
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::FadeTo::create(duration, getFadeTarget(fadeIn))}));
}

// The callback is the last step of the sequence and runs once the fade has ended. With a null node
// there is neither fade nor callback.
void ViewHelper::viewFadeWithCallBack(engine::Node* node, float duration, bool fadeIn,
                                      const std::function<void()>& callback) {
    if (node)
        node->runAction(engine::Sequence::create(
            {engine::FadeTo::create(duration, getFadeTarget(fadeIn)), engine::CallFunc::create(callback)}));
}

// Unlike setOrigin and setCenter, x and y are used as they are, without the screen scale. A caller
// holding design units converts them with getScalePos first.
void ViewHelper::viewMove(engine::Node* node, float duration, float x, float y) {
    if (node)
        node->runAction(engine::MoveTo::create(duration, engine::Vec2(x, y)));
}

// The steps play as delay, fade in, hold, fade out, finish, which is not the order of the
// parameters: hold comes before fadeIn in the call. The action is only built here; the caller runs
// it on a node.
engine::FiniteTimeAction* ViewHelper::createAutoFadeAction(float delay, float hold, float fadeIn,
                                                           float fadeOut,
                                                           const std::function<void()>& finish) {
    std::vector<engine::FiniteTimeAction*> steps;
    if (!isStepTooShort(delay))
        steps.push_back(engine::DelayTime::create(delay));
    // Without this step nothing sets the opacity to 255, so the node shows with whatever opacity
    // it already has. Likewise, without the fade out it is still visible when finish runs.
    if (!isStepTooShort(fadeIn))
        steps.push_back(engine::FadeTo::create(fadeIn, 255));
    if (!isStepTooShort(hold))
        steps.push_back(engine::DelayTime::create(hold));
    if (!isStepTooShort(fadeOut))
        steps.push_back(engine::FadeTo::create(fadeOut, 0));
    // Added whatever was left out above, so the sequence is never empty and finish is still called
    // when all the durations are too short.
    steps.push_back(engine::CallFunc::create(finish));
    return engine::Sequence::create(steps);
}

engine::EventListenerTouchOneByOne*
ViewHelper::createSwallowingTouchListener(const std::function<void(engine::Touch*)>& onBegan) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The callback is captured by copy, because the listener outlives this call and the caller's
    // object may be gone by the first touch.
    listener->onTouchBegan = [onBegan](engine::Touch* touch) {
        if (onBegan)
            onBegan(touch);
        // Claims the touch whether or not there is a callback. Together with swallowing, this
        // keeps it from listeners further down the order, so a view can block what lies beneath
        // it.
        return true;
    };
    listener->onTouchMoved = [](engine::Touch*) {};
    listener->onTouchEnded = [](engine::Touch*) {};
    return listener;
}
