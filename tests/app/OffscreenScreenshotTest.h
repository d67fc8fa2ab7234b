#pragma once

#include "core/CoreSandbox.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "framework/AlphaLayer.h"
#include "framework/VelmCallBack.h"
#include "support/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// Screenshots as a player sees the game: a private store, the packaged resources, and a headless
// director at 270 × 480 drawn off screen every frame (one pixel per design unit, the visible area 25
// units in from the design's left edge). References live in tests/fixtures/app.
class OffscreenScreenshotTest : public ::testing::Test {
protected:
    static constexpr int frameWidth = 270;
    static constexpr int frameHeight = 480;
    inline static const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

    void SetUp() override {
        // After the sandbox, which points the resources at a folder of its own.
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        engine::TextureCache::getInstance()->removeAllTextures();
        harness = std::make_unique<testing_support::Harness>(engine::Size(frameWidth, frameHeight));
        target = engine::SdlOffscreenTarget::create(frameWidth, frameHeight);
        ASSERT_TRUE(target);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameRenderer([this, director](const engine::DrawList& list) {
            target->renderFrame(list, *director->getOpenGLView());
        });
    }
    void TearDown() override {
        harness.reset();
        target.reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::BMFontConfiguration::removeCachedConfigurations();
    }

    // Declared first: the store and the game's singletons outlive the director.
    CoreSandbox core;
    std::unique_ptr<testing_support::Harness> harness;
    std::unique_ptr<engine::SdlOffscreenTarget> target;
};
