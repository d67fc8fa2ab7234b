#pragma once

#include "core/CoreSandbox.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "framework/ImageFiles.h"
#include "framework/RootScene.h"
#include "host/DesktopAdModule.h"
#include "host/GameComposition.h"
#include "platform/AdModule.h"
#include "platform/HostActivity.h"
#include "support/Harness.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A host activity that keeps every request and answers nothing: what the game asked for, and how often.
class SilentHostActivity : public HostActivity {
public:
    bool setCallBackObj(int64_t callbackObject) override {
        callbackObjects.push_back(callbackObject);
        return true;
    }
    bool getPurchaseItemInfoListAsync(const std::string& productIds) override {
        itemInfoRequests.push_back(productIds);
        return true;
    }
    bool execInAppPurchase(const std::string& productId) override {
        purchases.push_back(productId);
        return true;
    }
    bool execMovie() override { return true; }
    bool execOpenSpecialTweet(const std::string&, const std::string&, const std::string&, int) override {
        return true;
    }

    std::vector<int64_t> callbackObjects;
    std::vector<std::string> itemInfoRequests;
    std::vector<std::string> purchases;
};

// Everything a framework scene test stands on: a private settings store and resources folder with tiny
// stand-ins for the framework's pictures, a headless director with a chosen frame, the recording
// advertisement module and host activity, the game's composition for the root scenes it makes, and the
// log lines written meanwhile.
class FrameworkSandbox {
public:
    explicit FrameworkSandbox(engine::Size frame = {320, 480}, bool withPictures = true) : harness(frame) {
        engine::TextureCache::getInstance()->removeAllTextures();
        if (withPictures) {
            writePicture(ImageFiles::BUTTON_OK, 40, 20);
            writePicture(ImageFiles::BUTTON_CANCEL, 40, 20);
            writePicture(ImageFiles::SIMPLE_WHITE_POLY, 4, 4);
            writePicture(ImageFiles::COMMON_WINDOW_LINE, 8, 2);
            writePicture(ImageFiles::BANNER_BACKDROP, 16, 5);
        }
        auto module = std::make_unique<DesktopAdModule>();
        adModule = module.get();
        AdModule::setInstance(std::move(module));
        auto host = std::make_unique<SilentHostActivity>();
        hostActivity = host.get();
        HostActivity::setJavaActivity(std::move(host));
        RootScene::setHooks(GameComposition::createRootHooks());
        // Only what the test itself makes the game say.
        log.clear();
    }

    ~FrameworkSandbox() {
        RootScene::setHooks({});
        HostActivity::setJavaActivity(nullptr);
        AdModule::setInstance(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    FrameworkSandbox(const FrameworkSandbox&) = delete;
    FrameworkSandbox& operator=(const FrameworkSandbox&) = delete;

    // A plain picture of the size (pixels) under the resource name.
    void writePicture(const std::string& name, int width, int height) {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(size_t(width) * size_t(height) * 4, 200);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(engine::PngCodec::encode(image, bytes));
        core.writeResource(name, std::string(bytes.begin(), bytes.end()));
    }

    bool hasLogLineContaining(const std::string& text) const { return log.count(text) > 0; }

    // Declared first: the store and the folders outlive the director and everything it runs.
    CoreSandbox core;
    testing_support::Harness harness;
    DesktopAdModule* adModule = nullptr;
    SilentHostActivity* hostActivity = nullptr;

private:
    testing_support::LogCapture log;
};
