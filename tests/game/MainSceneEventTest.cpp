/*
 * Feeds event names and untyped parameters straight to MainSceneEvent::read, with no scene, store
 * or director, and compares the kind, value and sender it returns. The parameter arrives as a void
 * pointer, so the name has to decide whether it may be read as a Variant at all. The second test
 * asks the event that was read whether it must wait while a warp runs.
 */
#include "game/MainSceneEvent.h"

#include "core/VelmTypes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Kind = MainSceneEvent::Kind;

// Each name the main scene hears becomes its kind with the payload read once; a payload of another kind
// reads as absent, an unknown name as ignored.
TEST(MainSceneEventTest, NamesBecomeKindsWithTheirPayload) {
    testing_support::LogCapture log;
    Variant three(3);
    Variant text("3");
    VariantList answer{Variant(100), Variant(0)};
    // The address of a plain int serves as the material: read() hands the pointer on as the sender
    // and takes no number from it.
    int material = 0;
    const struct {
        const char* name;
        void* param;
        Kind kind;
        bool hasValue;
        int value;
    } cases[] = {
        {"onProductsSideTableViewCellSelected", &three, Kind::PUT_PRODUCT, true, 3},
        {"onProductsSideTableViewCellSelected", &text, Kind::PUT_PRODUCT, false, 0},
        {"onProductsSideTableViewCellSelected", nullptr, Kind::PUT_PRODUCT, false, 0},
        {"bottomButtonPressed", &three, Kind::TAB_BUTTON, true, 3},
        {"onSomeThingPowerUp", nullptr, Kind::POWERED_UP, false, 0},
        {"onSomeThingPowerUp", &three, Kind::POWERED_UP, true, 3},
        {"onCommonDialogDoneWithYes", &answer, Kind::COMMON_DIALOG_YES, true, 100},
        {"onDialogMsg", &three, Kind::FOR_ROOT, true, 3},
        {"onTutorialEvent", &three, Kind::FOR_ROOT, true, 3},
        {"onShareBoostDone", nullptr, Kind::BOOST_ITEMS_CHANGED, false, 0},
        {"onMaterialPicked", &material, Kind::MATERIAL_PICKED, false, 0},
        {"onSomethingElse", &three, Kind::IGNORED, false, 0},
        {nullptr, &three, Kind::IGNORED, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(no name)");
        MainSceneEvent event = MainSceneEvent::read(c.name, c.param);
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.hasValue, c.hasValue);
        EXPECT_EQ(event.value, c.value);
    }
    EXPECT_EQ(MainSceneEvent::read("onMaterialPicked", &material).sender, &material);
}

// The finish event of the warp effect has to get through during the warp, or the warp would hold
// back its own end.
TEST(MainSceneEventTest, OnlyWhatWouldPutCloseOrPressWaitsOutTheWarp) {
    Variant one(1);
    EXPECT_TRUE(MainSceneEvent::read("bottomButtonPressed", &one).isBlockedDuringWarp());
    EXPECT_TRUE(MainSceneEvent::read("onProductsSideTableViewCellSelected", &one).isBlockedDuringWarp());
    EXPECT_FALSE(MainSceneEvent::read("onTimeTravelEffectFinish", &one).isBlockedDuringWarp());
    EXPECT_FALSE(MainSceneEvent::read("onMaterialPicked", nullptr).isBlockedDuringWarp());
}

} // namespace
