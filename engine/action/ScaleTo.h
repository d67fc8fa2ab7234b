#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Scales a node from its scale when the action starts (0 included) to fixed x and y scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY);

    float fromScaleX = 1;
    float fromScaleY = 1;
    float toScaleX;
    float toScaleY;
};

} // namespace engine
