#pragma once

namespace engine {
class Node;
}

// One of the crowd's cheering comments that fly across an event while NIKO is on: a random text of the
// cast's fans in a random colour at a random height, crossing from right to left and fading out. The
// event view adds one to its overlay layer every 10 to 29 frames.
class CheeringComment {
public:
    // Adds a new comment to `overlay` and sets it moving; nothing when its label cannot be made.
    static void sendTo(engine::Node* overlay);
};
