#pragma once

namespace engine {
class Node;
}

// The not-enough-fuel sign of the power-up screen and its module cards: the icon fades in, holds and
// fades out on its own.
class NotEnoughSign {
public:
    // Adds the sign to parent, centred at (x, y) in design units.
    static void show(engine::Node* parent, float x, float y);
};
