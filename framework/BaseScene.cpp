/*
 * Gives a scene its size, position and touch routing, and keeps a map from names to objects. setUp
 * installs a listener that forwards touches to the virtual onTouch methods, so a subclass changes
 * the handling by overriding them. prepareForRelease and onFullScreenEvent both go through
 * hideWebViews, which makes that the one method to override for web views.
 */
#include "framework/BaseScene.h"

#include "core/VelmGlobalData.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "framework/ViewHelper.h"

namespace {

constexpr float sceneWidth = 320;
constexpr float sceneHeight = 480;

} // namespace

BaseScene::BaseScene() = default;

BaseScene::~BaseScene() = default;

bool BaseScene::setUp(BaseScene* parent) {
    parentScene = parent;
    ViewHelper::setContentSize(this, sceneWidth, sceneHeight);
    setPosition(VelmGlobalData::sharedManager()->getVisibleOrigin());

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The lambdas hold a plain this, so the listener must not fire once the scene is gone.
    listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch) { onTouchEnded(touch); };
    setTouchListener(listener);
    return true;
}

void BaseScene::prepareForRelease() {
    hideWebViews(true);
}

void BaseScene::onBackFromInActive() {}

void BaseScene::onGoToInActive() {}

void BaseScene::eventFromView(const char*, void*) {}

void BaseScene::onFullScreenEvent(bool shown) {
    hideWebViews(shown);
}

void BaseScene::drawWebAds() {}

void BaseScene::hideWebViews(bool) {}

void BaseScene::addWebView(int, const std::string&, const engine::Vec2&, const engine::Size&) {}

void BaseScene::addObject(const std::string& name, engine::Ref* object) {
    // A null object is stored as given, and getObject then returns the same null as for an unknown
    // name.
    objectRegistry[name] = object;
}

engine::Ref* BaseScene::getObject(const std::string& name) const {
    auto found = objectRegistry.find(name);
    return found == objectRegistry.end() ? nullptr : found->second;
}

void BaseScene::removeObject(const std::string& name) {
    auto found = objectRegistry.find(name);
    if (found == objectRegistry.end())
        return;
    // Forgotten first: the removal may run code that looks the name up again.
    auto* node = dynamic_cast<engine::Node*>(found->second);
    // erase invalidates found, which is why the node pointer is taken out beforehand. An object
    // that is not a Node is only forgotten.
    objectRegistry.erase(found);
    if (node)
        node->removeFromParent();
}

bool BaseScene::onTouchBegan(engine::Touch*) {
    return true;
}

void BaseScene::onTouchMoved(engine::Touch*) {}

void BaseScene::onTouchEnded(engine::Touch*) {}
