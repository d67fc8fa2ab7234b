#pragma once

#include "engine/base/Geometry.h"

#include <cstddef>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// The stage of a route on the main scene and where things stand on it: the floor and the pedestal, the
// members of the route in their row, and the places of the banners. Every height is derived from the
// stage line, which follows the screen's height.
class MainStage {
public:
    // The stage line for a screen height in design units.
    static int calcBaseY(float screenHeight);
    // The members on the stage of a route, in drawing order.
    static std::vector<int> getMemberIds(int stageId, int routeId);
    // Member centres for the ids (only their number counts); empty for fewer than one or more than six.
    static std::vector<engine::Vec2> getCurrentMemberPos(const std::vector<int>& ids, int y);
    // The centre of banner place 0–5: the first banner is centred, later ones scatter over the others.
    static engine::Vec2 getBannerPos(size_t place, int baseY);

    // Adds the floor and then the pedestal of the stage to scene.
    static void addStage(engine::Node* scene, int stageId, int baseY);
    // Adds the route's members to layer in their places; scene is handed to each member and not used.
    static void addMembers(engine::Node* layer, engine::Node* scene, int stageId, int routeId, int baseY,
                           bool lastStage);
};
