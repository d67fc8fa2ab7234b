#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/base/Geometry.h"

namespace engine {

// Moves a node in a straight line from where it is when the move starts to a fixed position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position);

    Vec2 fromPosition;
    Vec2 toPosition;
};

} // namespace engine
