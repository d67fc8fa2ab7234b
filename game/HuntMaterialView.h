#pragma once

#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"

class VelmCallBack;

// One material floating over the stage in its speech bubble. A touch picks it: it rises and fades, ten
// frames later it reports "onMaterialPicked" with itself to the scene (which pays its fuel), and twenty
// frames after the touch it removes itself. The main loop drives it one frame at a time.
class HuntMaterialView : public AlphaLayer {
public:
    // The main loop and the hit test recognise materials by this tag.
    static constexpr int viewTag = 3;
    // Frames after the pick at which the material reports itself, and at which it leaves the scene.
    static constexpr int reportFrame = 10;
    static constexpr int removeFrame = 20;

    // param: a ViewParamMap* of "indexNumber" (position 0–5), "materialId" and, for a restored
    // material, "isReborn", each an integer Variant. parent hears "onMaterialPicked"; not owned, it
    // must outlive the material (the scene owns the layer that holds it).
    static HuntMaterialView* createWithParamParent(void* param, VelmCallBack* parent);

    // Centres the view at p (design units); lower materials are drawn over higher ones.
    void setPos(const engine::Vec2& p);
    void setSize(const engine::Size& size);
    // One frame: the floating motion, or after the pick the report and the removal. now is not used.
    virtual void onFrame(unsigned now);
    // Starts the pick; false when the material was picked already.
    virtual bool onPicked();
    // Undoes the pick when its fuel could not be paid (the store refused the write): the material is
    // back at its place, whole, and can be picked again.
    void returnToField();

    int getMaterialId() const { return materialId; }
    int getFuel() const { return fuel; }
    int getSlot() const { return slot; }
    bool isPicked() const { return picked; }
    const engine::Vec2& getBasePos() const { return basePos; }
    const engine::Vec2& getFloatOffset() const { return floatOffset; }

protected:
    HuntMaterialView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void stepFloat();
    void stepAfterPick();

    VelmCallBack* parentCallBack = nullptr;
    int materialId = 0;
    int fuel = 0;
    int slot = 0;
    int pickCounter = 0;
    int floatPhase = 0;
    bool picked = false;
    engine::Vec2 basePos;
    engine::Vec2 floatOffset;
    engine::Size viewSize;
};
