#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

// Waits: the gap between the steps of a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;

private:
    explicit DelayTime(float duration);
};

} // namespace engine
