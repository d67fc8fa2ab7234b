#pragma once

#include "core/CoreSandbox.h"
#include "core/VelmCallBack.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "framework/AlphaLayer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <memory>

// A view's parent standing for a scene of the game; it ignores what it hears.
class SilentParent : public AlphaLayer, public VelmCallBack {
public:
    static SilentParent* create() {
        auto* parent = new SilentParent();
        parent->autorelease();
        return parent;
    }
    void eventFromView(const char*, void*) override {}
};

// A target of the frame's size that the director draws every frame into from now on; the director's
// renderer must be cleared (setFrameRenderer(nullptr)) before the target goes.
inline std::unique_ptr<engine::SdlOffscreenTarget> drawFramesOffscreen(engine::Size frame) {
    std::unique_ptr<engine::SdlOffscreenTarget> target =
        engine::SdlOffscreenTarget::create(int(frame.width), int(frame.height));
    if (engine::SdlOffscreenTarget* drawn = target.get()) {
        engine::Director* director = engine::Director::getInstance();
        director->setFrameRenderer([drawn, director](const engine::DrawList& list) {
            drawn->renderFrame(list, *director->getOpenGLView());
        });
    }
    return target;
}

// A private store with the real resources folder, and a headless director of the given frame drawn off
// screen every frame: what the screenshot tests of whole views and scenes stand on.
class OffscreenSceneTest : public ::testing::Test {
protected:
    explicit OffscreenSceneTest(engine::Size frame) : frame(frame) {}

    void SetUp() override {
        // After the sandbox, which points the resources at a folder of its own.
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        engine::TextureCache::getInstance()->removeAllTextures();
        harness = std::make_unique<testing_support::Harness>(frame);
        target = drawFramesOffscreen(frame);
        ASSERT_TRUE(target);
    }
    void TearDown() override {
        engine::Director::getInstance()->setFrameRenderer(nullptr);
        harness.reset();
        target.reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFontConfiguration::removeCachedConfigurations();
    }

    engine::Size frame;
    // Declared first: the store and the game's singletons outlive the director.
    CoreSandbox core;
    std::unique_ptr<testing_support::Harness> harness;
    std::unique_ptr<engine::SdlOffscreenTarget> target;
};
