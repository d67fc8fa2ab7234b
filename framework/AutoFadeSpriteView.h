#pragma once

#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class FiniteTimeAction;
}

class VelmCallBack;

// A picture that fades in, holds, fades out and removes itself, telling its target when it has gone:
// event images of story events and the not-enough-material icon. Nothing holds it but its parent.
class AutoFadeSpriteView : public engine::Sprite {
public:
    // A sprite of the picture. A picture that cannot be loaded gives a sprite without texture (the
    // texture cache logs it) that still fades, reports and goes away.
    static AutoFadeSpriteView* createWithFilePath(const std::string& path);

    // Sets the opacity (0–255) and runs the fade sequence (ViewHelper::createAutoFadeAction; seconds);
    // extraAction, when given, runs alongside it. A non-null target is kept: when the sequence ends it
    // hears "onAutoFadeSpriteDisappeared" with an integer Variant of the identifier, then the sprite
    // removes itself. The target is not owned and must outlive the sprite (it is usually its parent).
    void initForDraw(VelmCallBack* target, uint8_t startOpacity, float delay, float hold, float fadeIn,
                     float fadeOut, engine::FiniteTimeAction* extraAction = nullptr);

    int getIdentifier() const { return identifier; }

protected:
    AutoFadeSpriteView();

private:
    void onFadeFinished();

    VelmCallBack* target = nullptr;
    int identifier = 0;
};
