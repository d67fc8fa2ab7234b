/*
 * Lays out the whole backlog once, at creation, under a single content node, and afterwards
 * scrolls by moving that node alone. setUp wires the input, stacks the texts upward from the
 * newest one, and derives from the height they reach how far the content can scroll. Drags, the
 * wheel and the arrow keys all end in scrollBy, which keeps the offset in its range. A touch that
 * hardly moved and the closing keys end in close, which takes effect only once.
 */
#include "story/BacklogView.h"

#include "engine/base/Log.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/StoryEvents.h"
#include "story/StoryFiles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* logTag = "BacklogView";

// Layout in design units, y upward.
constexpr float bandHeight = 44;
constexpr float marginX = 18;
// Clears the advertisement banner the desktop and the phone keep at the bottom of the screen.
constexpr float bottomMargin = 64;
constexpr float speakerGap = 4;
constexpr float entryGap = 16;
constexpr float speakerFontSize = 13;
constexpr float textFontSize = 15;
constexpr float titleFontSize = 16;
constexpr float hintFontSize = 10;
constexpr float eventTitleHeight = 26;
constexpr float eventTitleFontSize = 13;
constexpr engine::Color3B eventTitleTint{170, 235, 200};
constexpr engine::Color3B hintTint{170, 210, 190};
constexpr int systemFontType = 1;
constexpr engine::Color3B backdropTint{12, 24, 36};
constexpr engine::Color3B bandTint{0, 60, 45};
constexpr engine::Color3B speakerTint{255, 214, 120};
constexpr engine::Color3B white{255, 255, 255};
// Fully opaque, so the event player does not show through between the lines.
constexpr uint8_t backdropOpacity = 255;
// Design units one line of the wheel, or one press of Up or Down, scrolls.
constexpr float scrollLine = 40;
// A touch that moves farther than this (design units) is a drag, not a closing tap.
constexpr float tapSlop = 6;

// Sizes come back scaled, while the layout adds up design units; at a scale of 2 a content height
// of 36 counts as 18.
float designHeight(const engine::Node* node) {
    return node->getContentSize().height / ViewHelper::getScale();
}

} // namespace

BacklogView* BacklogView::createWithEvents(const std::deque<SessionBacklog::Event>& events,
                                           VelmCallBack* parent) {
    auto* view = new BacklogView();
    return ViewFactory::finishCreation(view, view->setUp(events, parent));
}

bool BacklogView::setUp(const std::deque<SessionBacklog::Event>& events, VelmCallBack* closeTo) {
    // Refused here because close() calls the parent without testing it.
    if (!closeTo) {
        engine::Log::write(logTag, "a backlog needs a parent; not created");
        return false;
    }
    parent = closeTo;
    // The three callbacks share dragDistance: the start of a touch clears it, each move adds to
    // it, and the end compares it with tapSlop.
    engine::EventListenerTouchOneByOne* listener =
        ViewHelper::createSwallowingTouchListener([this](engine::Touch*) { dragDistance = 0; });
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch*) { onTouchEnded(); };
    setTouchListener(listener);
    engine::EventListenerInput* input = engine::EventListenerInput::create();
    input->onKeyPressed = [this](const engine::KeyEvent& event) { return onKey(event); };
    // Three lines of the wheel make 3 * 40 = 120 units; a positive count leads to earlier lines.
    input->onWheel = [this](const engine::Vec2&, float lines) {
        scrollBy(lines * scrollLine);
        return true;
    };
    setInputListener(input);
    setLocalZOrder(viewZOrder);

    float screenHeight = ViewHelper::getVisibleHeight();
    addBackdrop(screenHeight);
    addEvents(events, screenHeight);
    addTitleBand(screenHeight);
    return true;
}

void BacklogView::addBackdrop(float screenHeight) {
    engine::Sprite* backdrop = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY, screenHeight);
    if (!backdrop)
        return;
    backdrop->setColor(backdropTint);
    backdrop->setOpacity(backdropOpacity);
    addChild(backdrop);
}

void BacklogView::addEvents(const std::deque<SessionBacklog::Event>& events, float screenHeight) {
    // Must exist before the loop below, as addLine and addEventTitle put their nodes into it. Its
    // order of 0 keeps it under the title band, which has 1.
    content = engine::Node::create();
    addChild(content, 0, contentTag);
    // From the newest page upward, each text with its speaker above it, each event under its title.
    float y = bottomMargin;
    // Both loops run backwards because y grows upward. The title is added after its event's lines,
    // and so lands above them.
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        for (auto line = event->lines.rbegin(); line != event->lines.rend(); ++line)
            y = addLine(*line, y);
        y = addEventTitle(event->title, y);
    }
    float room = screenHeight - bandHeight;
    // At the largest offset the top of the content meets the lower edge of the band. With a screen
    // of 480 the room is 436: content up to y 600 can scroll by 164, and content up to y 300 gives
    // 0 and stays still.
    maxScrollOffset = std::max(0.0f, y - room);
}

// y comes in as the entry's lower edge, and each label is placed by its top, so y is raised by the
// height first. From 64, a text 18 high has its top at 82, a speaker 16 high at 82 + 4 + 16 = 102,
// and 118 is returned. An empty speaker takes up no room.
float BacklogView::addLine(const SessionBacklog::Line& line, float y) {
    engine::Label* text = ViewHelper::createTextLabel(line.text, systemFontType, white, textFontSize);
    y += designHeight(text);
    ViewHelper::setOrigin(text, marginX, y);
    content->addChild(text);
    if (!line.speaker.empty()) {
        engine::Label* speaker =
            ViewHelper::createTextLabel(line.speaker, systemFontType, speakerTint, speakerFontSize);
        y += speakerGap + designHeight(speaker);
        ViewHelper::setOrigin(speaker, marginX, y);
        content->addChild(speaker);
    }
    return y + entryGap;
}

// A strip in the title band's colour with the event's title, above its first line.
float BacklogView::addEventTitle(const std::string& title, float y) {
    // The height is a constant and not measured, so the lines above keep their places even when
    // the strip cannot be made. The title is centred on the strip, 13 units below its top.
    const float top = y + eventTitleHeight;
    if (engine::Sprite* strip = ViewHelper::createSimpleSprite(
            StoryFiles::WHITE_POLY, engine::Size(ViewHelper::screenWidth, eventTitleHeight),
            engine::Vec2(0, top), false)) {
        strip->setColor(bandTint);
        content->addChild(strip, 0, eventTitleTag);
    }
    engine::Label* label =
        ViewHelper::createTextLabel(title, systemFontType, eventTitleTint, eventTitleFontSize);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    ViewHelper::setOrigin(label, marginX, top - eventTitleHeight / 2, true);
    content->addChild(label, 1, eventTitleTag + 1);
    return top + entryGap;
}

void BacklogView::addTitleBand(float screenHeight) {
    // Drawn over the lines, so those scrolled up pass beneath it.
    if (engine::Sprite* band = ViewHelper::createSimpleSprite(
            StoryFiles::WHITE_POLY, engine::Size(ViewHelper::screenWidth, bandHeight),
            engine::Vec2(0, screenHeight), false)) {
        band->setColor(bandTint);
        addChild(band, 1, titleBandTag);
    }
    engine::Label* title =
        ViewHelper::createTextLabel("これまでの会話", systemFontType, white, titleFontSize);
    ViewHelper::setCenter(title, ViewHelper::screenWidth / 2, screenHeight - bandHeight / 2);
    addChild(title, 2);
    engine::Label* hint =
        ViewHelper::createTextLabel("タップで閉じる", systemFontType, hintTint, hintFontSize);
    // Anchored at its right edge, so the hint ends 9 units from the side of the screen whatever
    // its width.
    hint->setAnchorPoint(engine::Vec2(1, 0.5f));
    ViewHelper::setOrigin(hint, ViewHelper::screenWidth - marginX / 2, screenHeight - bandHeight / 2, true);
    addChild(hint, 2);
}

void BacklogView::scrollBy(float designUnits) {
    // The clamp lets callers pass any step: at 150 of 164, a press of Up ends at 164.
    scrollOffset = std::clamp(scrollOffset + designUnits, 0.0f, maxScrollOffset);
    // The content moves down as the offset grows, which brings the older lines above into view.
    content->setPosition(ViewHelper::getScalePos(0, -scrollOffset));
}

void BacklogView::close() {
    // The flag is set before the parent is told, so a close() made from the parent's handler, or a
    // second one by key or touch, does nothing. Removal comes last because it may release the
    // view.
    if (closed)
        return;
    closed = true;
    setTouchListener(nullptr);
    setInputListener(nullptr);
    parent->eventFromView(StoryEvents::CLOSE_BACKLOG, nullptr);
    removeFromParent();
}

void BacklogView::onTouchMoved(engine::Touch* touch) {
    float dy = touch->getDelta().y / ViewHelper::getScale();
    // Adds up the path and not the distance from the start: 5 units down and 5 back up make 10, a
    // drag, though the finger ends where it began. Sideways movement does not count.
    dragDistance += std::fabs(dy);
    // The lines follow the finger: pulling down brings earlier ones into view.
    scrollBy(-dy);
}

// Answers true for every key, including those that do nothing here.
bool BacklogView::onKey(const engine::KeyEvent& event) {
    using Key = engine::KeyEvent::Key;
    if (event.key == Key::UP || event.key == Key::DOWN)
        scrollBy(event.key == Key::UP ? scrollLine : -scrollLine);
    else if (event.key == Key::ESCAPE || event.key == Key::SPACE || event.key == Key::ENTER)
        close();
    return true;
}

void BacklogView::onTouchEnded() {
    // The limit itself still counts as a tap: 6 units close the view.
    if (dragDistance <= tapSlop)
        close();
}
