#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"

#include <functional>
#include <string>

namespace engine {
class EventListenerTouchOneByOne;
class FiniteTimeAction;
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Sprite;
class Touch;
} // namespace engine

// How every view places, sizes and fades its nodes. Views lay out in design units on a screen 320 units
// wide, y upward from the bottom; these helpers multiply by the screen scale s (visible width ÷ 320,
// from the global state) when they talk to the engine, so no view computes a point position itself.
// Every helper accepts a null node and does nothing with it: a picture that failed to load (the texture
// cache has logged it) leaves a hole in the view, never a crash. Main thread only.
class ViewHelper {
public:
    using ButtonCallback = engine::MenuItem::Callback;
    // The design screen: 320 units wide, 568 high at 9:16.
    static constexpr float screenWidth = 320;
    static constexpr float screenHeight = 568;
    // The curtains that fade a whole screen in or out stand a little over it.
    static constexpr float curtainHeight = 600;
    // The least a control takes touches over, each way: 47 CSS pixels on a 360-wide phone, a little
    // over the 44 a finger needs.
    static constexpr float minimumTouchSize = 42;

    // The screen scale s.
    static float getScale();
    // The visible screen's height in design units: 568 on a 9:16 screen, more on a taller one, less on a
    // wider one.
    static float getVisibleHeight();

    // Unless keepAnchor, the anchor becomes top-left (0, 1); then the position becomes (x·s, y·s).
    static void setOrigin(engine::Node* node, float x, float y, bool keepAnchor = false);
    // Anchor (0.5, 0.5), position (x·s, y·s).
    static void setCenter(engine::Node* node, float x, float y);
    static void setContentSize(engine::Node* node, float width, float height);
    // Scales the node so that its current content size is drawn (width·s) × (height·s).
    static void setScale(engine::Node* node, float width, float height);
    static engine::Vec2 getScalePos(float x, float y);
    // A zero rectangle gives the sprite's texture rectangle; any other is taken as pixels of the sprite's
    // picture and returned in points (÷ the content scale factor).
    static engine::Rect convertTextureSize(const engine::Sprite* sprite, const engine::Rect& pixelRect);

    // A sprite of the picture drawn at size (design units), centred on pos or with its top-left corner
    // there. Null when the picture cannot be loaded.
    static engine::Sprite* createSimpleSprite(const std::string& path, const engine::Size& size,
                                              const engine::Vec2& pos, bool centered);
    // Full-screen layers, so that a screen taller than 9:16 shows no band above them. A plain picture
    // (a colour, a noise) drawn 320 wide from the bottom left, height units high or up to the visible
    // top when that is higher.
    static engine::Sprite* createScreenFill(const std::string& path, float height = screenHeight);
    // A picture made for the 320 × 568 screen: on a taller screen it grows from its bottom centre up to
    // the visible top, keeping its shape (its sides then pass the screen's).
    static engine::Sprite* createScreenPicture(const std::string& path);

    // An image button: the picture, and the same picture tinted grey while pressed. A missing picture
    // still gives a button (without picture and without size), so a screen stays answerable.
    static engine::MenuItemSprite* createImageButton(const std::string& path, const ButtonCallback& callback);
    // The button's items take touches over at least minimumTouchSize each way, whatever their picture.
    static void extendTouchArea(engine::Menu* button);
    // The button in a one-item menu that honours its anchor (0.5, 0.5) and is as large as the picture,
    // scaled to size (design units) unless size is 0 × 0. The item sits at the menu's origin, centred
    // there, so the picture is drawn centred on the menu's position − size ÷ 2: placed with setCenter at
    // (x, y) and scaled to W × H, the picture's top-right corner is (x, y). A button whose picture is
    // missing gets the requested size as its pressable area.
    static engine::Menu* createImageButtonAsSingle(const std::string& path, const ButtonCallback& callback,
                                                   const engine::Size& size = engine::Size());
    // As above; the menu item gets the tag, by which callbacks tell buttons apart.
    static engine::Menu* createImageButtonAsSingleWithTag(const std::string& path,
                                                          const ButtonCallback& callback, int tag,
                                                          const engine::Size& size = engine::Size());
    // New pictures for both states of the button through the texture cache; the pressed one stays grey.
    static void changeButtonImage(engine::MenuItemSprite* item, const std::string& path);
    // changeButtonImage on the menu's first child, when it has one.
    static void changeSingleMenuButtonImage(engine::Menu* menu, const std::string& path);

    // The system font of a font type 0–7; any other type gives "" (the engine's default font).
    static std::string getActualFontName(int fontType);
    // A system-font label at font size size·s, no box, left and top aligned, tinted.
    static engine::Label* createTextLabel(const std::string& text, int fontType, const engine::Color3B& color,
                                          float size);
    // As createTextLabel, anchored at its centre: a title or a button's word.
    static engine::Label* createCentredTextLabel(const std::string& text, int fontType,
                                                 const engine::Color3B& color, float size);
    // As above, with the font size size·s truncated to a whole number and the text wrapped in the box
    // (dimensions·s).
    static engine::Label* createTextLabelWithDimension(const std::string& text, int fontType,
                                                       const engine::Color3B& color, float size,
                                                       const engine::Size& dimensions);
    // A bitmap-font label, left aligned, scaled by s · size · (content scale factor · 0.5), tinted. Null
    // when the font cannot be loaded.
    static engine::Label* createBMLabel(const std::string& text, const std::string& fontFile,
                                        const engine::Color3B& color, float size);
    // The scale that gives a bitmap-font label (or a label-like view) the design size `size`.
    static float getBMLabelScale(float size);
    // Scales the label down, keeping its proportions, so it is at most maxWidth design units wide.
    static void fitLabelWidth(engine::Node* label, float maxWidth);

    // A listener for a view that lies over everything beneath it: it claims and swallows every touch
    // that reaches it, after calling onBegan (when given) with the touch.
    static engine::EventListenerTouchOneByOne*
    createSwallowingTouchListener(const std::function<void(engine::Touch*)>& onBegan = nullptr);

    // Fades to 255 (fadeIn) or 0 over duration seconds.
    static void viewFade(engine::Node* node, float duration, bool fadeIn);
    static void viewFadeWithDelay(engine::Node* node, float delay, float duration, bool fadeIn);
    // The callback runs when the fade ends; it may remove the node.
    static void viewFadeWithCallBack(engine::Node* node, float duration, bool fadeIn,
                                     const std::function<void()>& callback);
    // x and y are points, not design units: callers scale them first.
    static void viewMove(engine::Node* node, float duration, float x, float y);
    // The fading effects' sequence: wait delay, fade to 255 over fadeIn, wait hold, fade to 0 over
    // fadeOut, then finish. A step shorter than 0.01 s (duration × 100 truncated is not above 0) is
    // left out, so a zero-length effect finishes on its first step.
    static engine::FiniteTimeAction* createAutoFadeAction(float delay, float hold, float fadeIn,
                                                          float fadeOut, const std::function<void()>& finish);
};
