/*
 * Sends key presses and wheel turns into the dispatcher and checks which nodes hear them and in
 * what order. Listeners append to one shared list, and the bool they return decides whether the
 * search stops, which is also what the dispatch call gives back. Key names are tested apart from
 * that, without a scene.
 */
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A running scene whose nodes write "name:key" or "name:wheel" for what reaches them.
class KeyInput : public ::testing::Test {
public:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The listener's answer is fixed by handles: true ends the dispatch at this node, false lets
    // it go on to the next. The name is captured by value because the callbacks outlive this call.
    Node* addListeningNode(Node* parent, const std::string& name, int z, bool handles) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = EventListenerInput::create();
        listener->onKeyPressed = [this, name, handles](const KeyEvent& event) {
            heard.push_back(name + ":" + event.getName());
            return handles;
        };
        listener->onWheel = [this, name, handles](const Vec2&, float lines) {
            heard.push_back(name + ":wheel " + std::to_string(int(lines)));
            return handles;
        };
        node->setInputListener(listener);
        return node;
    }

    testing_support::Harness harness;
    std::vector<std::string> heard;
};

TEST(KeyEventTest, NamesReadBackAsTheSameKey) {
    const struct {
        const char* name;
        KeyEvent::Key key;
        char letter;
        const char* written;
    } cases[] = {
        {"space", KeyEvent::Key::SPACE, 0, "space"},    {"enter", KeyEvent::Key::ENTER, 0, "enter"},
        {"escape", KeyEvent::Key::ESCAPE, 0, "escape"}, {"left", KeyEvent::Key::LEFT, 0, "left"},
        {"right", KeyEvent::Key::RIGHT, 0, "right"},    {"up", KeyEvent::Key::UP, 0, "up"},
        {"down", KeyEvent::Key::DOWN, 0, "down"},       {"f11", KeyEvent::Key::F11, 0, "f11"},
        {"a", KeyEvent::Key::LETTER, 'a', "a"},         {"Z", KeyEvent::Key::LETTER, 'z', "z"},
    };
    for (const auto& c : cases) {
        std::optional<KeyEvent> key = KeyEvent::fromName(c.name);
        ASSERT_TRUE(key) << c.name;
        EXPECT_EQ(*key, (KeyEvent{c.key, c.letter})) << c.name;
        EXPECT_EQ(key->getName(), c.written) << c.name;
    }
    // Named keys match in lower case only, whereas a single letter is accepted in either case and
    // stored small, as "Z" shows above. Digits, longer words, the empty string and letters outside
    // a to z give no key.
    for (const char* unknown : {"", "Space", "F11", "tab", "ab", "1", "é"})
        EXPECT_FALSE(KeyEvent::fromName(unknown)) << unknown;
}

TEST_F(KeyInput, TheTopNodeIsAskedFirstAndAHandledKeyGoesNoFurther) {
    Scene* scene = harness.getScene();
    Node* below = addListeningNode(scene, "below", 0, false);
    addListeningNode(below, "child", 0, false);
    addListeningNode(scene, "above", 1, true);
    EXPECT_TRUE(dispatcher()->dispatchKeyPressed(KeyEvent{KeyEvent::Key::SPACE}));
    EXPECT_EQ(heard, (std::vector<std::string>{"above:space"}));

    heard.clear();
    // The last child is "above", which has the highest z and was added last. Once it is hidden the
    // wheel goes to the child before its parent, and since both decline, the dispatch returns
    // false.
    scene->getChildren().back()->setVisible(false);
    EXPECT_FALSE(dispatcher()->dispatchWheel(Vec2(1, 1), -2));
    EXPECT_EQ(heard, (std::vector<std::string>{"child:wheel -2", "below:wheel -2"}));

    heard.clear();
    dispatcher()->setEnabled(false);
    EXPECT_FALSE(dispatcher()->dispatchKeyPressed(KeyEvent{KeyEvent::Key::UP}));
    EXPECT_TRUE(heard.empty());
    // The dispatcher comes from the Director singleton, not from this fixture, so it is not left
    // switched off.
    dispatcher()->setEnabled(true);
}

TEST_F(KeyInput, NodesOutsideTheRunningSceneHearNothing) {
    RefPtr<Node> detached(Node::create());
    // This listener would handle the key, so reaching it would show in the return value as well as
    // in the list.
    addListeningNode(detached.get(), "detached", 0, true);
    addListeningNode(harness.getScene(), "shown", 0, false);
    EXPECT_FALSE(dispatcher()->dispatchKeyPressed(KeyEvent::makeLetter('q')));
    EXPECT_EQ(heard, (std::vector<std::string>{"shown:q"}));
}

TEST_F(KeyInput, ANodeMayRemoveItselfInItsCallbackAndTheNextIsNotAsked) {
    addListeningNode(harness.getScene(), "below", 0, false);
    Node* top = Node::create();
    harness.getScene()->addChild(top, 1);
    auto* listener = EventListenerInput::create();
    listener->onKeyPressed = [top](const KeyEvent&) {
        top->removeFromParent();
        return true;
    };
    top->setInputListener(listener);
    EXPECT_TRUE(dispatcher()->dispatchKeyPressed(KeyEvent{KeyEvent::Key::ESCAPE}));
    EXPECT_TRUE(heard.empty());
    // The same key again proves that the removal lasted: "below" is now asked, and its refusal
    // makes the result false.
    EXPECT_FALSE(dispatcher()->dispatchKeyPressed(KeyEvent{KeyEvent::Key::ESCAPE}));
    EXPECT_EQ(heard, (std::vector<std::string>{"below:escape"}));
}

} // namespace
