#include "platform/CoolDownButtonView.h"

#include "core/VelmSoundManager.h"
#include "core/VelmUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ImageFiles.h"
#include "framework/ViewHelper.h"

#include <cstdio>

namespace {

constexpr float viewWidth = 140;
constexpr float viewHeight = 80;
constexpr const char* countdownFont = "app_fonts/tm_font.fnt";
constexpr float countdownScale = 1.3f;
constexpr engine::Color3B white{255, 255, 255};
// Where the countdown stands while it counts, in both buttons.
const engine::Vec2 countingCenter(70, 28);
constexpr int captionFontType = 1;
constexpr float captionFontSize = 11;
constexpr engine::Color3B captionColor{200, 235, 210};
// Just above the button's picture.
const engine::Vec2 captionCenter(viewWidth / 2, viewHeight + 8);

} // namespace

bool CoolDownButtonView::setUp(VelmCallBack* parent, const Look& buttonLook) {
    parentCallBack = parent;
    look = buttonLook;
    ViewHelper::setContentSize(this, viewWidth, viewHeight);

    button = ViewHelper::createImageButtonAsSingle(
        look.readyPicture, [this](engine::Ref*) { onButton(); }, engine::Size(viewWidth, viewHeight));
    // The one-item menu draws its picture centred on its origin, so this lays it over the whole view.
    ViewHelper::setOrigin(button, viewWidth / 2, viewHeight * 1.5f);
    addChild(button, 0, buttonTag);

    countdown = ViewHelper::createBMLabel("111 : 11", countdownFont, white, countdownScale);
    if (countdown) {
        ViewHelper::setCenter(countdown, look.labelCenter.x, look.labelCenter.y);
        addChild(countdown, 0, countdownTag);
    }
    caption =
        ViewHelper::createTextLabel(look.waitingCaption, captionFontType, captionColor, captionFontSize);
    if (caption) {
        ViewHelper::setCenter(caption, captionCenter.x, captionCenter.y);
        addChild(caption, 0, captionTag);
    }
    initDrawInfo();
    return true;
}

void CoolDownButtonView::initDrawInfo() {
    const uint32_t now = VelmUtil::getCurrentTime32();
    // Never later than now: a clock set back neither frees the button nor keeps it waiting.
    uint32_t last = look.readLastTime ? look.readLastTime(now) : 0;
    uint32_t elapsed = now - last;
    bool ready = elapsed >= look.coolDownSeconds;
    ViewHelper::changeSingleMenuButtonImage(button, ready ? look.readyPicture : ImageFiles::BOOST_ITEM_WAIT);
    coolDownStart = ready ? 0 : last;
    if (countdown) {
        countdown->setString("");
        countdown->setVisible(!ready);
    }
    if (caption)
        caption->setVisible(!ready);
    // The countdown shows at once rather than a frame later.
    if (!ready)
        reDrawInfo(elapsed);
}

void CoolDownButtonView::reDrawInfo(uint32_t elapsed) {
    if (elapsed >= look.coolDownSeconds) {
        initDrawInfo();
        return;
    }
    if (!countdown)
        return;
    uint32_t remaining = look.coolDownSeconds - elapsed;
    char text[32];
    std::snprintf(text, sizeof text, "%02u : %02u", remaining / 60, remaining % 60);
    countdown->setString(text);
    ViewHelper::setCenter(countdown, countingCenter.x, countingCenter.y);
}

void CoolDownButtonView::updateCountdown() {
    if (coolDownStart == 0)
        return;
    const uint32_t now = VelmUtil::getCurrentTime32();
    // The clock went back during the countdown: the stored start, read again, counts from now.
    if (now < coolDownStart)
        initDrawInfo();
    else
        reDrawInfo(now - coolDownStart);
}

void CoolDownButtonView::onButton() {
    VelmSoundManager::playCommandButtonSound();
    if (coolDownStart != 0)
        return;
    onReadyPressed();
}
