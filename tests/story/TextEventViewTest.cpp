/*
 * Plays small event scripts in a real TextEventView and checks the stage, the text and what the
 * parent hears. A test writes its script and settings into a StorySandbox, opens the view, then
 * moves a manual clock of 60 frames a second and sends taps, keys, clicks or wheel turns. No time
 * passes by itself, so frame counts in the checks are exact: 0.1 s is 6 frames and 0.3 s is 18.
 * Scripts, masters and stored settings go in before openView, because the first page is drawn
 * during creation. The parameterised suites cover tags, endings, text speed, auto-advance and
 * skipping; the single tests cover the rest.
 */
#include "story/TextEventView.h"

#include "StorySandbox.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/ScreenReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"
#include "game/SettingsView.h"
#include "story/SessionBacklog.h"
#include "story/StoryFiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;
using testing_support::Harness;

constexpr const char* scriptName = "test.txt";
// In points, not design units: at the scale of 0.845 it lies near 189, 355 on the 320 × 568 design
// screen. It has to stay clear of the buttons, or taps meant to turn a page would open something
// instead.
const Vec2 anywhere(160, 300);

// The defaults describe an event of type 2 that accepts taps without a touch wait and stays
// attached after its end. Tests name just the fields they change.
struct ViewOptions {
    int eventType = 2;
    double touchWaitTime = 0;
    bool removeByParent = true;
    std::string fileName = scriptName;
};

// The map holds addresses of local Variants, which are valid just for the create call. A failed
// creation comes back as null and is not added to the host, so callers can assert on the result.
TextEventView* openView(StorySandbox& sandbox, const ViewOptions& options = {}) {
    Variant type(options.eventType);
    Variant fileName(options.fileName);
    Variant touchWait(options.touchWaitTime);
    Variant removeByParent(options.removeByParent);
    ViewParamMap params{{"eventType", &type},
                        {"eventFileName", &fileName},
                        {"touchWaitTime", &touchWait},
                        {"isRemoveByParent", &removeByParent}};
    TextEventView* view = TextEventView::createWithParamParent(&params, sandbox.host);
    if (view)
        sandbox.host->addChild(view);
    return view;
}

Node* layer(TextEventView* view, int tag) {
    return view->getChildByTag(tag);
}

// The returned text is what the label holds at this moment: while a page is still appearing it is
// the shown part, not the whole page.
std::string messageText(TextEventView* view) {
    return static_cast<engine::Label*>(view->getChildByTag(TextEventView::messageLabelTag))->getString();
}

std::string speakerText(TextEventView* view) {
    return static_cast<engine::Label*>(view->getChildByTag(TextEventView::speakerLabelTag))->getString();
}

Vec2 centreOf(const Node* node) {
    Rect box = Harness::getWorldBoundingBox(node);
    return Vec2(box.getMidX(), box.getMidY());
}

// Keeps the order of the children, so comparing with a list checks the order and the number of
// nodes as well as their tags.
std::vector<int> childTags(Node* node) {
    std::vector<int> tags;
    for (Node* child : node->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

// Expectations are written in design units (320 wide); the view places nodes in points, s per unit.
// At the test's 320 × 568 frame s is 0.845 and the screen is 568 units high.
float points(float designUnits) {
    return designUnits * ViewHelper::getScale();
}

// Takes the expected point in design units and scales it here. Callers pass the actual position in
// points, unscaled.
void expectNear(const Vec2& actual, const Vec2& expectedDesignUnits) {
    EXPECT_NEAR(actual.x, points(expectedDesignUnits.x), 0.01f);
    EXPECT_NEAR(actual.y, points(expectedDesignUnits.y), 0.01f);
}

// --- Every tag's effect on the stage: one small page each, the stage checked after 0.3 s. ---

struct TagCase {
    const char* name;
    std::string page;
    std::function<void(StorySandbox&, TextEventView*)> check;
};

const char* const picture = "Images/event/chara/red_smile.png";

const TagCase tagCases[] = {
    {"SameBackgroundTwiceAddsOneSprite", "<BG=stage.png>\n<BG=stage.png>\n",
     [](StorySandbox&, TextEventView* view) {
         // The repeated name is recognised as the background already showing, so no second sprite
         // is laid over the first.
         EXPECT_EQ(childTags(layer(view, TextEventView::backgroundLayerTag)), (std::vector<int>{1}));
         EXPECT_EQ(layer(view, TextEventView::backgroundLayerTag)->getChildren()[0]->getOpacity(), 255);
     }},
    {"FiveBackgroundsKeepTheSecondFourthAndFifth",
     "<BG=stage.png>\n<BG=street.png>\n<BG=school.png>\n<BG=night_sky.png>\n<BG=white.png>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* backgrounds = layer(view, TextEventView::backgroundLayerTag);
         // Tags repeat between 1 and 2 instead of counting up to 5. Five different backgrounds
         // leave three sprites, two of them tagged 2, so a background's tag does not identify a
         // single sprite.
         EXPECT_EQ(childTags(backgrounds), (std::vector<int>{2, 2, 1}));
     }},
    {"AfterClearTheBackgroundShownBeforeIsIgnored", "<BG=stage.png>\n<BG=CLEAR>\n<BG=stage.png>\n",
     [](StorySandbox&, TextEventView* view) {
         // CLEAR empties the layer but does not forget which background was last shown. The second
         // stage.png therefore counts as a repeat and is ignored, leaving the layer empty.
         EXPECT_TRUE(layer(view, TextEventView::backgroundLayerTag)->getChildren().empty());
     }},
    {"ClearStopsTheRestOfItsLine", "<BG=CLEAR BG=stage.png>\n",
     [](StorySandbox&, TextEventView* view) {
         EXPECT_TRUE(layer(view, TextEventView::backgroundLayerTag)->getChildren().empty());
     }},
    {"AMissingBackgroundChangesNothing", "<BG=stage.png>\n<BG=nowhere.png>\n<BG=>\n<BG=street.png>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         // The missing ones took no number: the street is the second background.
         EXPECT_EQ(childTags(layer(view, TextEventView::backgroundLayerTag)), (std::vector<int>{1, 2}));
         EXPECT_TRUE(sandbox.framework.hasLogLineContaining("background \"nowhere.png\" cannot be shown"));
     }},
    {"ABackgroundOutsideItsFolderIsNotShown", "<BG=../chara/red_smile.png>\n<BG=/etc/passwd>\n",
     [](StorySandbox&, TextEventView* view) {
         // Neither a path that climbs out with ".." nor an absolute one adds a sprite, although
         // the first leads to a picture that other cases show.
         EXPECT_TRUE(layer(view, TextEventView::backgroundLayerTag)->getChildren().empty());
     }},
    {"APictureIsScaledCentredTaggedAndFaded",
     std::string("<IMAGE=") + picture + " POS=160,240 SIZE=200,300 TAG=3 FADE>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* shown = layer(view, TextEventView::pictureLayerTag)->getChildByTag(3);
         ASSERT_NE(shown, nullptr);
         // y 240 on the 480 scale is 284 on a 568-unit screen.
         expectNear(centreOf(shown), Vec2(160, 284));
         Rect box = Harness::getWorldBoundingBox(shown);
         EXPECT_NEAR(box.size.width, points(200), 0.01f);
         EXPECT_NEAR(box.size.height, points(300), 0.01f);
         EXPECT_EQ(shown->getOpacity(), 255);
     }},
    {"APictureWithoutSizeIsDrawnAtNoSize", std::string("<IMAGE=") + picture + " POS=160,240 TAG=3>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* shown = layer(view, TextEventView::pictureLayerTag)->getChildByTag(3);
         ASSERT_NE(shown, nullptr);
         // A missing SIZE reads as 0,0, which scales the picture to nothing. The node still exists
         // under its number, so later tags can address it.
         EXPECT_EQ(shown->getScaleX(), 0);
         EXPECT_EQ(shown->getScaleY(), 0);
     }},
    {"APictureAskedLargerThanSeveralScreensIsBoundedWithALineNamingItsPage",
     std::string("<IMAGE=") + picture + " POS=160,240 SIZE=1000000,1 TAG=3>\n<IMAGE=" + picture +
         " POS=160,240 SIZE=-2000000000,99999999999 TAG=4>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         // The first picture asks for a huge width, the second for a negative width and a height
         // beyond int. Both nodes are still made, with sides of at most 2048 design units and a
         // width not below zero, and the log names the page and the SIZE as written.
         Node* pictures = layer(view, TextEventView::pictureLayerTag);
         for (int number : {3, 4}) {
             Node* shown = pictures->getChildByTag(number);
             ASSERT_NE(shown, nullptr);
             Rect box = Harness::getWorldBoundingBox(shown);
             EXPECT_LE(box.size.width, points(2048) + 0.01f) << number;
             EXPECT_LE(box.size.height, points(2048) + 0.01f) << number;
             EXPECT_GE(box.size.width, 0) << number;
         }
         EXPECT_TRUE(sandbox.framework.hasLogLineContaining("page 1: picture"));
         EXPECT_TRUE(sandbox.framework.hasLogLineContaining("SIZE=1000000,1"));
     }},
    {"TooFewComponentsReadAsZero", std::string("<IMAGE=") + picture + " POS=100 SIZE=50 TAG=4>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* shown = layer(view, TextEventView::pictureLayerTag)->getChildByTag(4);
         ASSERT_NE(shown, nullptr);
         // POS=100 becomes 100,0 and SIZE=50 becomes 50,0, so the picture sits on the bottom edge
         // and has no height.
         expectNear(shown->getPosition(), Vec2(100, 0));
         EXPECT_EQ(shown->getScaleY(), 0);
     }},
    {"PictureNumbersZeroAndMinusOneAddressNothing",
     std::string("<IMAGE=") + picture + " POS=1,1 SIZE=10,10>\n<IMAGE=" + picture +
         " POS=2,2 SIZE=10,10 TAG=-1>\n<REMOVE=0>\n<REMOVE=-1>\n<MOVE_IMAGE TAG=-1 POS=300,300>\n"
         "<COLOR_IMAGE COLOR=1,2,3>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* pictures = layer(view, TextEventView::pictureLayerTag);
         // The first picture has no TAG and so the number 0, the second has -1. The REMOVE,
         // MOVE_IMAGE and COLOR_IMAGE lines name those two numbers and must leave both pictures
         // alone: fully opaque, untinted and still at x 1 and 2, which is less than the 3 checked
         // below.
         ASSERT_EQ(pictures->getChildrenCount(), 2u);
         for (Node* shown : pictures->getChildren()) {
             EXPECT_EQ(shown->getOpacity(), 255);
             EXPECT_EQ(shown->getColor(), (engine::Color3B{255, 255, 255}));
             EXPECT_LT(shown->getPositionX(), points(3));
         }
     }},
    {"AMissingPictureAddsNothing",
     "<IMAGE=Images/event/chara/nobody.png POS=1,1 SIZE=10,10 TAG=1>\n<IMAGE=>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         EXPECT_TRUE(layer(view, TextEventView::pictureLayerTag)->getChildren().empty());
         EXPECT_TRUE(sandbox.framework.hasLogLineContaining("nobody.png\" cannot be shown"));
     }},
    {"APictureOutsideTheEventFolderIsNotShown",
     "<IMAGE=Images/event/../util/simple_white_poly.png SIZE=10,10 TAG=1>\n"
     "<IMAGE=Images/util/simple_white_poly.png SIZE=10,10 TAG=2>\n",
     [](StorySandbox&, TextEventView* view) {
         // Both files lie in Images/util, one reached through ".." from the event folder and one
         // named directly. The first shows that a path beginning with the right folder is not
         // enough.
         EXPECT_TRUE(layer(view, TextEventView::pictureLayerTag)->getChildren().empty());
     }},
    {"RefreshFadesOutEveryPictureAndOverlay",
     std::string("<IMAGE=") + picture + " SIZE=10,10 TAG=1>\n<IMAGE=" + picture +
         " SIZE=10,10>\n<FUTURE_MESSAGE>\n<PAGE>\n<REFRESH>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         EXPECT_EQ(layer(view, TextEventView::pictureLayerTag)->getChildrenCount(), 2u);
         EXPECT_EQ(layer(view, TextEventView::overlayLayerTag)->getChildrenCount(), 2u);
         sandbox.harness().tap(anywhere);
         // The fade takes 0.2 s, which is 12 frames: after 11 the two pictures are still there,
         // and the twelfth removes them. The second picture has no TAG, so REFRESH reaches a
         // picture that REMOVE cannot address.
         sandbox.harness().step(11);
         EXPECT_EQ(layer(view, TextEventView::pictureLayerTag)->getChildrenCount(), 2u);
         sandbox.harness().step(1);
         EXPECT_TRUE(layer(view, TextEventView::pictureLayerTag)->getChildren().empty());
         EXPECT_TRUE(layer(view, TextEventView::overlayLayerTag)->getChildren().empty());
     }},
    {"RemoveFadesOutTheNumberedPictureAndFreesItsNumber",
     std::string("<IMAGE=") + picture + " SIZE=10,10 TAG=1>\n<IMAGE=" + picture +
         " SIZE=10,10 TAG=2>\n<REMOVE=1>\n<IMAGE=" + picture + " POS=50,0 SIZE=10,10 TAG=1>\n",
     [](StorySandbox&, TextEventView* view) {
         Node* pictures = layer(view, TextEventView::pictureLayerTag);
         // The first picture is still fading when the new one takes number 1. The number must be
         // given up at once, or the lookup could find the fading picture; x 50 shows that the new
         // one answers to it.
         EXPECT_EQ(childTags(pictures), (std::vector<int>{2, 1}));
         EXPECT_NEAR(pictures->getChildByTag(1)->getPositionX(), points(50), 0.01f);
     }},
    {"RemoveTakesTheNumberFromBothLayers",
     std::string("<IMAGE=") + picture + " SIZE=10,10 TAG=100>\n<IMAGE=" + picture +
         " SIZE=10,10 TAG=7>\n<FUTURE_MESSAGE>\n<PAGE>\n<REMOVE=100>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         ASSERT_NE(layer(view, TextEventView::overlayLayerTag)->getChildByTag(TextEventView::silhouetteTag),
                   nullptr);
         sandbox.harness().tap(anywhere);
         // No frame passes between the tap and this check, so the silhouette has to give up its
         // number immediately. The picture that shares number 100 gets the 12 frames of its fade,
         // after which picture 7 and the other overlay node remain.
         EXPECT_EQ(layer(view, TextEventView::overlayLayerTag)->getChildByTag(TextEventView::silhouetteTag),
                   nullptr);
         sandbox.harness().step(12);
         EXPECT_EQ(childTags(layer(view, TextEventView::pictureLayerTag)), (std::vector<int>{7}));
         EXPECT_EQ(layer(view, TextEventView::overlayLayerTag)->getChildrenCount(), 1u);
     }},
    {"SpeakerNamesThePlateAndStays", "<SPEAKER=ひかり>\nせりふ\n",
     [](StorySandbox&, TextEventView* view) {
         EXPECT_EQ(speakerText(view), "ひかり");
         expectNear(view->getChildByTag(TextEventView::speakerLabelTag)->getPosition(), Vec2(76, 180));
     }},
    {"MoveImageSlidesThePictureOnThe480Scale",
     std::string("<IMAGE=") + picture + " POS=100,240 SIZE=10,10 TAG=5>\n<MOVE_IMAGE TAG=5 POS=200,120>\n",
     [](StorySandbox&, TextEventView* view) {
         // Heights in scripts are on a 480 scale: 120 / 480 × 568 gives 142 units. The slide has
         // ended within the 18 frames before the check.
         expectNear(layer(view, TextEventView::pictureLayerTag)->getChildByTag(5)->getPosition(),
                    Vec2(200, 142));
     }},
    {"ColorImageTintsWithTheLowEightBits",
     std::string("<IMAGE=") + picture + " SIZE=10,10 TAG=6>\n<COLOR_IMAGE TAG=6 COLOR=300,20>\n",
     [](StorySandbox&, TextEventView* view) {
         // The low eight bits of 300 are 300 - 256 = 44, so large values wrap round instead of
         // stopping at 255. The missing third component reads as 0.
         EXPECT_EQ(layer(view, TextEventView::pictureLayerTag)->getChildByTag(6)->getColor(),
                   (engine::Color3B{44, 20, 0}));
     }},
    {"TermsOfTheChangeShowTwoWindowsFrom360", "<TERMS=100>\n",
     [](StorySandbox& sandbox, TextEventView* view) {
         // The two windows stand 80 units apart, at 360 and 280, and the label and the window of a
         // row share the same height. The tags count up from firstRouteLabelTag and
         // firstRouteWindowTag.
         for (int i = 0; i < 2; ++i) {
             auto* label =
                 static_cast<engine::Label*>(view->getChildByTag(TextEventView::firstRouteLabelTag + i));
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->getString(), i == 0 ? "変動を起こす" : "変動を起こさない");
             EXPECT_NEAR(label->getPositionY(), points(360 - 80 * i), 0.01f);
             EXPECT_NEAR(centreOf(view->getChildByTag(TextEventView::firstRouteWindowTag + i)).y,
                         points(360 - 80 * i), 0.01f);
         }
         EXPECT_EQ(view->getChildByTag(TextEventView::firstRouteWindowTag + 2), nullptr);
         EXPECT_EQ(sandbox.getPlayedSounds().back(), StoryFiles::SE_BELL);
     }},
    {"TermsShowAtMostThreeRowsAndReplaceTheEarlierWindows", "<TERMS=100>\n<TERMS=7>\n",
     [](StorySandbox&, TextEventView* view) {
         std::vector<float> ys;
         // The loop asks for a fourth label on purpose, so a fourth row would lengthen the list
         // and fail the comparison. The first label reading 西へ shows that the two windows of
         // TERMS=100 on the line before were replaced.
         for (int i = 0; i < 4; ++i)
             if (Node* label = view->getChildByTag(TextEventView::firstRouteLabelTag + i))
                 ys.push_back(std::round(label->getPositionY() / points(1)));
         EXPECT_EQ(ys, (std::vector<float>{400, 320, 240}));
         EXPECT_EQ(
             static_cast<engine::Label*>(view->getChildByTag(TextEventView::firstRouteLabelTag))->getString(),
             "西へ");
         EXPECT_EQ(view->getChildByTag(TextEventView::firstRouteWindowTag + 3), nullptr);
     }},
    {"PlaySoundEffectsByNumber",
     "<PLAY_SE=1>\n<PLAY_SE=2>\n<PLAY_SE=3>\n<PLAY_SE=4>\n<PLAY_SE=5>\n<PLAY_SE>\n",
     [](StorySandbox& sandbox, TextEventView*) {
         // The numbers 1 to 4 each pick a sound. 5 and a PLAY_SE without a number play nothing, so
         // four entries come out of six lines.
         EXPECT_EQ(sandbox.getPlayedSounds(),
                   (std::vector<std::string>{StoryFiles::SE_TM_ALERT, StoryFiles::SE_MOTHER,
                                             StoryFiles::SE_SHOT1, StoryFiles::SE_RING_2}));
     }},
    {"ChangeBgmTellsTheParentItsText", "<CHANGE_BGM=3>\n<CHANGE_BGM>\n",
     [](StorySandbox& sandbox, TextEventView*) {
         using Heard = StoryEventRecorder::Heard;
         // The number is passed on as text, not as an integer. A tag without a value still
         // reports, with an empty text.
         EXPECT_EQ(sandbox.host->events, (std::vector<Heard>{{"onChangeBGM", "3"}, {"onChangeBGM", ""}}));
     }},
    {"ADialogueLineOfMegabytesLaysOutOnlyWhatTheWindowCanShow",
     [] {
         std::string line;
         for (int i = 0; i < 1000000; ++i)
             line += "あ";
         return line + "\n";
     }(),
     [](StorySandbox&, TextEventView* view) {
         auto* label = static_cast<engine::Label*>(view->getChildByTag(TextEventView::messageLabelTag));
         // The line holds a million characters of three bytes each. The limit is an area: the
         // glyphs that fit across eight window widths times the rows that fit in eight window
         // heights, each with one spare for rounding.
         std::vector<Rect> glyphs = label->getGlyphRects();
         ASSERT_FALSE(glyphs.empty());
         // However the label is scaled later, it never shows more than eight windows of glyphs.
         engine::Size window = engine::Director::getInstance()->getVisibleSize();
         float perLine = 8 * window.width / glyphs.front().size.width + 1;
         float lines = 8 * window.height / glyphs.front().size.height + 1;
         EXPECT_LE(float(glyphs.size()), perLine * lines);
     }},
    {"ADialogueLineHoldingAnOpenerIsThatTag", "あの<BGってなに？\nふつうの行\n",
     [](StorySandbox&, TextEventView* view) { EXPECT_EQ(messageText(view), "ふつうの行\n"); }},
};

class TextEventTagTest : public ::testing::TestWithParam<TagCase> {
protected:
    StorySandbox sandbox;
};

TEST_P(TextEventTagTest, ActsOnTheStage) {
    // Four rows carry 7 in the third column, one more than TERMS shows at a time, and the fifth
    // carries 8 and must not appear. The table is written before the view opens so that the first
    // page can read it.
    sandbox.writeMaster(
        "stage_master.csv",
        "1,0,7,10,0,西へ\n2,0,7,11,0,東へ\n3,0,7,12,0,北へ\n4,0,7,13,0,南へ\n5,0,8,14,0,ほか\n");
    sandbox.writeScript(scriptName, "<PAGE>\n" + GetParam().page);
    TextEventView* view = openView(sandbox);
    ASSERT_NE(view, nullptr);
    // 18 frames are 0.3 s, longer than the 12-frame fades, so fades begun by the first page are
    // over when the check runs.
    sandbox.harness().step(18);
    GetParam().check(sandbox, view);
}

INSTANTIATE_TEST_SUITE_P(Tags, TextEventTagTest, ::testing::ValuesIn(tagCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Found products ---

class TextEventViewTest : public ::testing::Test {
protected:
    StorySandbox sandbox;
};

TEST_F(TextEventViewTest, AFoundProductIsAnnouncedOnceAndRemembered) {
    sandbox.writeMaster("product_master.csv", "5,ペンライト,10\n");
    sandbox.writeScript(scriptName,
                        "<PAGE>\n<GET_ITEM ITEM_ID=5>\n<PAGE>\n<GET_ITEM ITEM_ID=5>\n<GET_ITEM ITEM_ID=9>\n");
    TextEventView* view = openView(sandbox);
    // backdrop, three layers, window, two labels, the backlog and menu buttons with their labels, the
    // notice's two nodes
    size_t stageNodes = 12;
    // The permanent nodes number 11: backdrop, three layers, window, two labels and four for the
    // buttons. stageNodes adds one of the notice's two nodes, hence 13 while the notice shows and
    // 11 once it has gone.
    EXPECT_EQ(view->getChildrenCount(), stageNodes + 1);
    EXPECT_EQ(VelmUtil::getIntValueUserDefault("SAVED_KEY_FOUND_PRODUCT_LIST5"), 1);
    EXPECT_EQ(sandbox.getPlayedSounds(), (std::vector<std::string>{StoryFiles::SE_BELL}));
    // The notice holds 1.5 s (the name 1.6 s) between 0.2 s fades, then goes by itself.
    sandbox.harness().stepSeconds(2.0);
    EXPECT_EQ(view->getChildrenCount(), stageNodes - 1);
    // Forgets the bell of the first find, so the list after the tap holds the page-turn sound
    // alone and a second bell would show.
    sandbox.audio->clearRecord();

    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getChildrenCount(), stageNodes - 1);
    EXPECT_EQ(sandbox.getPlayedSounds(), (std::vector<std::string>{StoryFiles::SE_KEYBOARD}));
    // An id that is not a product is neither shown nor stored.
    EXPECT_EQ(VelmUtil::getIntValueUserDefault("SAVED_KEY_FOUND_PRODUCT_LIST9"), 0);
    EXPECT_TRUE(sandbox.framework.hasLogLineContaining("GET_ITEM 9 is not a product"));
}

// --- The two overlays ---

TEST_F(TextEventViewTest, CheeringCommentsStartNextFrameAndCrossTheScreen) {
    sandbox.writeScript(scriptName, "<PAGE>\n<NIKO>\n<PAGE>\n<END_NIKO>\n");
    // Fixes the random heights and gaps so that a run can be repeated. The checks below accept the
    // full ranges and do not depend on this seed.
    GameRandom::seed(7);
    TextEventView* view = openView(sandbox);
    Node* overlay = layer(view, TextEventView::overlayLayerTag);
    EXPECT_TRUE(overlay->getChildren().empty());
    sandbox.harness().step(1);
    ASSERT_EQ(overlay->getChildrenCount(), 1u);
    Node* comment = overlay->getChildren()[0];
    float y = comment->getPositionY() / points(1);
    EXPECT_GE(y, 319.5f); // 270 on the 480 scale, plus 0 to 169
    EXPECT_LT(y, 319.5f + 170);
    // The next comment leaves 10 to 29 frames later.
    int frames = 0;
    // The limit of 40 frames keeps a missing second comment from looping for ever; the range check
    // below then fails.
    while (overlay->getChildrenCount() == 1 && frames < 40) {
        sandbox.harness().step(1);
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 29);
    // Each comment runs from x 400 to x −160 in 1.5 s.
    sandbox.harness().stepSeconds(1.5 - frames / 60.0);
    EXPECT_NEAR(comment->getPositionX(), points(-160), 0.01f);

    sandbox.harness().tap(anywhere);
    sandbox.harness().step(1);
    // The comments on screen go within one frame of the END_NIKO page instead of finishing their
    // crossing.
    EXPECT_TRUE(overlay->getChildren().empty());
    EXPECT_EQ(view->getOverlayMode(), TextEventView::overlayIdle);
}

TEST_F(TextEventViewTest, TheMonitorOpensBlinksAndSurvivesLosingItsSilhouette) {
    sandbox.writeScript(scriptName, "<PAGE>\n<FUTURE_MESSAGE>\n<PAGE>\n<REMOVE=100>\n");
    TextEventView* view = openView(sandbox);
    Node* overlay = layer(view, TextEventView::overlayLayerTag);
    sandbox.harness().step(1);
    ASSERT_EQ(overlay->getChildrenCount(), 2u);
    Node* silhouette = overlay->getChildByTag(TextEventView::silhouetteTag);
    ASSERT_NE(silhouette, nullptr);
    EXPECT_EQ(sandbox.getPlayedSounds(), (std::vector<std::string>{StoryFiles::SE_BUTTON}));
    // 0.25 s wait, 0.2 s fade in; in the 100th frame of the shown monitor it starts dimming to 128
    // over 0.2 s (12 frames) and comes back to 255 over the next 12.
    sandbox.harness().step(99);
    EXPECT_EQ(silhouette->getOpacity(), 255);
    sandbox.harness().step(1);
    // Dimming from 255 to 128 takes 12 frames, about 10.6 a frame, so the first of them shows 244.
    // Changing the delay or the fade time moves each of the frame counts around here.
    EXPECT_EQ(silhouette->getOpacity(), 244);
    sandbox.harness().step(11);
    EXPECT_EQ(silhouette->getOpacity(), 128);
    sandbox.harness().step(12);
    EXPECT_EQ(silhouette->getOpacity(), 255);

    sandbox.harness().tap(anywhere);
    sandbox.harness().step(200);
    // The 200 frames after REMOVE=100 run well past the next blink, which then has no silhouette
    // to act on. The other overlay node stays and the mode still says the monitor is shown.
    EXPECT_EQ(overlay->getChildrenCount(), 1u);
    EXPECT_EQ(view->getOverlayMode(), TextEventView::overlayMonitorShown);
}

// Both tags act while the page is being set up, before a frame has passed. The monitor therefore
// adds no node and plays no sound, instead of opening and closing again.
TEST_F(TextEventViewTest, AMonitorEndedOnItsOwnPageIsNeverShown) {
    sandbox.writeScript(scriptName, "<PAGE>\n<FUTURE_MESSAGE>\n<END_FUTURE_MESSAGE>\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(3);
    EXPECT_TRUE(layer(view, TextEventView::overlayLayerTag)->getChildren().empty());
    EXPECT_TRUE(sandbox.getPlayedSounds().empty());
}

// --- Paging on the manual clock ---

TEST_F(TextEventViewTest, TouchWaitAndPageWaitBlockTapsForTheirTime) {
    sandbox.writeScript(scriptName, "<PAGE>\n一頁目\n<PAGE>\n二頁目\n<PAGE>\n三頁目\n");
    TextEventView* view = openView(sandbox, {.eventType = 2, .touchWaitTime = 0.3});
    EXPECT_EQ(messageText(view), "一頁目\n");
    expectNear(view->getChildByTag(TextEventView::messageLabelTag)->getPosition(), Vec2(15, 135));
    // The wait of 0.3 s is 18 frames. A tap after 17 frames is ignored and not kept for later,
    // which the unchanged page shows; one frame more and a tap counts.
    sandbox.harness().step(17);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1); // 0.3 s
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "二頁目\n");
    // A second tap within 0.1 s is ignored; at 0.1 s the next page opens.
    sandbox.harness().step(5);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    sandbox.harness().step(1);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 3);
}

TEST_F(TextEventViewTest, AVeryShortTouchWaitSetsNoWait) {
    sandbox.writeScript(scriptName, "<PAGE>\n一頁目\n<PAGE>\n二頁目\n");
    TextEventView* view = openView(sandbox, {.eventType = 2, .touchWaitTime = 0.005});
    // Six frames are the guard against double taps that a page has anyway. A touch wait of 0.005 s
    // must add nothing to it.
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

// A page without words leaves the window as it was, so the reader sees the last line while the
// stage changes. The page number still moves on and the page needs its own tap.
TEST_F(TextEventViewTest, APageOfTagsKeepsTheTextAndSpeakerOfTheOneBefore) {
    sandbox.writeScript(scriptName,
                        "<PAGE>\n<SPEAKER=しずく>\n正確には二十八人です。\n<PAGE>\n<BG=stage.png>\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "正確には二十八人です。\n");
    EXPECT_EQ(speakerText(view), "しずく");
}

// A screen reader hears each page once, with its speaker when it has one; a page of tags alone says
// nothing new.
TEST_F(TextEventViewTest, EachPageWithWordsIsAnnouncedWithItsSpeaker) {
    std::vector<std::string> heard;
    // The reader is global and its lambda refers to the local list, so the previous reader is kept
    // and put back before the list goes out of scope.
    engine::ScreenReader::Reader previous =
        engine::ScreenReader::setReader([&](const std::string& words) { heard.push_back(words); });
    sandbox.writeScript(scriptName,
                        "<PAGE>\nステージの幕が上がる。\n<PAGE>\n<SPEAKER=しずく>\n正確には二十八人です。\n"
                        "<PAGE>\n<BG=stage.png>\n");
    openView(sandbox);
    for (int page = 0; page < 2; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
    }
    sandbox.harness().step(6);
    // Narration is spoken as it stands, while a line with a speaker is put in quotation marks
    // after the name. The closing line feed is left out, and the third page, which holds just a
    // tag, adds no entry.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"ステージの幕が上がる。", "しずく「正確には二十八人です。」"}));
    engine::ScreenReader::setReader(previous);
}

// On a screen taller than 9:16 the backdrop stretches to the visible top and a background grows from its
// bottom centre to it, keeping its 320 × 568 shape: no band above the event.
TEST(TextEventViewScreenTest, TheBackdropAndBackgroundReachTheTopOfTallerScreens) {
    const struct {
        engine::Size frame;
        float top;
    } screens[] = {{{320, 568}, 568}, {{540, 1170}, 693.3f}, {{390, 844}, 692.5f}};
    // The expected tops are the frame's height brought to a width of 320 units: 1170 × 320 / 540
    // is 693.3 and 844 × 320 / 390 is 692.5. Each round makes its own sandbox, because the frame
    // is fixed when the director is set up.
    for (const auto& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.frame.width << "x" << screen.frame.height);
        StorySandbox sandbox(screen.frame);
        sandbox.writeScript(scriptName, "<PAGE>\n<BG=stage.png>\n一\n");
        TextEventView* view = openView(sandbox);
        ASSERT_NE(view, nullptr);
        sandbox.harness().step(2);
        ASSERT_EQ(layer(view, TextEventView::backgroundLayerTag)->getChildrenCount(), 1u);
        Rect background =
            Harness::getWorldBoundingBox(layer(view, TextEventView::backgroundLayerTag)->getChildren()[0]);
        EXPECT_NEAR(background.getMinY(), 0, 0.01f);
        EXPECT_NEAR(background.getMaxY(), points(screen.top), 0.1f);
        EXPECT_NEAR(background.getMidX(), points(160), 0.01f);
        // Keeping its shape makes a background wider than a tall screen: at a height of 693.3
        // units it is about 390.6 wide, so roughly 35 units hang over on either side. The backdrop
        // below is stretched instead and stays 320 wide.
        EXPECT_NEAR(background.size.width / background.size.height, 320.0f / 568, 0.001f);
        Rect backdrop = Harness::getWorldBoundingBox(view->getChildren()[0]);
        EXPECT_NEAR(backdrop.getMaxY(), points(screen.top), 0.1f);
        EXPECT_NEAR(backdrop.size.width, points(320), 0.01f);
    }
}

// The message window and its name plate keep their place above the bottom on every screen; a bust-up
// placed on them keeps its place as well, instead of floating above the plate on a taller screen.
TEST(TextEventViewScreenTest, ABustUpStandsAsHighAboveTheMessageWindowOnEveryScreen) {
    const engine::Size screens[] = {{320, 568}, {540, 1170}, {390, 844}, {540, 1200}};
    // Filled by the first screen of the list, so the 320 × 568 frame has to stay first. The gaps
    // are divided by the scale, which makes frames of different sizes comparable.
    std::optional<float> gapAtNineBySixteen;
    for (const engine::Size& frame : screens) {
        SCOPED_TRACE(testing::Message() << frame.width << "x" << frame.height);
        StorySandbox sandbox(frame);
        sandbox.writeScript(scriptName, "<PAGE>\n<IMAGE=Images/event/chara/red_smile.png POS=100,225 "
                                        "SIZE=160,213 TAG=1>\n<SPEAKER=ひかり>\n一\n");
        TextEventView* view = openView(sandbox);
        ASSERT_NE(view, nullptr);
        sandbox.harness().step(2);
        ASSERT_EQ(layer(view, TextEventView::pictureLayerTag)->getChildrenCount(), 1u);
        Rect bustUp =
            Harness::getWorldBoundingBox(layer(view, TextEventView::pictureLayerTag)->getChildren()[0]);
        Rect window = Harness::getWorldBoundingBox(view->getChildByTag(TextEventView::messageWindowTag));
        float gap = (bustUp.getMinY() - window.getMaxY()) / ViewHelper::getScale();
        if (!gapAtNineBySixteen)
            gapAtNineBySixteen = gap;
        EXPECT_NEAR(gap, *gapAtNineBySixteen, 0.5f);
    }
}

TEST_F(TextEventViewTest, ChangeSceneBlocksTapsForTwoSecondsAndClearsAtFullWhite) {
    sandbox.writeScript(scriptName,
                        "<PAGE>\n<SPEAKER=ひかり>\n<TERMS=100>\n<CHANGE_SCENE>\n白くなる\n<PAGE>\n次\n");
    TextEventView* view = openView(sandbox);
    Node* curtain = view->getChildByTag(TextEventView::curtainTag);
    ASSERT_NE(curtain, nullptr);
    // The curtain has to be the last child, since later children are drawn over earlier ones and
    // it must cover the window as well.
    EXPECT_EQ(view->getChildren().back(), curtain);
    EXPECT_EQ(messageText(view), "白くなる\n");
    sandbox.harness().step(29);
    EXPECT_EQ(speakerText(view), "ひかり");
    EXPECT_NE(view->getChildByTag(TextEventView::firstRouteLabelTag), nullptr);
    sandbox.harness().step(1); // 0.5 s: full white
    EXPECT_EQ(curtain->getOpacity(), 255);
    // At full white the words, the speaker and both route windows go together, unseen by the
    // reader. The text belongs to this same page, so it was readable just for the half second in
    // which the white rose.
    EXPECT_EQ(messageText(view), "");
    EXPECT_EQ(speakerText(view), "");
    EXPECT_EQ(view->getChildByTag(TextEventView::firstRouteLabelTag), nullptr);
    EXPECT_EQ(view->getChildByTag(TextEventView::firstRouteWindowTag + 1), nullptr);
    // 30 and 89 frames make 119, one short of the 2 s the change of scene takes, so this tap is
    // ignored. The 120th frame takes the curtain away and the next tap turns the page.
    sandbox.harness().step(89);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1); // 2.0 s
    EXPECT_EQ(view->getChildByTag(TextEventView::curtainTag), nullptr);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

TEST_F(TextEventViewTest, ACurtainPageWithoutWordsWaitsForATapLikeEveryPage) {
    sandbox.writeScript(scriptName, "<PAGE>\n<SPEAKER=ひかり>\n前の場面\n<PAGE>\n<CHANGE_SCENE>\n<PAGE>\n"
                                    "<SPEAKER=>\n次の場面\n<PAGE>\n最後\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(30);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    sandbox.harness().step(30); // 0.5 s: full white, the old words gone
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "");
    sandbox.harness().step(90); // the white has lifted, and the curtain page is still the page shown
    EXPECT_EQ(view->getChildByTag(TextEventView::curtainTag), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 2);
    // Another second passes to show that an empty curtain page does not turn by itself after the
    // white has lifted.
    sandbox.harness().step(60);
    EXPECT_EQ(view->getCurrentPage(), 2);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 3);
    EXPECT_EQ(messageText(view), "次の場面\n");
}

// --- The end of the event ---

struct FinishCase {
    const char* name;
    int eventType;
    bool removeByParent;
    // Frames after the last tap until the parent hears the end (0: in the same step).
    int framesToFinish;
    const char* event;
    bool curtainTinted;
};

class TextEventFinishTest : public ::testing::TestWithParam<FinishCase> {
protected:
    StorySandbox sandbox;
};

TEST_P(TextEventFinishTest, EndsByItsKindAndTellsTheParent) {
    const FinishCase& c = GetParam();
    sandbox.writeScript(scriptName, "<PAGE>\n最後の頁\n");
    TextEventView* view = openView(sandbox, {.eventType = c.eventType, .removeByParent = c.removeByParent});
    // When removeByParent is false the view takes itself off the host at the end, which could free
    // it while the checks below still use it. The extra reference holds it until the matching
    // release().
    view->retain();
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    if (c.framesToFinish > 0) {
        Node* curtain = view->getChildren().back();
        const engine::Color3B expectedTint =
            c.curtainTinted ? engine::Color3B{0, 40, 10} : engine::Color3B{255, 255, 255};
        EXPECT_EQ(curtain->getColor(), expectedTint);
        sandbox.harness().step(c.framesToFinish - 1);
        // Taps during the curtain do nothing.
        sandbox.harness().tap(anywhere);
        EXPECT_TRUE(sandbox.host->events.empty());
        // 23 / 24 of 255 is 244.4, shown as 244. The report comes with the frame that completes
        // the curtain, not before.
        EXPECT_EQ(curtain->getOpacity(), 244); // 23 of the 24 frames of 0.4 s
        sandbox.harness().step(1);
    }
    using Heard = StoryEventRecorder::Heard;
    EXPECT_EQ(sandbox.host->events, (std::vector<Heard>{{c.event, std::to_string(c.eventType)}}));
    // A view told that its parent removes it stays attached after reporting; otherwise it has
    // already left the host.
    EXPECT_EQ(view->getParent() != nullptr, c.removeByParent);
    sandbox.harness().step(30);
    sandbox.harness().tap(anywhere);
    // Half a second and another tap later there is still a single report, so a parent that acts on
    // the end does not act twice.
    EXPECT_EQ(sandbox.host->events.size(), 1u);
    view->release();
}

const FinishCase finishCases[] = {
    {"MainGameEventFinishesAtOnceAndGoes", 1, false, 0, "onTextEventFinish", false},
    {"EventBetweenRoutesWhitesOutFirst", 2, true, 24, "onTextEventFinish", false},
    {"EndingFadesToDarkGreenFirst", 3, false, 24, "onTextEventFinishForEnding", true},
    {"ReplayFinishesAtOnce", 4, true, 0, "onTextEventFinish", false},
    {"AnUnknownTypeFinishesAtOnce", 9, true, 0, "onTextEventFinish", false},
};

INSTANTIATE_TEST_SUITE_P(Finish, TextEventFinishTest, ::testing::ValuesIn(finishCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The parent is what hears the end of the event, so creation without one gives null and writes a
// log line instead of making a view that cannot report.
TEST_F(TextEventViewTest, ASetUpWithoutParentFails) {
    sandbox.writeScript(scriptName, "<PAGE>\nはい\n");
    Variant type(2);
    ViewParamMap params{{"eventType", &type}};
    EXPECT_EQ(TextEventView::createWithParamParent(&params, nullptr), nullptr);
    EXPECT_TRUE(sandbox.framework.hasLogLineContaining("needs a parent"));
}

TEST_F(TextEventViewTest, AScriptNameThatIsNotBarePlaysNothingAndTheFirstTapEnds) {
    // The first name would lead back to the very script written below if it were used as a path.
    // The blank message therefore shows that the name was refused, not that a file was missing.
    // Separators of both kinds and a bare ".." are covered.
    for (const char* name : {"../events/test.txt", "sub/test.txt", "sub\\test.txt", ".."}) {
        sandbox.writeScript(scriptName, "<PAGE>\nはい\n");
        sandbox.host->events.clear();
        TextEventView* view = openView(sandbox, {.eventType = 4, .fileName = name});
        ASSERT_NE(view, nullptr);
        // With no script to show the label holds a single space, not an empty string. The view is
        // still made and the first tap reports the end, so the parent is not left waiting.
        EXPECT_EQ(messageText(view), " ") << name;
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
        EXPECT_EQ(sandbox.host->events.size(), 1u) << name;
        view->removeFromParent();
    }
}

TEST_F(TextEventViewTest, AReloadReadsTheScriptAgainAndDrawsTheCurrentPage) {
    sandbox.writeScript(scriptName, "<PAGE>\n<BG=stage.png>\n一\n<PAGE>\n<BG=street.png>\n二\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    sandbox.writeScript(scriptName, "<PAGE>\n一\n<PAGE>\n<BG=school.png>\n書き直した二\n");
    view->reloadScript();
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "書き直した二\n");
    // The single background tagged 1 is the school of the rewritten page: the stage and the street
    // drawn before the reload are gone, and the numbering starts again.
    EXPECT_EQ(childTags(layer(view, TextEventView::backgroundLayerTag)), (std::vector<int>{1}));
    // A script that got shorter shows its last page.
    sandbox.writeScript(scriptName, "<PAGE>\nだけ\n");
    view->reloadScript();
    // The reader was on page 2 and the new script has one page, so the page number is brought down
    // to 1.
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(messageText(view), "だけ\n");
}

// --- Reading settings on the manual clock: text speed, auto-advance, skip, backlog ---

void storeInt(const char* key, int value) {
    VelmUtil::setIntValueUserDefault(key, value);
}

// Read pages are kept per script, with the file name as the end of the key. This key fits the
// script named by scriptName; a test that opens another file needs its own.
const std::string readPagesKey = std::string(SavedKeyTable::getText(SavedKey::READ_PAGES)) + scriptName;

// The list is page numbers, each followed by "@", so "1@2@" means that pages 1 and 2 have been
// read.
void storeReadPages(StorySandbox& sandbox, const std::string& pages) {
    sandbox.core().getStore()->setStringForKey(readPagesKey, pages);
}

std::string storedReadPages(StorySandbox& sandbox) {
    return sandbox.core().getStore()->getStringForKey(readPagesKey, "");
}

struct AppearCase {
    const char* name;
    int charactersPerSecond;
    // The message text after each of the frames 0 (the set-up), 1, 2, ...
    std::vector<std::string> textByFrame;
};

class TextAppearTest : public ::testing::TestWithParam<AppearCase> {
protected:
    StorySandbox sandbox;
};

// The characters shown are the elapsed time multiplied by the speed, cut to a whole number. At 30
// a second a frame is worth half a character, so frame 1 shows none, frame 2 one and frame 14 all
// seven; at 60 a second the seventh comes on frame 7. Speed 0 means no gradual appearing at all.
// Characters are counted, not bytes, so a kana is never shown in part.
TEST_P(TextAppearTest, ShowsTheCharactersTheTimeHasReached) {
    const AppearCase& c = GetParam();
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), c.charactersPerSecond);
    sandbox.writeScript(scriptName, "<PAGE>\nはい\nどうぞ\n");
    TextEventView* view = openView(sandbox);
    for (size_t frame = 0; frame < c.textByFrame.size(); ++frame) {
        // Frame 0 is checked before the clock moves, which covers what the set-up alone puts in
        // the window.
        if (frame > 0)
            sandbox.harness().step(1);
        EXPECT_EQ(messageText(view), c.textByFrame[frame]) << "frame " << frame;
    }
}

// "はい\nどうぞ\n" is seven characters, the line feeds counted.
const AppearCase appearCases[] = {
    {"ThirtyASecondIsOneEveryTwoFrames",
     30,
     {"", "", "は", "は", "はい", "はい", "はい\n", "はい\n", "はい\nど", "はい\nど", "はい\nどう",
      "はい\nどう", "はい\nどうぞ", "はい\nどうぞ", "はい\nどうぞ\n", "はい\nどうぞ\n"}},
    {"SixtyASecondIsOneAFrame",
     60,
     {"", "は", "はい", "はい\n", "はい\nど", "はい\nどう", "はい\nどうぞ", "はい\nどうぞ\n",
      "はい\nどうぞ\n"}},
    {"ZeroShowsThePageAtOnce", 0, {"はい\nどうぞ\n", "はい\nどうぞ\n"}},
};

INSTANTIATE_TEST_SUITE_P(Speeds, TextAppearTest, ::testing::ValuesIn(appearCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEventViewTest, ATapWhileTheTextAppearsShowsItAllAndTheNextTurnsThePage) {
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), 10);
    sandbox.writeScript(scriptName, "<PAGE>\n一頁目です\n<PAGE>\n二頁目\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6); // 0.1 s: one character, and the guard against double taps is over
    EXPECT_EQ(messageText(view), "一");
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(messageText(view), "一頁目です\n");
    // One frame separates the two taps. Completing the text must not start the 0.1 s guard again,
    // or the second tap would be ignored and the page would not turn.
    sandbox.harness().step(1);
    EXPECT_EQ(messageText(view), "一頁目です\n");
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "");
}

// The page shown after each frame, for a script of three one-line pages and the settings of the case.
struct AutoCase {
    const char* name;
    int charactersPerSecond;
    int delayMilliseconds;
    // Frames (counted from the set-up) on which the second and the third page first show.
    int secondPageFrame;
    int thirdPageFrame;
};

class AutoAdvanceTest : public ::testing::TestWithParam<AutoCase> {
protected:
    StorySandbox sandbox;
};

TEST_P(AutoAdvanceTest, TurnsEachPageItsDelayAfterTheTextIsWhole) {
    const AutoCase& c = GetParam();
    // The three settings go in before the view opens, so the delay of the first page counts from
    // the first frame.
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1);
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY), c.delayMilliseconds);
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), c.charactersPerSecond);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n");
    TextEventView* view = openView(sandbox);
    for (int frame = 1; frame <= c.thirdPageFrame; ++frame) {
        sandbox.harness().step(1);
        // The page is checked on each frame, not just at the turns, so a page that turns a frame
        // early or late fails. At 60 characters a second, three frames of text and 30 of delay
        // turn the first page on frame 33 and the second on frame 66.
        int expected = frame < c.secondPageFrame ? 1 : frame < c.thirdPageFrame ? 2 : 3;
        ASSERT_EQ(view->getCurrentPage(), expected) << "frame " << frame;
    }
    // The loop stops on the very frame the third page appears. Instant text is complete by then,
    // and gradual text has not shown its first character yet.
    EXPECT_EQ(messageText(view), c.charactersPerSecond == 0 ? "さん\n" : "");
}

// A page of "いち\n" is three characters: at 60 a second it is whole on its third frame.
const AutoCase autoCases[] = {
    {"HalfASecondAtInstantText", 0, 500, 30, 60},
    {"HalfASecondAfterTextAtSixtyASecond", 60, 500, 33, 66},
    {"NoDelayStillWaitsOutTheDoubleTapGuard", 0, 0, 6, 12},
    {"TheStoredDefaultDelayIsOneAndAHalfSeconds", 0, 1500, 90, 180},
};

INSTANTIATE_TEST_SUITE_P(Delays, AutoAdvanceTest, ::testing::ValuesIn(autoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEventViewTest, AutoAdvanceWithoutAStoredDelayWaitsOneAndAHalfSeconds) {
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    // 89 frames and one more make the 90 of 1.5 s. No delay is stored, so this is the view's own
    // default and not a saved value.
    sandbox.harness().step(89);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

TEST_F(TextEventViewTest, ATapStopsAutoAdvanceAndTheNextTapTurnsThePage) {
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1);
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY), 500);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(10);
    // The tap falls 10 frames into a 30-frame delay. It is used up by switching the mode off, so
    // the page stays, and the 120 frames that follow show that the old delay does not run on.
    sandbox.harness().tap(anywhere);
    EXPECT_FALSE(view->isAutoAdvancing());
    sandbox.harness().step(120);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    // Auto-advance stays off after the manual turn; otherwise the third page would have come
    // within 30 of these frames.
    sandbox.harness().step(120);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

TEST_F(TextEventViewTest, PagesTurnedPastAreStoredAsReadForTheirScript) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n");
    TextEventView* view = openView(sandbox, {.eventType = 1, .removeByParent = false});
    sandbox.harness().step(6);
    // Being shown is not enough: a page enters the list when the reader leaves it, so page 1 is
    // missing here and present after the tap. The last page is added by the tap that ends the
    // event.
    EXPECT_EQ(storedReadPages(sandbox), "");
    sandbox.harness().tap(anywhere);
    sandbox.harness().step(6);
    EXPECT_EQ(storedReadPages(sandbox), "1@");
    sandbox.harness().tap(anywhere);
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(storedReadPages(sandbox), "1@2@3@");
    EXPECT_EQ(view->getParent(), nullptr);
}

struct SkipCase {
    const char* name;
    std::string readPages;
    // The page shown after frames 0 (the set-up), 1, 2, ...; 0 once the parent has heard the end.
    std::vector<int> pageByFrame;
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {
protected:
    StorySandbox sandbox;
};

// The skip looks at the page now showing: a read one is turned on the next frame, an unread one
// ends the skip for good. With "1@3@4@" page 1 is turned, page 2 is unread and stops it, and the
// read pages 3 and 4 behind it are not reached.
TEST_P(SkipTest, TurnsReadPagesOneAFrameAndStopsAtTheFirstUnread) {
    const SkipCase& c = GetParam();
    storeInt(SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1);
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), 10);
    storeReadPages(sandbox, c.readPages);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n<PAGE>\nよん\n");
    TextEventView* view = openView(sandbox, {.eventType = 1, .removeByParent = true});
    for (size_t frame = 0; frame < c.pageByFrame.size(); ++frame) {
        if (frame > 0)
            sandbox.harness().step(1);
        // The end of the event is written as page 0, which gives the case where all pages are read
        // a last entry in its list.
        int shown = sandbox.host->events.empty() ? view->getCurrentPage() : 0;
        EXPECT_EQ(shown, c.pageByFrame[frame]) << "frame " << frame;
    }
    // Skipped pages make no page-turn sound.
    EXPECT_EQ(sandbox.getPlayedSounds(), std::vector<std::string>{});
}

// The order of the stored numbers does not matter, as "4@3@2@1@" skips right through. In
// "one@1@-2@@2" the word, the negative number and the empty entry are passed over, and the final 2
// counts without its "@", so the skip stops at page 3.
const SkipCase skipCases[] = {
    {"NothingReadSkipsNothing", "", {1, 1, 1}},
    {"TheFirstTwoReadStopAtTheThird", "1@2@", {1, 2, 3, 3, 3}},
    {"AGapStopsTheSkipThere", "1@3@4@", {1, 2, 2, 2}},
    {"AllReadEndsTheEvent", "4@3@2@1@", {1, 2, 3, 4, 0}},
    {"EntriesThatAreNoPagesAreIgnored", "one@1@-2@@2", {1, 2, 3, 3}},
};

INSTANTIATE_TEST_SUITE_P(ReadPages, SkipTest, ::testing::ValuesIn(skipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEventViewTest, ASkippedPageShowsItsWholeTextAndTheFirstUnreadOneAppears) {
    storeInt(SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1);
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), 60);
    storeReadPages(sandbox, "1@");
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    // At 60 characters a second an ordinary page would begin empty. A page about to be skipped
    // shows its words at once, and the unread page after it goes back to appearing gradually.
    EXPECT_EQ(messageText(view), "いち\n");
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "");
    EXPECT_FALSE(view->isSkipping());
}

TEST_F(TextEventViewTest, AReplayOfAReadEventStartsAtItsFirstPageAndSkipsOnlyFromTheMenu) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n");
    openView(sandbox, {.eventType = 4, .removeByParent = false});
    // The first reading is what stores the three pages as read. The setting is switched on
    // afterwards, so that it cannot affect this round.
    for (int page = 0; page < 3; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
    }
    ASSERT_EQ(sandbox.host->events.size(), 1u);
    storeInt(SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1);
    TextEventView* view = openView(sandbox, {.eventType = 4, .removeByParent = false});
    EXPECT_FALSE(view->isSkipping());
    // For event type 4 neither the stored setting nor the read pages start a skip, and 120 frames
    // pass on page 1. An event the reader has chosen to see again would otherwise run off at once.
    sandbox.harness().step(120);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(sandbox.host->events.size(), 1u);
    // The player's word: the skip turns a read page a frame, from the frame after the press.
    view->toggleSkip();
    EXPECT_TRUE(view->isSkipping());
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 2);
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 3);
    sandbox.harness().step(1);
    // All three pages are read, so the skip runs through the last one as well and the event
    // reports its end a second time.
    EXPECT_EQ(sandbox.host->events.size(), 2u);
}

TEST_F(TextEventViewTest, ATapStopsASkip) {
    storeInt(SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1);
    storeReadPages(sandbox, "1@2@3@");
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n");
    TextEventView* view = openView(sandbox, {.eventType = 2, .touchWaitTime = 0.05});
    // The touch wait holds the skip as it holds taps.
    sandbox.harness().step(2);
    // The touch wait of 0.05 s is 3 frames, so after 2 the skip has not turned a page yet. A tap
    // in that time turns nothing but still cancels the skip, and the ten frames after it confirm
    // that.
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().tap(anywhere);
    sandbox.harness().step(10);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_FALSE(view->isSkipping());
}

// The tag belongs to the node that holds the button; the part that can be pressed is its first
// child, whose box gives the point to tap.
Node* backlogButtonItem(TextEventView* view) {
    return view->getChildByTag(TextEventView::backlogButtonTag)->getChildren().at(0);
}

TEST_F(TextEventViewTest, TheBacklogHoldsEachPagesSpeakerAndTextAndATapClosesIt) {
    sandbox.writeScript(scriptName, "<PAGE>\n<SPEAKER=ひかり>\nおはよう。\n<PAGE>\n<SPEAKER=しずく>\n"
                                    "おはようございます。\n今日も早いですね。\n<PAGE>\n<BG=stage.png>\n"
                                    "<PAGE>\n<SPEAKER=>\n幕が上がる。\n<PAGE>\nまだ見ていない頁\n");
    TextEventView* view = openView(sandbox);
    for (int page = 0; page < 3; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
    }
    ASSERT_EQ(view->getCurrentPage(), 4);
    // Three taps lead to page 4. The page of tags alone adds no entry, the closing line feed of a
    // page is cut while the one between two lines stays, and page 5 is absent because it has not
    // been shown.
    const std::vector<SessionBacklog::Line> expected = {
        {"ひかり", "おはよう。"},
        {"しずく", "おはようございます。\n今日も早いですね。"},
        {"", "幕が上がる。"}, // narration: the plate was cleared
    };
    ASSERT_EQ(SessionBacklog::getEvents().size(), 1u);
    EXPECT_EQ(SessionBacklog::getEvents().back().lines, expected);

    sandbox.harness().tap(centreOf(backlogButtonItem(view)));
    ASSERT_NE(view->getBacklog(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 4);
    // Taps go to the backlog while it is open: the first closes it, the next turns the page.
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getBacklog(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 4);
    // No frame is stepped after the closing tap, so closing the backlog does not start a guard
    // that would hold up the next page turn.
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 5);
}

// The backlog button's picture is 22 units high; a finger gets 42: taps 19 units above and below its
// centre (world points are units times the screen scale) open the backlog, one 25 units below turns
// the page.
TEST_F(TextEventViewTest, TheBacklogButtonTakesAFingerSizedTouch) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    const Vec2 centre = centreOf(backlogButtonItem(view));
    const float scale = ViewHelper::getScale();
    for (float offset : {19.0f, -19.0f}) {
        SCOPED_TRACE(offset);
        sandbox.harness().step(6);
        sandbox.harness().tap({centre.x, centre.y + offset * scale});
        ASSERT_NE(view->getBacklog(), nullptr);
        // The backlog has to be closed before the next round: while it is open it takes the taps
        // itself, and the one below the centre would not reach the button.
        view->getBacklog()->close();
    }
    sandbox.harness().step(6);
    sandbox.harness().tap({centre.x, centre.y - 25 * scale});
    EXPECT_EQ(view->getBacklog(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

// The delay of 500 ms is 30 frames. Ten run before the backlog opens, the 60 beneath it do not
// count, and the remaining 20 run after it closes. The count is thus held, not started again.
TEST_F(TextEventViewTest, AutoAdvanceWaitsWhileTheBacklogIsOpen) {
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1);
    storeInt(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY), 500);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(10);
    view->openBacklog();
    sandbox.harness().step(60);
    EXPECT_EQ(view->getCurrentPage(), 1);
    view->getBacklog()->close();
    // Twenty frames of the half second were counted before the backlog opened.
    sandbox.harness().step(19);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

// --- Keys and the wheel ---

bool press(engine::KeyEvent::Key key) {
    return engine::Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(engine::KeyEvent{key});
}

// A positive number of lines scrolls back towards older text, a negative one towards newer text.
bool turnWheel(float lines) {
    return engine::Director::getInstance()->getEventDispatcher()->dispatchWheel(Vec2(100, 100), lines);
}

TEST_F(TextEventViewTest, SpaceEnterAndRightTurnPagesAsATapDoes) {
    using Key = engine::KeyEvent::Key;
    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SPEED), 10);
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n<PAGE>\nよん\n");
    TextEventView* view = openView(sandbox);
    const struct {
        Key key;
        int page;
        const char* text;
    } presses[] = {
        {Key::SPACE, 1, "いち\n"},                       // one character shown: the rest comes at once
        {Key::SPACE, 2, ""},       {Key::LEFT, 2, "に"}, // not a page key: the text goes on appearing
        {Key::ENTER, 2, "にい\n"}, {Key::ENTER, 3, ""},  {Key::DOWN, 3, "さ"},
        {Key::RIGHT, 3, "さん\n"}, {Key::RIGHT, 4, ""},
    };
    for (const auto& p : presses) {
        // At 10 characters a second, six frames show one character and also let the double-tap
        // guard pass. A page thus takes two presses: the first completes the text and the second
        // turns to a page that is still empty. LEFT and DOWN leave the single character as it is.
        sandbox.harness().step(6);
        EXPECT_TRUE(press(p.key));
        EXPECT_EQ(view->getCurrentPage(), p.page) << engine::KeyEvent{p.key}.getName();
        EXPECT_EQ(messageText(view), p.text) << engine::KeyEvent{p.key}.getName();
    }
}

TEST_F(TextEventViewTest, UpOrTheWheelOpenTheBacklogAndEscapeClosesIt) {
    using Key = engine::KeyEvent::Key;
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    // The wheel turned towards the player scrolls nothing here.
    EXPECT_TRUE(turnWheel(-1));
    EXPECT_EQ(view->getBacklog(), nullptr);
    EXPECT_TRUE(turnWheel(1));
    ASSERT_NE(view->getBacklog(), nullptr);
    // Keys go to the backlog while it is open: Space closes it and turns no page.
    EXPECT_TRUE(press(Key::SPACE));
    EXPECT_EQ(view->getBacklog(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_TRUE(press(Key::UP));
    ASSERT_NE(view->getBacklog(), nullptr);
    EXPECT_TRUE(press(Key::ESCAPE));
    EXPECT_EQ(view->getBacklog(), nullptr);
    // Until here no frame has run, so the page's 0.1 s guard is still waiting. Without these six
    // frames the last Space would be ignored.
    sandbox.harness().step(6);
    EXPECT_TRUE(press(Key::SPACE));
    EXPECT_EQ(view->getCurrentPage(), 2);
}

TEST_F(TextEventViewTest, TheBacklogScrollsWithUpDownAndTheWheel) {
    using Key = engine::KeyEvent::Key;
    std::string script;
    for (int page = 1; page <= 30; ++page)
        script += "<PAGE>\n<SPEAKER=ひかり>\n" + std::to_string(page) + "頁目の台詞\n";
    sandbox.writeScript(scriptName, script);
    TextEventView* view = openView(sandbox);
    // 29 taps lead to page 30, which fills the backlog with far more lines than fit on the screen.
    for (int page = 1; page < 30; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
    }
    view->openBacklog();
    BacklogView* backlog = view->getBacklog();
    // The steps below climb to 160 at the most, so a limit above 200 keeps the upper end from
    // cutting them short.
    ASSERT_GT(backlog->getMaxScrollOffset(), 200);
    const struct {
        Key key;
        float wheel; // 0: press the key
        float offset;
    } steps[] = {
        {Key::UP, 0, 40},   {Key::UP, 0, 80},   {Key::DOWN, 0, 40}, {Key::UP, 3, 160},
        {Key::UP, -1, 120}, {Key::DOWN, 0, 80}, {Key::DOWN, -5, 0},
    };
    // A key press moves 40 units and the wheel 40 a line: three lines up from 40 give 160. The
    // last step would go from 80 to -120 and stops at 0. Where wheel is not 0 the key in the row
    // is not used.
    for (const auto& step : steps) {
        EXPECT_TRUE(step.wheel == 0 ? press(step.key) : turnWheel(step.wheel));
        EXPECT_FLOAT_EQ(backlog->getScrollOffset(), step.offset);
    }
}

// --- The reader's menu ---

bool rightClick() {
    return engine::Director::getInstance()->getEventDispatcher()->dispatchSecondaryClick(Vec2(100, 100));
}

Node* buttonItem(Node* holder, int tag) {
    return holder->getChildByTag(tag)->getChildren().at(0);
}

// The ASSERT ends this helper and not the test that calls it, so a missing menu is reported here
// while the caller goes on.
void pressMenuButton(StorySandbox& sandbox, TextEventView* view, int tag) {
    ASSERT_NE(view->getReaderMenu(), nullptr);
    sandbox.harness().tap(centreOf(buttonItem(view->getReaderMenu(), tag)));
}

std::string menuButtonText(TextEventView* view, int tag) {
    // The menu gives a button's label the button's own tag plus 1000, which is how the text is
    // found without walking the children.
    return static_cast<engine::Label*>(view->getReaderMenu()->getChildByTag(tag + 1000))->getString();
}

// Answers true when the window, its text and both page buttons are all visible, so a single part
// left hidden after the window returns is noticed.
bool windowShown(TextEventView* view) {
    for (int tag : {TextEventView::messageWindowTag, TextEventView::messageLabelTag,
                    TextEventView::menuButtonTag, TextEventView::backlogButtonTag})
        if (!view->getChildByTag(tag)->isVisible())
            return false;
    return true;
}

TEST_F(TextEventViewTest, TheMenuButtonOpensTheMenuWhoseButtonsAreAFingertipHigh) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    Rect pageButton = Harness::getWorldBoundingBox(buttonItem(view, TextEventView::menuButtonTag));
    EXPECT_GE(pageButton.size.height, points(42) - 0.01f);
    sandbox.harness().tap(centreOf(buttonItem(view, TextEventView::menuButtonTag)));
    ReaderMenuView* menu = view->getReaderMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(view->getCurrentPage(), 1);
    // Walks the menu's tags from auto to close as one unbroken run, so the buttons need
    // consecutive tags. Height and position are both checked, because buttons of full height could
    // still run off the top or bottom of the screen.
    for (int tag = ReaderMenuView::autoButtonTag; tag <= ReaderMenuView::closeButtonTag; ++tag) {
        Rect box = Harness::getWorldBoundingBox(buttonItem(menu, tag));
        EXPECT_GE(box.size.height, points(ReaderMenuView::buttonHeight) - 0.01f) << tag;
        EXPECT_GE(box.getMinY(), 0) << tag;
        EXPECT_LE(box.getMaxY(), points(ViewHelper::getVisibleHeight())) << tag;
    }
    EXPECT_EQ(menuButtonText(view, ReaderMenuView::autoButtonTag), "オフ");
    // A tap beside the window closes the menu and turns no page.
    sandbox.harness().tap(Vec2(points(160), points(12)));
    EXPECT_EQ(view->getReaderMenu(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 1);
}

TEST_F(TextEventViewTest, HidingTheWindowShowsThePictureUntilATapWhichTurnsNoPage) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    EXPECT_TRUE(press(engine::KeyEvent::Key::ESCAPE));
    // Escape on the bare page opened the menu. The hide button then does two things, closing the
    // menu and hiding the window with its text and buttons.
    pressMenuButton(sandbox, view, ReaderMenuView::hideButtonTag);
    EXPECT_EQ(view->getReaderMenu(), nullptr);
    // Looks again after each of three frames, because something that runs every frame could
    // otherwise make a part visible again unnoticed.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_TRUE(view->isWindowHidden()) << frame;
        EXPECT_FALSE(view->getChildByTag(TextEventView::messageWindowTag)->isVisible()) << frame;
        EXPECT_FALSE(view->getChildByTag(TextEventView::messageLabelTag)->isVisible()) << frame;
        EXPECT_FALSE(view->getChildByTag(TextEventView::menuButtonTag)->isVisible()) << frame;
        sandbox.harness().step(1);
    }
    // The menu cannot open over the hidden window; a tap only brings the window back.
    EXPECT_TRUE(press(engine::KeyEvent::Key::ESCAPE));
    EXPECT_EQ(view->getReaderMenu(), nullptr);
    EXPECT_TRUE(windowShown(view));
    // Hides the window directly this time, without the menu, to try the tap as well as the key.
    // The tap that brings it back leaves page and text alone, and the next one turns the page
    // without a wait between.
    view->hideWindow();
    sandbox.harness().tap(anywhere);
    EXPECT_TRUE(windowShown(view));
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(messageText(view), "いち\n");
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
}

TEST_F(TextEventViewTest, TheMenusAutoTurnsPagesForThisReadingOnly) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n<PAGE>\nさん\n<PAGE>\nよん\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    EXPECT_TRUE(rightClick());
    pressMenuButton(sandbox, view, ReaderMenuView::autoButtonTag);
    EXPECT_TRUE(view->isAutoAdvancing());
    // The stored delay's default, 1.5 s, from the frame after the press.
    sandbox.harness().step(89);
    EXPECT_EQ(view->getCurrentPage(), 1);
    sandbox.harness().step(1);
    EXPECT_EQ(view->getCurrentPage(), 2);
    // While the menu is open the page waits, and off stops the turning.
    sandbox.harness().step(60);
    EXPECT_TRUE(rightClick());
    EXPECT_EQ(menuButtonText(view, ReaderMenuView::autoButtonTag), "オン");
    sandbox.harness().step(120);
    EXPECT_EQ(view->getCurrentPage(), 2);
    pressMenuButton(sandbox, view, ReaderMenuView::autoButtonTag);
    EXPECT_FALSE(view->isAutoAdvancing());
    // 200 frames are more than two full delays, so a turn left over from before the switch would
    // have shown itself.
    sandbox.harness().step(200);
    EXPECT_EQ(view->getCurrentPage(), 2);
    // Nothing is stored: the next event reads as the settings say.
    EXPECT_FALSE(sandbox.core().getStore()->hasKey(SavedKeyTable::getText(SavedKey::AUTO_ADVANCE)));
}

TEST_F(TextEventViewTest, TheMenusBacklogAndSettingsOpenOverThePage) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n<PAGE>\nにい\n");
    TextEventView* view = openView(sandbox);
    sandbox.harness().step(6);
    view->openReaderMenu();
    pressMenuButton(sandbox, view, ReaderMenuView::backlogButtonTag);
    ASSERT_NE(view->getBacklog(), nullptr);
    view->getBacklog()->close();
    view->openReaderMenu();
    pressMenuButton(sandbox, view, ReaderMenuView::settingsButtonTag);
    Node* settings = view->getChildByTag(TextEventView::settingsTag);
    ASSERT_NE(settings, nullptr);
    auto* label = static_cast<engine::Label*>(view->getChildByTag(TextEventView::messageLabelTag));
    // Sizes are compared as a ratio because the label's font size depends on the screen scale,
    // while 16.5 and the large layout's size are in design units.
    const float normalSize = label->getSystemFontSize();
    const int textSizeRow = int(PlayerSettings::Setting::TEXT_SIZE);
    // The panel numbers its up buttons by row from upButtonTag, in the order of the Setting
    // values, so the row of the text size is simply its enum value.
    sandbox.harness().tap(centreOf(buttonItem(settings, SettingsView::upButtonTag + textSizeRow)));
    // Escape reaches the panel on top: it closes, the page is as it was, and its text takes the new size.
    EXPECT_TRUE(press(engine::KeyEvent::Key::ESCAPE));
    EXPECT_EQ(view->getChildByTag(TextEventView::settingsTag), nullptr);
    EXPECT_EQ(view->getReaderMenu(), nullptr);
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(messageText(view), "いち\n");
    EXPECT_NEAR(label->getSystemFontSize() / normalSize, largeMessageLayout.fontSize / 16.5f, 0.01f);
}

TEST_F(TextEventViewTest, TheBacklogHoldsEveryEventOfTheSessionUnderItsTitle) {
    sandbox.writeMaster("route_master.csv",
                        "1,2031,雨の街,雨の街に響く歌,0,0\n2,2034,光の街,光があふれる街で,6,0\n");
    sandbox.writeScript("e1_enter.txt", "<PAGE>\n<SPEAKER=ひかり>\n雨だね。\n<PAGE>\n傘を開く。\n");
    sandbox.writeScript("e2_enter.txt", "<PAGE>\nまぶしい朝。\n<PAGE>\nまだ読んでいない頁\n");
    openView(sandbox, {.fileName = "e1_enter.txt"});
    for (int page = 0; page < 2; ++page) {
        sandbox.harness().step(6);
        sandbox.harness().tap(anywhere);
    }
    // The first event is of the default type 2, whose white-out takes 24 frames. A full second
    // lets it finish and report before the second event opens over it.
    sandbox.harness().stepSeconds(1);
    ASSERT_EQ(sandbox.host->events.size(), 1u);
    TextEventView* second = openView(sandbox, {.fileName = "e2_enter.txt"});
    sandbox.harness().step(6);
    second->openBacklog();
    ASSERT_NE(second->getBacklog(), nullptr);
    Node* content = second->getBacklog()->getChildByTag(BacklogView::contentTag);
    // Titles and lines from the bottom (the newest) up.
    std::vector<std::pair<float, std::string>> shown;
    for (Node* child : content->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child))
            shown.emplace_back(-Harness::getWorldBoundingBox(label).getMidY(), label->getString());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> texts;
    for (const auto& [y, text] : shown)
        texts.push_back(text);
    // The plate keeps its name from page to page.
    EXPECT_EQ(texts, (std::vector<std::string>{"2031年 雨の街に響く歌", "ひかり", "雨だね。", "ひかり",
                                               "傘を開く。", "2034年 光があふれる街で", "まぶしい朝。"}));
}

// --- Text size and contrast ---

Vec2 topLeftOf(const Node* node) {
    Rect box = Harness::getWorldBoundingBox(node);
    return Vec2(box.getMinX(), box.getMaxY());
}

TEST_F(TextEventViewTest, LargerTextWrapsItsLinesRaisesTheWindowAndReadsALongPageInParts) {
    // Three lines of eighteen full-width characters: one window at the normal size, six rows at the
    // larger, read as four and then two.
    const std::string line = "あいうえおかきくけこさしすせそたちつ";
    const std::string page = line + "\n" + line + "\n" + line + "\n";
    sandbox.writeScript(scriptName, "<PAGE>\n" + page + "<PAGE>\nにい\n");
    TextEventView* normal = openView(sandbox);
    EXPECT_EQ(messageText(normal), page);
    auto* normalLabel = static_cast<engine::Label*>(normal->getChildByTag(TextEventView::messageLabelTag));
    const float normalSize = normalLabel->getSystemFontSize();
    const Vec2 normalWindow = topLeftOf(normal->getChildByTag(TextEventView::messageWindowTag));
    // The normal view is removed before the larger one opens, so that just one view receives the
    // taps below. Its size and corner were copied out beforehand.
    normal->removeFromParent();

    storeInt(SavedKeyTable::getText(SavedKey::TEXT_SIZE), 1);
    TextEventView* view = openView(sandbox);
    auto* label = static_cast<engine::Label*>(view->getChildByTag(TextEventView::messageLabelTag));
    EXPECT_NEAR(label->getSystemFontSize() / normalSize, 19.5f / 16.5f, 0.01f);
    const Vec2 window = topLeftOf(view->getChildByTag(TextEventView::messageWindowTag));
    EXPECT_NEAR(window.y - normalWindow.y, points(largeMessageLayout.lift), 0.01f);
    // At the larger size a row holds fifteen characters, so each line of eighteen breaks into
    // fifteen and three. Three lines make six rows, of which the window holds four.
    const std::string first =
        "あいうえおかきくけこさしすせそ\nたちつ\nあいうえおかきくけこさしすせそ\nたちつ\n";
    EXPECT_EQ(messageText(view), first);
    sandbox.harness().step(6);
    sandbox.harness().tap(anywhere);
    // The first tap brings the remaining two rows and leaves the page number alone; the second
    // turns the page. Code that counts taps as pages would be wrong at this text size.
    EXPECT_EQ(view->getCurrentPage(), 1);
    EXPECT_EQ(messageText(view), "あいうえおかきくけこさしすせそ\nたちつ\n");
    sandbox.harness().tap(anywhere);
    EXPECT_EQ(view->getCurrentPage(), 2);
    EXPECT_EQ(messageText(view), "にい\n");
    // The backlog keeps the page as written.
    EXPECT_EQ(SessionBacklog::getEvents().back().lines.at(0).text, page.substr(0, page.size() - 1));
}

TEST_F(TextEventViewTest, TheHighContrastWindowIsDarkAndTheDefaultOneIsNot) {
    sandbox.writeScript(scriptName, "<PAGE>\nいち\n");
    for (int stored : {0, 1}) {
        storeInt(SavedKeyTable::getText(SavedKey::HIGH_CONTRAST_WINDOW), stored);
        TextEventView* view = openView(sandbox);
        engine::Color3B tint = view->getChildByTag(TextEventView::messageWindowTag)->getColor();
        // The window's own colour is the tint of its sprite, so a red part below 128 stands for
        // dark. The view is removed after each round because the setting is tried on a newly
        // opened one.
        EXPECT_EQ(tint.r < 128, stored == 1) << stored;
        view->removeFromParent();
    }
}

} // namespace
