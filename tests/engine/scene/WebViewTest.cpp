/*
 * Checks the loading protocol of a web view and the placeholder it draws. A load first asks an
 * optional hook, which may refuse it, and if allowed finishes during a later frame, when the
 * finished callback receives the address. The tests therefore request a load, step the harness and
 * compare the addresses recorded by the callbacks. The placeholder test reads the draw list
 * instead.
 */
#include "engine/scene/WebView.h"

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Harness;

namespace {

// A web view in the running scene that logs every finished load.
class WebViewLoading : public ::testing::Test {
protected:
    void SetUp() override {
        view = WebView::create();
        harness.getScene()->addChild(view);
        view->setOnDidFinishLoading([this](WebView*, const std::string& url) { finished.push_back(url); });
    }

    Harness harness;
    WebView* view = nullptr;
    std::vector<std::string> asked;
    std::vector<std::string> finished;
};

TEST_F(WebViewLoading, HookDecidesWhetherALoadStarts) {
    struct Case {
        const char* name;
        bool hookInstalled;
        bool allow;
        std::string expectedUrl;
        std::vector<std::string> expectedFinished;
    };
    const Case cases[] = {
        {"allowed", true, true, "https://example.org/b", {"https://example.org/b"}},
        {"cancelled: the address stays", true, false, "https://example.org/a", {}},
        {"no hook", false, true, "https://example.org/b", {"https://example.org/b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The view is shared by the cases, and a refusing hook left from the one before would also
        // stop the load of the starting address.
        view->setOnShouldStartLoading({});
        view->loadURL("https://example.org/a");
        harness.step();
        // The starting address has finished loading by now, so both logs are emptied to hold just
        // what the second request causes.
        asked.clear();
        finished.clear();

        bool allow = c.allow;
        // The hook keeps its own copy of allow, because it stays installed after this block ends.
        if (c.hookInstalled)
            view->setOnShouldStartLoading([this, allow](WebView*, const std::string& url) {
                asked.push_back(url);
                return allow;
            });
        view->loadURL("https://example.org/b");
        harness.step();
        EXPECT_EQ(view->getURL(), c.expectedUrl);
        EXPECT_EQ(finished, c.expectedFinished);
        EXPECT_EQ(asked, c.hookInstalled ? std::vector<std::string>{"https://example.org/b"}
                                         : std::vector<std::string>{});
    }
}

// Callers can rely on loadURL returning before the finished callback runs. The further three
// frames show that it is not repeated.
TEST_F(WebViewLoading, LoadFinishesOnTheNextFrameNotInsideTheRequest) {
    view->loadURL("https://example.org/");
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(view->isLoading());
    harness.step();
    EXPECT_EQ(finished, std::vector<std::string>{"https://example.org/"});
    EXPECT_FALSE(view->isLoading());
    harness.step(3);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(WebViewLoading, NewerLoadReplacesAPendingOne) {
    view->loadURL("https://example.org/first");
    view->loadURL("https://example.org/second");
    // Two frames would give both loads time to finish, so a single entry means that the first was
    // dropped and not merely late.
    harness.step(2);
    EXPECT_EQ(finished, std::vector<std::string>{"https://example.org/second"});
}

// The hook takes the view out of the scene and empties the pool, which can destroy the view while
// loadURL is still running. Although it then returns true, no load may finish.
TEST_F(WebViewLoading, HookMayRemoveTheView) {
    view->setOnShouldStartLoading([](WebView* self, const std::string&) {
        self->removeFromParent();
        AutoreleasePool::getInstance().clear();
        return true;
    });
    view->loadURL("https://example.org/");
    // The pointer may be dangling after the call, so it is cleared.
    view = nullptr;
    harness.step(2);
    EXPECT_TRUE(finished.empty());
}

TEST(WebViewPlaceholder, GreyPolygonCoversTheFrameWhileVisible) {
    Harness harness;
    WebView* view = WebView::create();
    Node* parent = Node::create();
    parent->setPosition(5, 7);
    parent->addChild(view);
    harness.getScene()->addChild(parent);
    // The frame is given in the parent's coordinates: (20, 30) plus the parent's (5, 7) puts the
    // lower-left corner at (25, 37), and 200 × 100 puts the opposite one at (225, 137).
    view->setFrame(Rect(20, 30, 200, 100));

    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        view->setVisible(visible);
        harness.step();
        // These point into the current draw list, so they are gathered anew after each step.
        std::vector<const DrawCommand*> polygons;
        for (const DrawCommand& command : Director::getInstance()->getDrawList().getCommands())
            if (command.kind == DrawCommand::Kind::Polygon)
                polygons.push_back(&command);
        if (!visible) {
            EXPECT_TRUE(polygons.empty());
            continue;
        }
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->color, WebView::PLACEHOLDER_COLOR);
        EXPECT_EQ(polygons[0]->polygon, (std::vector<Vec2>{{25, 37}, {225, 37}, {225, 137}, {25, 137}}));
    }
}

} // namespace
