/*
 * Shows a pretend movie: a dimmed backdrop, a screen with a countdown and two buttons. create
 * builds the whole node tree and starts a frame timer, which adds up the elapsed time once the
 * overlay runs in a scene. The timer running out and the two buttons all lead to finish, which
 * lets only the first of them through, removes the overlay and then reports the result.
 */
#include "host/DesktopMovieOverlay.h"

#include "engine/runtime/Director.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr const char* frameKey = "DesktopMovieOverlay.frame";
constexpr const char* fontName = "sans";
constexpr float buttonFontSize = 16;
constexpr float countdownFontSize = 40;
const Size buttonSize(96, 36);
// Layout in design units: the movie "screen" in the upper middle, the two buttons below it, all
// inside the 270-unit-wide part of the design that every phone shape shows.
const Vec2 screenCentre(160, 290);
// Around its centre the screen covers x 40 to 280 and y 222.5 to 357.5. The buttons cover x 57 to
// 153 and 167 to 263 with their top at y 198, so nothing overlaps.
const Size screenSize(240, 135);
const Vec2 skipCentre(105, 180);
const Vec2 closeCentre(215, 180);

DrawNode* createButtonImage(const std::string& text, const Color4F& fill) {
    DrawNode* image = DrawNode::create();
    image->setContentSize(buttonSize);
    image->drawSolidRect(Vec2(0, 0), Vec2(buttonSize.width, buttonSize.height), fill);
    Label* label = Label::createWithSystemFont(text, fontName, buttonFontSize);
    label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    image->addChild(label);
    return image;
}

MenuItemSprite* createButton(const std::string& text, const Vec2& centre, int tag,
                             const MenuItem::Callback& callback) {
    MenuItemSprite* button =
        MenuItemSprite::create(createButtonImage(text, {0.25f, 0.25f, 0.3f, 1}),
                               createButtonImage(text, {0.45f, 0.45f, 0.5f, 1}), callback);
    button->setPosition(centre);
    button->setTag(tag);
    return button;
}

} // namespace

// The overlay is returned autoreleased, so the caller has to keep it through a RefPtr or a parent
// node.
DesktopMovieOverlay* DesktopMovieOverlay::create(float seconds, const FinishCallback& onFinish) {
    auto* overlay = new DesktopMovieOverlay(seconds, onFinish);
    overlay->autorelease();
    overlay->build();
    return overlay;
}

// A negative time becomes 0, and such a movie ends on the first frame with a positive time step.
DesktopMovieOverlay::DesktopMovieOverlay(float seconds, const FinishCallback& onFinish)
    : duration(std::max(seconds, 0.0f)), onFinish(onFinish) {}

DesktopMovieOverlay::~DesktopMovieOverlay() = default;

void DesktopMovieOverlay::build() {
    Size area = Director::getInstance()->getWinSize();
    DrawNode* backdrop = DrawNode::create();
    backdrop->drawSolidRect(Vec2(0, 0), Vec2(area.width, area.height), {0, 0, 0, 0.8f});
    addChild(backdrop);

    DrawNode* screen = DrawNode::create();
    Vec2 corner(screenCentre.x - screenSize.width / 2, screenCentre.y - screenSize.height / 2);
    screen->drawSolidRect(corner, corner + Vec2(screenSize.width, screenSize.height), {0.1f, 0.1f, 0.15f, 1});
    addChild(screen);

    countdownLabel = Label::createWithSystemFont("", fontName, countdownFontSize);
    countdownLabel->setPosition(screenCentre);
    countdownLabel->setTag(COUNTDOWN_LABEL_TAG);
    addChild(countdownLabel);

    Menu* menu = Menu::createWithArray({
        createButton("スキップ", skipCentre, SKIP_BUTTON_TAG, [this](Ref*) { finish(Result::SKIPPED); }),
        createButton("閉じる", closeCentre, CLOSE_BUTTON_TAG, [this](Ref*) { finish(Result::CLOSED); }),
    });
    menu->setPosition(0, 0);
    addChild(menu);

    // Whatever lies under a playing movie gets no touch; the menu, drawn above, still gets its own.
    auto* touchBlocker = EventListenerTouchOneByOne::create();
    touchBlocker->setSwallowTouches(true);
    touchBlocker->onTouchBegan = [](Touch*) { return true; };
    setTouchListener(touchBlocker);

    // Fills in the countdown before the first timer call. The step of 0 can never finish the
    // movie, even with a duration of 0, so the callback does not run before create has handed the
    // overlay to its caller.
    onFrame(0);
    schedule([this](float dt) { onFrame(dt); }, frameKey);
}

float DesktopMovieOverlay::getRemainingSeconds() const {
    return std::max(duration - elapsed, 0.0f);
}

void DesktopMovieOverlay::onFrame(float dt) {
    if (finished)
        return;
    elapsed += dt;
    // Steps of 1/60 s do not add up exactly: a little slack keeps "3 s" at 180 frames, not 181.
    if (elapsed >= duration - 1e-4f && dt > 0) {
        finish(Result::WATCHED);
        return;
    }
    // Rounds up, so a 3-second movie starts at 3 and shows 1 during its last second. The slack
    // stops a remainder such as 2.00001, left by rounding, from showing as 3.
    countdownLabel->setString(std::to_string(static_cast<int>(std::ceil(getRemainingSeconds() - 1e-4f))));
}

void DesktopMovieOverlay::finish(Result result) {
    if (finished)
        return;
    finished = true;
    unschedule(frameKey);
    // The callback may drop the last outside reference; stay alive until this call returns.
    RefPtr<DesktopMovieOverlay> keepAlive(this);
    // The callback is taken out of the member first, so it can run once at most. A moved-from
    // function has no specified content, hence the explicit null.
    FinishCallback report = std::move(onFinish);
    onFinish = nullptr;
    // The overlay leaves the scene before the report, so the receiver finds it already gone and
    // may put up something new.
    removeFromParent();
    if (report)
        report(result);
}
