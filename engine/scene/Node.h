#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class DrawList;
class EventListenerInput;
class EventListenerTouchOneByOne;
class Scene;

// Base of everything in the scene graph: transform, children, visibility, colour and opacity,
// actions and timers. A parent retains its children; a removed child is handed to the autorelease
// pool, so a node that removes itself from inside its own callback stays alive until the frame ends.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    // Children, always kept in drawing order: by local z-order, then by order of arrival.
    // Without a z-order the child keeps its own.
    void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder, int tag = INVALID_TAG);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();
    // First child with the tag, in drawing order.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children; }
    size_t getChildrenCount() const { return children.size(); }
    Node* getParent() const { return parent; }
    // The scene this node is attached to, or null.
    Scene* getScene() const;

    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position; }
    float getPositionX() const { return position.x; }
    float getPositionY() const { return position.y; }
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scale);
    void setScaleY(float scale);
    // The common scale when x and y agree; x otherwise.
    float getScale() const { return scaleX; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    void setRotation(float degrees);
    float getRotation() const { return rotation; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible; }
    void setTag(int value) { tag = value; }
    int getTag() const { return tag; }
    void setName(const std::string& value) { name = value; }
    const std::string& getName() const { return name; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder; }

    // Opacity and colour multiply down the tree only where cascading is enabled.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor; }
    const Color3B& getDisplayedColor() const { return displayedColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor; }

    // parent × translate(position) × rotate × scale × translate(−anchor × size) when the anchor counts.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // Actions and timers run only while the node is in the running scene.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    size_t getNumberOfRunningActions() const;
    // Per-frame callback under a key; `interval` 0 means every frame.
    void schedule(const std::function<void(float)>& callback, const std::string& key, float interval = 0);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // The node's own touch listener, registered with scene-graph priority whenever the node is in the
    // running scene. Cleanup drops the registration and the next entry renews it, so a node added again
    // listens again. Null removes it.
    void setTouchListener(EventListenerTouchOneByOne* listener);
    EventListenerTouchOneByOne* getTouchListener() const { return touchListener.get(); }
    // The node's keys and mouse wheel, asked while the node is drawn in the running scene. Null removes it.
    void setInputListener(EventListenerInput* listener);
    EventListenerInput* getInputListener() const { return inputListener.get(); }

    bool isRunning() const { return running; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, timers and touch listeners of this node and its subtree.
    virtual void cleanup();

    // Appends this subtree's drawing to the list, in drawing order; hidden subtrees draw nothing.
    virtual void visit(DrawList& list, const AffineTransform& parentTransform, uint8_t parentOpacity,
                       const Color3B& parentColor);
    // Draws this node alone; `transform` maps its content to world points.
    virtual void draw(DrawList& list, const AffineTransform& transform);

protected:
    Node();
    virtual void onContentChanged() {}
    // Colour and opacity after cascading; pushed down by `visit`.
    void updateDisplayedColors(uint8_t parentOpacity, const Color3B& parentColor);

private:
    void insertChild(Node* child);
    void registerTouchListener();
    void detachChild(Node* child, bool cleanup);

    Node* parent = nullptr;
    std::vector<Node*> children;
    unsigned orderOfArrival = 0;

    Vec2 position;
    Vec2 anchorPoint;
    bool ignoreAnchorPointForPosition = false;
    Size contentSize;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    bool visible = true;
    int tag = INVALID_TAG;
    std::string name;
    int localZOrder = 0;

    uint8_t realOpacity = 255;
    uint8_t displayedOpacity = 255;
    bool cascadeOpacity = false;
    Color3B realColor;
    Color3B displayedColor;
    bool cascadeColor = false;

    bool running = false;
    RefPtr<EventListenerTouchOneByOne> touchListener;
    RefPtr<EventListenerInput> inputListener;
};

} // namespace engine
