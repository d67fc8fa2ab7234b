#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BaseScene;

namespace engine {
class Node;
class Touch;
} // namespace engine

// The six places over the stage where materials float: which are taken, the material clock that spawns
// new ones, the stored list that brings them back at the next start, the hit test of a touch and the
// payment of a collected material. The main scene owns it and drives it from its loop and its touches.
class MaterialField {
public:
    static constexpr int slotCount = 6;
    // Without a boost, one material per this many seconds.
    static constexpr uint32_t spawnInterval = 20;

    // scene hears the materials' "onMaterialPicked" and shows the fuel they pay; layer holds them. Neither
    // is owned, and both must outlive the field (the scene owns the layer and the field). Every place
    // starts free.
    void setUp(BaseScene* scene, engine::Node* layer, int baseY, int emotionLevel);
    // The amplifier level that chooses the materials from now on.
    void setEmotionLevel(int level) { emotionLevel = level; }

    // Reads the material clock and puts back the stored materials, skipping any entry that is not a
    // material on a free place.
    void restore();
    // Fills free places by the time since the last spawn: one per interval, or all at once while boosting.
    void spawn(uint32_t now, bool boosting);
    // A random material id of the current level; 0 when the master has none.
    int getSomeMaterialId();
    // False, with the place left free, when there is no material to put there.
    bool createSomeMaterial(int materialId, int slot, unsigned appearTime, bool isNew);
    // Picks every material within reach of the touch, with one sound for all of them.
    void pickAt(engine::Touch* touch);
    // Picks every material on the field, with one sound for all of them (the keyboard's collect).
    void pickAll();
    // Pays the player for a picked material of this field, frees its place and its stored entry and
    // shows the fuel rising where it was; false, with a log line, when param is not one of this field's.
    bool collect(void* param);
    void removeFromActiveList(const std::string& entry);
    // Stores the material clock, which a full field moves on without storing.
    void storeClock() const;

    // The centre of place 0–5 for a stage line.
    static engine::Vec2 getMaterialPos(int slot, int baseY);

    bool isSlotTaken(int slot) const { return slot >= 0 && slot < slotCount && slots[slot] != 0; }
    uint32_t getLastMaterialAppearDate() const { return lastMaterialAppearDate; }
    int getEmotionLevel() const { return emotionLevel; }

private:
    void freeSlot(int slot);
    // Picks the materials whose place the test takes, with one sound when any was picked.
    void pickWhere(const std::function<bool(const engine::Vec2& place)>& takes);
    void showFuel(const engine::Vec2& at, int fuel);

    BaseScene* scene = nullptr;
    engine::Node* layer = nullptr;
    int baseY = 0;
    int emotionLevel = 0;
    int slots[slotCount] = {};
    uint32_t lastMaterialAppearDate = 0;
};
