#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger (or the mouse) from the moment it goes down until it lifts, as the touch listeners
// see it. Locations are world points (design units, y upward). The event dispatcher owns it and
// updates it as the finger moves; a listener may retain it to look at it later.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    Vec2 getStartLocation() const { return startLocation; }
    // How far the finger went since the previous event of this touch.
    Vec2 getDelta() const { return location - previousLocation; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& newLocation);

private:
    Touch(int id, const Vec2& location);

    int id;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

} // namespace engine
