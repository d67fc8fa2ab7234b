#pragma once

#include "core/VelmCallBack.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <map>
#include <string>

namespace engine {
class Touch;
} // namespace engine

// The common base of the root scene and its child scenes (the main game scene, the event scene): a
// 320 × 480 design-unit layer at the visible origin with a registry of named objects (so handlers find
// the status bar, the bottom tab and the like by name), a touch listener that claims every touch
// reaching the scene, and the hooks the root calls around the background, the foreground and a scene
// change. A scene reports upward to its parent scene with eventFromView. Main thread only.
class BaseScene : public engine::Layer, public VelmCallBack {
public:
    ~BaseScene() override;

    // Sizes and places the scene and registers its touch listener; parent hears this scene's events
    // (the root for a child scene, the root itself for the root). Not owned. Always true.
    virtual bool setUp(BaseScene* parent);
    // The root calls it just before it removes this scene.
    virtual void prepareForRelease();
    // The app came back from the background / is going there.
    virtual void onBackFromInActive();
    virtual void onGoToInActive();
    // Every scene overrides it; the base ignores every event.
    void eventFromView(const char* eventName, void* param) override;
    // A full-screen dialog was put over the scene (true) or taken away (false).
    virtual void onFullScreenEvent(bool shown);
    // Points where web-view advertisements laid over the scene would be drawn, hidden and added; no
    // scene has any, so they do nothing.
    virtual void drawWebAds();
    virtual void hideWebViews(bool hide);
    virtual void addWebView(int tag, const std::string& url, const engine::Vec2& position,
                            const engine::Size& size);

    // Registers the object under the name, replacing (and only forgetting) an earlier one. The registry
    // neither retains the object nor adds it to the scene graph; an object that leaves the scene graph
    // must leave the registry too (removeObject, or this scene going away).
    void addObject(const std::string& name, engine::Ref* object);
    // The object registered under the name, or null.
    engine::Ref* getObject(const std::string& name) const;
    // Takes a registered node out of the scene graph and forgets it; an unknown name is ignored.
    void removeObject(const std::string& name);

    BaseScene* getParentScene() const { return parentScene; }

protected:
    BaseScene();

    // Touches that reach the scene: a touch that begins is claimed, so its moves and its end follow.
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);

private:
    std::map<std::string, engine::Ref*> objectRegistry;
    BaseScene* parentScene = nullptr;
};
