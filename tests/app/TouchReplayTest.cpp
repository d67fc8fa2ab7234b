/*
 * Checks that touches written as text lines drive real buttons, and that a recorded run can be
 * replayed to the same result. TouchScript turns text into touches, TouchReplayer feeds them to
 * the GL view frame by frame, and TouchRecorder, attached to the same view, writes down what
 * arrives. ButtonScene supplies two buttons whose presses leave a trace both in a list and in the
 * settings store, so a run can be judged by either. The remaining tests cover the text format in
 * both directions and the mapping between design units and points on the view.
 */
#include "app/TouchRecorder.h"
#include "app/TouchReplayer.h"
#include "app/TouchScript.h"
#include "core/VelmGlobalData.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkSandbox.h"
#include "framework/ImageFiles.h"
#include "framework/ViewHelper.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// A test scene as the game's views build one: a layer at the visible origin (as every child scene
// sits) with two image buttons placed in design units by the layout helpers. Button A adds 10 fuel,
// button B writes a text, both through the real store. A button set at (x, y) with a W x H picture
// draws it from (x - W, y - H) to (x, y), so the pictures' centres are A (25, 267) and B (170, 85).
class ButtonScene {
public:
    // With the 60 x 30 picture, A covers x from -5 to 55 and y from 252 to 282, and B covers x
    // from 140 to 200 and y from 70 to 100. The scripts in the tests rely on these bounds to hit,
    // miss or leave a button.
    static constexpr float aX = 55, aY = 282, bX = 200, bY = 100;

    // The parameter hides the member of the same name, so the callbacks, which run long after the
    // constructor has returned, go through this->sandbox. They hold a pointer to this object,
    // which must therefore stay in place and alive while touches are played.
    explicit ButtonScene(FrameworkSandbox& sandbox) : sandbox(sandbox) {
        engine::Layer* layer = engine::Layer::create();
        layer->setPosition(VelmGlobalData::sharedManager()->getVisibleOrigin());
        addButton(layer, aX, aY, [this] {
            fired.push_back("A");
            engine::UserDefault* store = this->sandbox.core.getStore();
            // Adding to the stored value makes the store count the presses of A: three presses
            // give 30. B writes a fixed text, so only the list in fired can tell one press of B
            // from two.
            store->setIntegerForKey("SAVED_KEY_CURRENT_MONEY",
                                    store->getIntegerForKey("SAVED_KEY_CURRENT_MONEY") + 10);
        });
        addButton(layer, bX, bY, [this] {
            fired.push_back("B");
            this->sandbox.core.getStore()->setStringForKey("SAVED_KEY_BOOST_TIME", "pressed");
        });
        sandbox.harness.getScene()->addChild(layer);
    }

    // Runs frames 1..last, each after its replayed touches, with the recorder (if any) told the frame.
    void play(TouchReplayer& replayer, int last, TouchRecorder* recorder = nullptr,
              std::vector<std::vector<std::string>>* firedByFrame = nullptr) {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        for (int frame = 1; frame <= last; ++frame) {
            // The recorder learns the frame number before the touches of that frame are played, so
            // they are not written down under the previous one. The step comes last, so a frame
            // runs with its touches already delivered.
            if (recorder)
                recorder->setFrame(frame);
            replayer.playFrame(frame, *view);
            sandbox.harness.step();
            // Stores a copy of the whole list so far, not just this frame's presses. Frames count
            // from 1, so frame n is found at index n - 1.
            if (firedByFrame)
                firedByFrame->push_back(fired);
        }
    }

    // Presses in the order they happened. It is not cleared between calls of play.
    std::vector<std::string> fired;

private:
    void addButton(engine::Layer* layer, float x, float y, std::function<void()> onPress) {
        // The callback is captured by value because the menu keeps it after this function has
        // returned.
        engine::Menu* menu = ViewHelper::createImageButtonAsSingle(
            ImageFiles::BUTTON_OK, [onPress](engine::Ref*) { onPress(); }, engine::Size(60, 30));
        ViewHelper::setCenter(menu, x, y);
        layer->addChild(menu);
    }

    // The sandbox is not owned and has to outlive the scene, which is why the tests declare it
    // first.
    FrameworkSandbox& sandbox;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a bad script
// the test is marked as failed but goes on with whatever was parsed.
std::vector<TouchScript::Touch> parseOrFail(const std::string& text) {
    std::vector<TouchScript::Touch> touches;
    std::string error;
    EXPECT_TRUE(TouchScript::parse(text, touches, &error)) << error;
    return touches;
}

// Every row of a settings file, as another program reads it.
std::map<std::string, std::string> readAllSettings(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* database = nullptr;
    // A separate read-only connection, so the result shows what has reached the file and not what
    // the store holds in memory.
    sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &statement, nullptr);
    // SQLite's text pointers are good only until the next step or finalize, so both columns are
    // copied into strings at once. Numbers arrive as text too, which is why the money is later
    // compared with "30". The map sorts by key, so the order of the rows does not affect a
    // comparison.
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one open.
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// A 9:16 frame: the visible area is narrower than the design and starts right of its left edge, so a
// mapping that forgot the origin or the screen scale misses the buttons.
const engine::Size tallFrame{540, 960};

TEST(TouchReplayTest, ReplayedTapsAndDragsPressTheButtonsOfATestSceneFrameByFrame) {
    FrameworkSandbox sandbox(tallFrame);
    ButtonScene scene(sandbox);
    // The drag on B moves through (175, 88) and (174, 87), both inside its picture. The drag from
    // A ends at (120, 200), outside both pictures, so its release must press nothing.
    TouchReplayer replayer(parseOrFail("# a tap on A, a miss, and a drag on B that stays on it\n"
                                       "3 tap 25 267\n"
                                       "4 tap 300 450   # nothing there\n"
                                       "6 down 170 85\n"
                                       "7 move 175 88\n"
                                       "9 up 174 87\n"
                                       "10 down 25 267\n"
                                       "11 move 120 200\n"
                                       "12 up 120 200   # dragged off A: no press\n"));
    std::vector<std::vector<std::string>> firedByFrame;
    // Frame 13 lies one past the last line of the script, so a press that came late from the
    // release in frame 12 would still be seen.
    scene.play(replayer, 13, nullptr, &firedByFrame);

    using Fired = std::vector<std::string>;
    // Each list is everything fired up to the end of that frame. The tap of frame 3 shows only in
    // frame 4, because a tap takes until the following frame to press. The drag on B has pressed
    // nothing by frame 8 and does so in frame 9, with its release.
    const struct {
        int frame;
        Fired fired;
    } expectations[] = {
        {3, {}}, {4, {"A"}}, {8, {"A"}}, {9, {"A", "B"}}, {13, {"A", "B"}},
    };
    for (const auto& expected : expectations) {
        SCOPED_TRACE(expected.frame);
        EXPECT_EQ(firedByFrame[size_t(expected.frame - 1)], expected.fired);
    }
    // One press of A gives 10. B leaves this key alone, and the drag off A added nothing.
    EXPECT_EQ(sandbox.core.getStore()->getIntegerForKey("SAVED_KEY_CURRENT_MONEY"), 10);
}

TEST(TouchReplayTest, RecordedTouchesReplayedInAFreshRunGiveTheSameStore) {
    testing_support::TemporaryFolder folder{"orvanta-touches"};
    const std::string recording = folder.getPath() + "/touches.txt";
    // Three taps hit A, in frames 2, 4 and 9. The drag of frames 6 to 8 stays on B, and the last
    // one leaves A before its release. That gives A, A, B, A and a total of 3 x 10 = 30.
    const std::string script = "2 tap 25 267\n4 tap 25.5 266\n6 down 170 85\n7 move 160 81\n8 up 160 81\n"
                               "9 tap 25 267\n12 down 25 267\n13 move 150 150\n14 up 150 150\n";
    std::map<std::string, std::string> recordedStore;
    std::vector<std::string> recordedPresses;
    {
        FrameworkSandbox sandbox(tallFrame);
        ButtonScene scene(sandbox);
        std::string error;
        std::unique_ptr<TouchRecorder> recorder = TouchRecorder::create(recording, &error);
        ASSERT_TRUE(recorder) << error;
        recorder->attach(engine::Director::getInstance()->getOpenGLView());
        TouchReplayer replayer(parseOrFail(script));
        scene.play(replayer, 16, recorder.get());
        // Ends the recording while the sandbox whose view it was attached to is still alive, and
        // before the file is loaded below.
        recorder.reset();
        recordedStore = readAllSettings(sandbox.core.getSettingsPath());
        recordedPresses = scene.fired;
    }
    EXPECT_EQ(recordedPresses, (std::vector<std::string>{"A", "A", "B", "A"}));
    // Stops here if the first run stored nothing, as two empty stores would also compare equal at
    // the end.
    ASSERT_EQ(recordedStore["SAVED_KEY_CURRENT_MONEY"], "30");

    std::vector<TouchScript::Touch> recorded;
    std::string error;
    ASSERT_TRUE(TouchScript::load(recording, recorded, &error)) << error;
    // The first sandbox is gone with its block, so this run starts from a store of its own and
    // owes its contents to the recording alone.
    FrameworkSandbox sandbox(tallFrame);
    ButtonScene scene(sandbox);
    TouchReplayer replayer(recorded);
    // The extra frame leaves room for a press that shows one frame after its touch, as a tap's
    // does.
    scene.play(replayer, replayer.getLastFrame() + 1);
    EXPECT_EQ(scene.fired, recordedPresses);
    EXPECT_EQ(readAllSettings(sandbox.core.getSettingsPath()), recordedStore);
}

TEST(TouchScriptTest, ParsesTouchesAndRefusesBadLinesWithTheirNumber) {
    using Action = TouchScript::Action;
    using Key = engine::KeyEvent::Key;
    const struct {
        const char* name;
        const char* text;
        std::vector<TouchScript::Touch> touches;
        const char* error; // null: the text is good
    } cases[] = {
        {"every action, comments, blanks and tabs",
         "# header\n\n1 down 0 0\n2\tmove 10.5 -3\n3 up 320 480 # lifted\r\n60 tap 55 282\n",
         {{1, Action::DOWN, {0, 0}},
          {2, Action::MOVE, {10.5f, -3}},
          {3, Action::UP, {320, 480}},
          {60, Action::TAP, {55, 282}}},
         nullptr},
        {"frames in any order",
         "5 tap 1 1\n2 tap 2 2\n",
         {{5, Action::TAP, {1, 1}}, {2, Action::TAP, {2, 2}}},
         nullptr},
        {"frame 0", "1 tap 1 1\n0 tap 1 1\n", {}, "line 2: FRAME is a whole number from 1, not \"0\""},
        {"a word for a frame", "first tap 1 1", {}, "line 1: FRAME"},
        {"frame past int", "99999999999 tap 1 1", {}, "line 1: FRAME"},
        {"unknown action", "\n\n3 press 1 1", {}, "line 3: ACTION is down, move, up or tap, not \"press\""},
        {"upper-case action", "3 TAP 1 1", {}, "line 1: ACTION"},
        {"missing Y", "3 tap 1", {}, "line 1: wants FRAME ACTION X Y, found 3 words"},
        {"extra word", "3 tap 1 2 3", {}, "line 1: wants FRAME ACTION X Y, found 5 words"},
        {"not a number", "3 tap 1 y", {}, "line 1: Y is a number of design units, not \"y\""},
        {"not finite", "3 tap nan 1", {}, "line 1: X is a number"},
        {"number with a unit", "3 tap 10px 1", {}, "line 1: X is a number"},
        {"every key name, letters in either case",
         "1 key space\n1 key enter\n2 key escape\n3 key left\n4 key right\n5 key up\n6 key down\n"
         "7 key f11\n8 key q\n9 key Q # shifted\n",
         {{1, Action::KEY, {}, {Key::SPACE}},
          {1, Action::KEY, {}, {Key::ENTER}},
          {2, Action::KEY, {}, {Key::ESCAPE}},
          {3, Action::KEY, {}, {Key::LEFT}},
          {4, Action::KEY, {}, {Key::RIGHT}},
          {5, Action::KEY, {}, {Key::UP}},
          {6, Action::KEY, {}, {Key::DOWN}},
          {7, Action::KEY, {}, {Key::F11}},
          {8, Action::KEY, {}, engine::KeyEvent::makeLetter('q')},
          {9, Action::KEY, {}, engine::KeyEvent::makeLetter('q')}},
         nullptr},
        {"an unknown key",
         "4 key tab",
         {},
         "line 1: NAME is space, enter, escape, left, right, up, down, f11"},
        {"two letters", "4 key ab", {}, "line 1: NAME is"},
        {"a key without a name",
         "4 key",
         {},
         "line 1: wants FRAME ACTION X Y, found 2 words (or FRAME key NAME)"},
        {"a key at frame 0", "0 key space", {}, "line 1: FRAME is a whole number from 1"},
        {"a key with a position", "4 key 1 1", {}, "line 1: ACTION is down, move, up or tap, not \"key\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TouchScript::Touch> touches;
        std::string error;
        bool parsed = TouchScript::parse(c.text, touches, &error);
        EXPECT_EQ(parsed, c.error == nullptr) << error;
        if (c.error) {
            // Finding the text at position 0 means that the message starts with it. The touches
            // are not compared for a refused text, so nothing is promised about what they hold.
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        } else {
            EXPECT_EQ(touches, c.touches);
        }
    }
}

TEST(TouchScriptTest, WrittenLinesReadBackAsTheSameTouches) {
    using Action = TouchScript::Action;
    // The fractions are eighths and quarters, which binary floats hold exactly and three decimals
    // write in full, so equality can be exact. 2147483647 is the largest 32-bit frame number. The
    // frames are out of order on purpose of the check: 9 follows it, and reading back must not
    // sort them.
    const std::vector<TouchScript::Touch> touches = {{1, Action::DOWN, {0, 0}},
                                                     {7, Action::MOVE, {55.25f, 282.5f}},
                                                     {8, Action::UP, {-12.125f, 480}},
                                                     {2147483647, Action::TAP, {319.875f, 0.5f}},
                                                     {9, Action::KEY, {}, {engine::KeyEvent::Key::ESCAPE}},
                                                     {9, Action::KEY, {}, engine::KeyEvent::makeLetter('z')}};
    std::string text;
    // formatLine gives a line without its end, so the newline is added here.
    for (const TouchScript::Touch& touch : touches)
        text += TouchScript::formatLine(touch) + "\n";
    EXPECT_EQ(parseOrFail(text), touches);
}

// Design units run across the visible area whatever the frame's shape: its left edge is 0 and its right
// edge 320, and the bottom-left corner is the visible origin.
// The layout's 320 units span the visible width on a screen of 2:3 or taller; on a wider one they are
// centred, as the views are, and the layout's 480 units span the visible height.
TEST(TouchScriptTest, DesignUnitsSpanTheVisibleAreaFromItsBottomLeft) {
    // The limit is a width to height ratio of 2:3. 540 x 960 gives 0.5625 and fills the width, 320
    // x 480 and 1080 x 1620 lie exactly on the limit and still do, and 720 x 960 with 0.75 does
    // not.
    const struct {
        engine::Size frame;
        bool fillsTheWidth;
    } cases[] = {{{540, 960}, true},   {{720, 1280}, true}, {{320, 480}, true},
                 {{1080, 1620}, true}, {{720, 960}, false}, {{960, 540}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        // Each case builds its own harness before asking the director for the view, so the view
        // has this case's frame size.
        testing_support::Harness harness(c.frame);
        const engine::GLView& view = *engine::Director::getInstance()->getOpenGLView();
        const engine::Vec2 origin = view.getVisibleOrigin();
        const engine::Size visible = view.getVisibleSize();
        engine::Vec2 bottomLeft = TouchScript::toPoint(view, {0, 0});
        engine::Vec2 right = TouchScript::toPoint(view, {320, 0});
        EXPECT_FLOAT_EQ(bottomLeft.y, origin.y);
        // The gap left of unit 0 equals the gap right of unit 320. Both are zero when the width is
        // filled. The tolerance is absolute because subtracting nearly equal floats leaves
        // rounding noise that is large beside a result near zero.
        EXPECT_NEAR(bottomLeft.x - origin.x, origin.x + visible.width - right.x, 1e-3);
        if (c.fillsTheWidth) {
            EXPECT_FLOAT_EQ(bottomLeft.x, origin.x);
            EXPECT_FLOAT_EQ(right.x, origin.x + visible.width);
        } else {
            EXPECT_GT(bottomLeft.x, origin.x);
            // On a wide screen the height sets the scale, so unit 480 lands on the visible top.
            // The other branch does not check the top, since a taller screen reaches beyond 480
            // units.
            EXPECT_NEAR(TouchScript::toPoint(view, {0, 480}).y, origin.y + visible.height, 1e-3);
        }
        // Goes to a point and back, so the two mappings must undo each other, including the offset
        // of a centred layout.
        engine::Vec2 back = TouchScript::toDesignPosition(view, TouchScript::toPoint(view, {55, 282}));
        EXPECT_NEAR(back.x, 55, 1e-3);
        EXPECT_NEAR(back.y, 282, 1e-3);
    }
}

} // namespace
