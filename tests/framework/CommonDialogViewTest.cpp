/*
 * Builds dialogs from a parameter map, adds them to a recording parent in a headless scene, and
 * checks what they draw and which answers they send. createDialog turns a DialogSpec into the map,
 * getButtonCentre finds where to tap, and DialogParent keeps what comes back. The layout tests set
 * up a fresh sandbox for each case, since the frame is fixed when a sandbox is made, while the
 * fixture tests share one sandbox and one parent. Tests that press a button or key first step the
 * clock 0.45 seconds, because the buttons are hidden while the window opens.
 */
#include "framework/CommonDialogView.h"

#include "FrameworkSandbox.h"
#include "core/VelmCallBack.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "framework/AlphaLayer.h"
#include "framework/ViewHelper.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using testing_support::Harness;

// The dialog's parent: every answer it hears, as the event name and the [dialog id, context] list.
class DialogParent : public AlphaLayer, public VelmCallBack {
public:
    // One answer as the parent heard it. The values keep the order of the received list, so {42,
    // 7} is dialog id 42 with context 7.
    struct Answer {
        std::string name;
        std::vector<int> values;
        // Compares name and values member by member, which lets EXPECT_EQ compare whole answer
        // lists at once.
        bool operator==(const Answer&) const = default;
    };

    // The result is autoreleased, so the caller has to add it to a scene, or retain it, before the
    // pool is next cleared.
    static DialogParent* create() {
        auto* parent = new DialogParent();
        parent->autorelease();
        return parent;
    }
    // The list is read without a check, so an answer has to arrive with a non-null VariantList of
    // numbers.
    void eventFromView(const char* eventName, void* param) override {
        Answer answer{eventName, {}};
        for (const Variant& value : *static_cast<VariantList*>(param))
            answer.values.push_back(value.asInt());
        answers.push_back(answer);
    }
    // Grows across the cases of one test, because the fixture's parent is shared; tests that loop
    // over dialogs clear it first.
    std::vector<Answer> answers;
};

// The values of one dialog. Left as they are, they describe a two-button dialog that answers with
// {42, 7}, the pair many expectations below use.
struct DialogSpec {
    int dialogId = 42;
    int dialogType = 2;
    int buttonType = 2;
    // Without a value the key is left out of the parameter map altogether, which is a different
    // input from a context of 0.
    std::optional<int> context = 7;
    std::string title = "加速装置を使用しますか？";
    std::string msg = "one line";
};

// The map holds addresses of Variants that live in this function, so the dialog has to take what
// it needs from them before createWithParamParent returns.
CommonDialogView* createDialog(const DialogSpec& spec, VelmCallBack* parent) {
    Variant dialogId(spec.dialogId);
    Variant dialogType(spec.dialogType);
    Variant buttonType(spec.buttonType);
    // Declared even when the spec has no context, so that its address would outlive the if below;
    // the 0 then never reaches the map.
    Variant context(spec.context.value_or(0));
    Variant title(spec.title);
    Variant msg(spec.msg);
    ViewParamMap params{{"dialogId", &dialogId},
                        {"dialogType", &dialogType},
                        {"buttonType", &buttonType},
                        {"title", &title},
                        {"msg", &msg}};
    if (spec.context)
        params["context"] = &context;
    return CommonDialogView::createWithParamParent(&params, parent);
}

// The centre of the picture a dialog button draws, in points.
Vec2 getButtonCentre(CommonDialogView* dialog, int tag) {
    // Neither cast is checked: the tag has to name a button the dialog really has, and that
    // button's first child has to be its item.
    auto* menu = static_cast<engine::Menu*>(dialog->getChildByTag(tag));
    auto* item = static_cast<engine::MenuItemSprite*>(menu->getChildren().front());
    engine::Rect box = Harness::getWorldBoundingBox(item->getNormalImage());
    return Vec2(box.getMidX(), box.getMidY());
}

// Gives each test its own sandbox at 320 × 480, where one design unit is one point, so expected
// positions need no scale factor.
class CommonDialogViewTest : public ::testing::Test {
protected:
    FrameworkSandbox sandbox;
    // Not owned here: the scene keeps the parent alive once SetUp has added it.
    DialogParent* parent = nullptr;

    void SetUp() override {
        parent = DialogParent::create();
        sandbox.harness.getScene()->addChild(parent);
    }
};

// The window is 150 high for up to three lines (the title counts as one) and 20 higher for each line
// beyond; the title sits 25 below the window's top, the lines 30 below the title and 25 apart. The single OK
// is centred at 260 − H/2, the Cancel and OK pair at 275 − H/2. Lines break at "+"; a "\n" breaks the
// label's own text. Every text stays inside the window and above the buttons.
TEST(CommonDialogViewLayoutTest, WindowTitleLinesAndButtonsFollowTheLineCount) {
    // Expected geometry in design units, worked out around a window centre at y 280. For "a+b+c"
    // the title makes four lines, so the height is 150 + 20 = 170, the title lies at 280 + 85 − 25
    // = 340, the lines start at 310, 285 and 260, and the button pair lies at 275 − 85 = 190. A
    // "\n" adds rows to a label but no line to this count, so the travel message keeps the 150
    // window.
    const struct {
        const char* name;
        std::string msg;
        int buttonType;
        int windowHeight;
        float titleY;
        // Top edges of the lines, not centres, because the labels are anchored at (0.5, 1).
        std::vector<float> lineYs;
        // setCenter points of the buttons tagged 10001 and (for two buttons) 10002.
        std::vector<Vec2> buttons;
    } cases[] = {
        {"one line, one button", "line", 1, 150, 330, {300}, {{205, 185}}},
        {"one line, two buttons", "line", 2, 150, 330, {300}, {{100, 200}, {300, 200}}},
        {"two lines", "燃料を消費して、+しばらくの間", 2, 150, 330, {300, 275}, {{100, 200}, {300, 200}}},
        {"three lines", "a+b+c", 2, 170, 340, {310, 285, 260}, {{100, 190}, {300, 190}}},
        {"a line broken inside", "a\nb+c", 2, 150, 330, {300, 275}, {{100, 200}, {300, 200}}},
        {"the travel message: one line of four rows",
         "転移すると現在の進行状況を失い、\n転移先の年代から\nやり直すことになります。\n※燃料はそのままです"
         "。",
         2,
         150,
         330,
         {300},
         {{100, 200}, {300, 200}}},
        {"five lines", "a+b+c+d+e", 1, 210, 360, {330, 305, 280, 255, 230}, {{205, 155}}},
        {"no message", "", 2, 150, 330, {}, {{100, 200}, {300, 200}}},
    };
    // The factor s turns design units into points. A 1080 × 1920 frame shows the design at scale
    // 4, so 1080 / 4 = 270 of the 320 units fit across, and 270 / 320 = 0.84375.
    const struct {
        Size frame;
        float s;
    } screens[] = {{{320, 480}, 1}, {{1080, 1920}, 0.84375f}};
    for (const auto& screen : screens) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", scale " << screen.s);
            FrameworkSandbox sandbox(screen.frame);
            const float s = screen.s;
            DialogParent* parent = DialogParent::create();
            sandbox.harness.getScene()->addChild(parent);
            DialogSpec spec;
            spec.msg = c.msg;
            spec.buttonType = c.buttonType;
            CommonDialogView* dialog = createDialog(spec, parent);
            // A failed ASSERT leaves the whole test, so the remaining cases are not run; it guards
            // the pointer used from here on.
            ASSERT_NE(dialog, nullptr);
            parent->addChild(dialog);

            // One more than the message lines because the title is counted, so an empty message
            // still gives 1.
            EXPECT_EQ(dialog->getLineCount(), int(c.lineYs.size()) + 1);
            EXPECT_EQ(dialog->getWindowHeight(), c.windowHeight);
            engine::Node* window = dialog->getChildByTag(CommonDialogView::windowTag);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->getContentSize(), Size(320 * s, c.windowHeight * s));
            // The centre stays put whatever the height, so a taller window grows by the same
            // amount upwards and downwards.
            EXPECT_EQ(window->getPosition(), Vec2(160 * s, 280 * s));
            EXPECT_EQ(window->getAnchorPoint(), Vec2(0.5f, 0.5f));

            // dynamic_cast gives null both for a missing child and for one that is no label, so
            // the ASSERT catches either.
            auto* title = dynamic_cast<engine::Label*>(dialog->getChildByTag(CommonDialogView::titleTag));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getString(), spec.title);
            EXPECT_EQ(title->getPosition(), Vec2(160 * s, c.titleY * s));
            EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.5f));
            EXPECT_EQ(title->getColor(), (engine::Color3B{255, 128, 128}));
            EXPECT_FLOAT_EQ(title->getSystemFontSize(), 18 * s);
            // Split at the same "+" the dialog breaks at; the loop below reads one piece for each
            // expected line.
            std::vector<std::string> texts = VelmUtil::splitString(c.msg, "+");
            // Starts at the title's bottom edge so that the buttons still have something to stay
            // below when the message is empty.
            float lowestText = Harness::getWorldBoundingBox(title).getMinY();
            // The window's area computed from the expected numbers, not read from the window node,
            // whose vertical scale is still 0 at this moment. A height of 150 at scale 1 gives y
            // 205 to 355.
            const engine::Rect inside(0, (280 - c.windowHeight * 0.5f) * s, 320 * s, c.windowHeight * s);
            // Takes a name for each box, so a failure tells which text left the window.
            auto expectInside = [&inside](const engine::Rect& box, const std::string& what) {
                EXPECT_GE(box.getMinX(), inside.getMinX()) << what;
                EXPECT_LE(box.getMaxX(), inside.getMaxX()) << what;
                EXPECT_GE(box.getMinY(), inside.getMinY()) << what;
                EXPECT_LE(box.getMaxY(), inside.getMaxY()) << what;
            };
            expectInside(Harness::getWorldBoundingBox(title), "title");
            for (size_t i = 0; i < c.lineYs.size(); ++i) {
                auto* line = dynamic_cast<engine::Label*>(
                    dialog->getChildByTag(CommonDialogView::firstLineTag + int(i)));
                ASSERT_NE(line, nullptr) << "line " << i;
                EXPECT_EQ(line->getString(), texts[i]);
                // The point is the middle of the label's top edge, so a label with several rows
                // grows downwards only; that is why its box is checked as well.
                EXPECT_EQ(line->getPosition(), Vec2(160 * s, c.lineYs[i] * s));
                EXPECT_EQ(line->getAnchorPoint(), Vec2(0.5f, 1));
                EXPECT_EQ(line->getColor(), (engine::Color3B{100, 200, 110}));
                engine::Rect box = Harness::getWorldBoundingBox(line);
                expectInside(box, "line " + std::to_string(i));
                lowestText = std::min(lowestText, box.getMinY());
            }
            // The tags of the lines run on from firstLineTag without gaps, so the one after the
            // last must find nothing.
            EXPECT_EQ(dialog->getChildByTag(CommonDialogView::firstLineTag + int(c.lineYs.size())), nullptr);

            // In the order of c.buttons. A single button carries the close tag, so a one-button
            // dialog has no child under the yes tag.
            const int buttonTags[] = {CommonDialogView::closeButtonTag, CommonDialogView::yesButtonTag};
            for (size_t i = 0; i < 2; ++i) {
                engine::Node* button = dialog->getChildByTag(buttonTags[i]);
                if (i >= c.buttons.size()) {
                    EXPECT_EQ(button, nullptr);
                    continue;
                }
                ASSERT_NE(button, nullptr);
                // The position is the picture's top-right corner. For {205, 185} at scale 1 the
                // centre comes to (165, 163.5), the point a later test taps.
                EXPECT_EQ(button->getPosition(), Vec2(c.buttons[i].x * s, c.buttons[i].y * s));
                // 80 × 43, so the picture is centred 40 left of and 21.5 below the point.
                Vec2 centre = getButtonCentre(dialog, buttonTags[i]);
                EXPECT_NEAR(centre.x, (c.buttons[i].x - 40) * s, 1e-3);
                EXPECT_NEAR(centre.y, (c.buttons[i].y - 21.5f) * s, 1e-3);
                auto* item = static_cast<engine::MenuItemSprite*>(button->getChildren().front());
                // Compares the button's top edge with the lowest text edge found above, so a
                // message with many rows may not run into the buttons.
                EXPECT_LE(Harness::getWorldBoundingBox(item->getNormalImage()).getMaxY(), lowestText)
                    << "button " << i;
            }
        }
    }
}

// Checks the opening at three moments: 0, 0.2 and 0.45 seconds. The other tests take their waiting
// time from the last one.
TEST_F(CommonDialogViewTest, TheWindowOpensFirstAndTheTextsAndButtonsFollow) {
    CommonDialogView* dialog = createDialog(DialogSpec(), parent);
    parent->addChild(dialog);
    engine::Node* window = dialog->getChildByTag(CommonDialogView::windowTag);
    engine::Node* title = dialog->getChildByTag(CommonDialogView::titleTag);
    engine::Node* ok = dialog->getChildByTag(CommonDialogView::yesButtonTag);
    // The window unfolds vertically from nothing, and until it is open the texts and buttons are
    // not merely transparent but invisible.
    EXPECT_EQ(window->getScaleY(), 0);
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(ok->isVisible());

    sandbox.harness.stepSeconds(0.2);
    EXPECT_FLOAT_EQ(window->getScaleY(), 1);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(ok->isVisible());
    // Visible but not yet opaque: the texts only start to fade in once the window stands.
    EXPECT_LT(title->getOpacity(), 255);

    // 0.2 + 0.25 = 0.45 seconds after opening, the texts and buttons checked here are fully
    // opaque.
    sandbox.harness.stepSeconds(0.25);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(ok->getOpacity(), 255);
    EXPECT_EQ(dialog->getChildByTag(CommonDialogView::firstLineTag)->getOpacity(), 255);
}

// Which event a press sends, by dialog type and button; always [dialog id, context], exactly once.
TEST_F(CommonDialogViewTest, AnswersByDialogTypeAndButtonWithTheDialogIdAndContext) {
    // Type 1 answers with the tutorial names and type 2 with the common ones. Type 3 has no event,
    // yet its dialog still has to close. The row without a context expects 0 as its second value.
    const struct {
        int dialogType;
        int buttonType;
        bool pressYes;
        std::optional<int> context;
        const char* expected; // null: nothing is sent
    } cases[] = {
        {1, 1, false, 7, "onTutorialDialogDone"},
        {2, 1, false, 7, "onCommonDialogDone"},
        {1, 2, false, 7, "onTutorialDialogDone"},
        {1, 2, true, 7, "onTutorialDialogDoneWithYes"},
        {2, 2, false, 7, "onCommonDialogDone"},
        {2, 2, true, 7, "onCommonDialogDoneWithYes"},
        {2, 2, true, std::nullopt, "onCommonDialogDoneWithYes"},
        {3, 2, true, 7, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.dialogType << ", buttons " << c.buttonType
                                        << (c.pressYes ? ", yes" : ", close"));
        // The parent is shared by all cases, so the previous answer has to go first.
        parent->answers.clear();
        DialogSpec spec;
        spec.dialogType = c.dialogType;
        spec.buttonType = c.buttonType;
        spec.context = c.context;
        CommonDialogView* dialog = createDialog(spec, parent);
        parent->addChild(dialog);
        sandbox.harness.stepSeconds(0.45);

        int tag = c.pressYes ? CommonDialogView::yesButtonTag : CommonDialogView::closeButtonTag;
        // Taken while the button is still in the scene; the second tap below needs the same point
        // after the dialog has closed.
        Vec2 button = getButtonCentre(dialog, tag);
        sandbox.harness.tap(button);
        if (c.expected)
            EXPECT_EQ(parent->answers,
                      (std::vector<DialogParent::Answer>{{c.expected, {42, c.context.value_or(0)}}}));
        else
            EXPECT_TRUE(parent->answers.empty());
        // Holds for type 3 too: closing does not depend on an event having been sent.
        EXPECT_EQ(dialog->getParent(), nullptr);

        // A second tap on the same spot, plus one more frame for anything delayed, must not add
        // another answer. The bound of one fits both the rows that answer and the row that stays
        // silent.
        sandbox.harness.tap(button);
        sandbox.harness.step();
        EXPECT_LE(parent->answers.size(), 1u);
    }
}

// The tutorial dialog is added first, and addChild is given no order, so only the dialog's own z
// order of 1500 against 0 can put it last among the children.
TEST_F(CommonDialogViewTest, TutorialDialogsStayOnTopAndCommonOnesKeepTheDefaultOrder) {
    DialogSpec tutorial;
    tutorial.dialogType = 1;
    tutorial.buttonType = 1;
    CommonDialogView* tutorialDialog = createDialog(tutorial, parent);
    CommonDialogView* commonDialog = createDialog(DialogSpec(), parent);
    parent->addChild(tutorialDialog);
    parent->addChild(commonDialog);
    EXPECT_EQ(tutorialDialog->getLocalZOrder(), 1500);
    EXPECT_EQ(commonDialog->getLocalZOrder(), 0);
    // Drawn last, so it covers the common dialog added after it.
    EXPECT_EQ(parent->getChildren().back(), tutorialDialog);
}

TEST_F(CommonDialogViewTest, TouchesUnderAnOpenDialogReachNothing) {
    // What lies under the dialog: a button and a layer that claims every touch.
    int underneathPresses = 0;
    // Counted apart from the presses, because a touch could slip past the dialog to the layer
    // without hitting the button.
    int underneathTouches = 0;
    // Its centre comes to (100 − 40, 200 − 21.5) = (60, 178.5), the point tapped below. The
    // counters are captured by reference and so have to outlive the button and the listener.
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_CANCEL, [&](engine::Ref*) { ++underneathPresses; }, Size(80, 43));
    ViewHelper::setCenter(button, 100, 200);
    parent->addChild(button);
    // Returning true claims the touch. The listener is bound to the parent node, so the dialog, a
    // child drawn above it, gets its turn first.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        ++underneathTouches;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  parent);

    // With one button the dialog's own picture spans x 125 to 205, clear of the button underneath
    // at x 20 to 100, so a tap at x 60 can only belong to what lies below.
    DialogSpec spec;
    spec.buttonType = 1;
    CommonDialogView* dialog = createDialog(spec, parent);
    parent->addChild(dialog);

    // While it opens its own buttons are hidden: nothing answers either.
    sandbox.harness.tap(Vec2(60, 178.5f));
    // The centre of the dialog's own button, (205 − 40, 185 − 21.5), tapped before that button
    // shows.
    sandbox.harness.tap(Vec2(165, 163.5f));
    sandbox.harness.stepSeconds(0.45);
    // The second point is the window's centre; the others lie outside its y range of 205 to 355,
    // so the blocking must cover the screen around the window too.
    for (Vec2 point : {Vec2(60, 178.5f), Vec2(160, 280), Vec2(10, 470), Vec2(300, 10)})
        sandbox.harness.tap(point);
    EXPECT_EQ(underneathPresses, 0);
    EXPECT_EQ(underneathTouches, 0);
    EXPECT_TRUE(parent->answers.empty());
    // None of these taps may count as an answer or close the dialog.
    EXPECT_EQ(dialog->getParent(), parent);

    // Once the dialog has answered and gone, the button underneath must work again, which also
    // proves that (60, 178.5) really hits it.
    sandbox.harness.tap(getButtonCentre(dialog, CommonDialogView::closeButtonTag));
    EXPECT_EQ(parent->answers.size(), 1u);
    sandbox.harness.tap(Vec2(60, 178.5f));
    EXPECT_EQ(underneathPresses, 1);
}

// Every text keeps 16 units from the window's sides: a short one at its size, a long one drawn smaller.
TEST(CommonDialogViewLayoutTest, TextsKeepClearOfTheWindowsSides) {
    // titleShrunk speaks of the title alone. The long message row expects false, and for its text
    // only the side margins are checked.
    const struct {
        const char* name;
        std::string title;
        std::string msg;
        bool titleShrunk;
    } cases[] = {
        {"short", "加速装置を使用しますか？", "one line", false},
        {"the module's title", "新規言霊モジュールを搭載しますか？", "搭載の為に燃料を100消費します。", true},
        {"a long line", "短い題", "とても長い一行のメッセージがここに入りきらずに続きます", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkSandbox sandbox({1080, 1920});
        const float s = 0.84375f;
        DialogParent* parent = DialogParent::create();
        sandbox.harness.getScene()->addChild(parent);
        DialogSpec spec;
        spec.title = c.title;
        spec.msg = c.msg;
        CommonDialogView* dialog = createDialog(spec, parent);
        ASSERT_NE(dialog, nullptr);
        parent->addChild(dialog);
        // At this scale the margins lie at 16 × 0.84375 = 13.5 and 304 × 0.84375 = 256.5; the
        // extra 0.01 allows for rounding.
        for (int tag : {CommonDialogView::titleTag, CommonDialogView::firstLineTag}) {
            engine::Rect box = Harness::getWorldBoundingBox(dialog->getChildByTag(tag));
            EXPECT_GE(box.getMinX(), 16 * s - 0.01f) << tag;
            EXPECT_LE(box.getMaxX(), (320 - 16) * s + 0.01f) << tag;
        }
        // Shrinking shows as a node scale below 1, so a text that fits has to keep a scale of 1 or
        // more.
        EXPECT_EQ(dialog->getChildByTag(CommonDialogView::titleTag)->getScaleX() < 1, c.titleShrunk);
    }
}

// The sandbox writes no picture files here. The tap goes to the fixed point (300 − 40, 200 −
// 21.5), so the yes button has to keep its place and its touch area without a picture.
TEST(CommonDialogViewPictureTest, ADialogWithoutPicturesCanStillBeAnswered) {
    FrameworkSandbox bare({320, 480}, false);
    DialogParent* bareParent = DialogParent::create();
    bare.harness.getScene()->addChild(bareParent);
    CommonDialogView* dialog = createDialog(DialogSpec(), bareParent);
    ASSERT_NE(dialog, nullptr);
    bareParent->addChild(dialog);
    bare.harness.stepSeconds(0.45);
    bare.harness.tap(Vec2(260, 178.5f));
    EXPECT_EQ(bareParent->answers,
              (std::vector<DialogParent::Answer>{{"onCommonDialogDoneWithYes", {42, 7}}}));
}

// A missing parent leaves nobody to answer to, so creation gives null and a log line that mentions
// the parent.
TEST_F(CommonDialogViewTest, ADialogWithoutParentIsNotCreated) {
    EXPECT_EQ(createDialog(DialogSpec(), nullptr), nullptr);
    EXPECT_TRUE(sandbox.hasLogLineContaining("parent"));
}

// Keys on an open dialog: which ones answer it, by the number of buttons; a key never presses yes.
TEST_F(CommonDialogViewTest, EscapePressesCloseOrCancelAndPageKeysCloseASingleButton) {
    using Key = engine::KeyEvent::Key;
    // With one button, escape, space, enter and right all close the dialog and up does not. With
    // two buttons only escape answers, and it counts as cancel.
    const struct {
        int buttonType;
        Key key;
        bool answers;
    } cases[] = {
        {1, Key::ESCAPE, true}, {1, Key::SPACE, true},  {1, Key::ENTER, true},
        {1, Key::RIGHT, true},  {1, Key::UP, false},    {2, Key::ESCAPE, true},
        {2, Key::SPACE, false}, {2, Key::ENTER, false}, {2, Key::RIGHT, false},
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "buttons " << c.buttonType << ", " << engine::KeyEvent{c.key}.getName());
        parent->answers.clear();
        DialogSpec spec;
        spec.buttonType = c.buttonType;
        CommonDialogView* dialog = createDialog(spec, parent);
        parent->addChild(dialog);
        // An answering key takes the dialog out of its parent, and getParent is read afterwards,
        // so the test holds its own reference until the release below.
        dialog->retain();
        // Before the buttons show, a key presses nothing, as a finger could not.
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(engine::KeyEvent{c.key}));
        EXPECT_TRUE(parent->answers.empty());
        sandbox.harness.stepSeconds(0.45);
        // The dialog keeps every key from what lies beneath it.
        EXPECT_TRUE(dispatcher->dispatchKeyPressed(engine::KeyEvent{c.key}));
        if (c.answers)
            EXPECT_EQ(parent->answers, (std::vector<DialogParent::Answer>{{"onCommonDialogDone", {42, 7}}}));
        else
            EXPECT_TRUE(parent->answers.empty());
        // The dialog has to be gone after an answering key and still in place after the others.
        EXPECT_EQ(dialog->getParent() == nullptr, c.answers);
        // A dialog that did not answer is still open and would receive the keys of the next case.
        dialog->removeFromParent();
        dialog->release();
    }
}

} // namespace
