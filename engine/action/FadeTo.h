#pragma once

#include "engine/action/ActionInterval.h"

#include <cstdint>

namespace engine {

// Fades a node's opacity from wherever it is when the fade starts to a fixed value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo(float duration, uint8_t opacity);

    uint8_t fromOpacity = 255;
    uint8_t toOpacity;
};

} // namespace engine
