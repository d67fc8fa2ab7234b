#pragma once

#include "core/VelmGlobalData.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "framework/AlphaLayer.h"
#include "framework/FrameworkSandbox.h"
#include "framework/JournalRoot.h"
#include "framework/VelmCallBack.h"
#include "framework/ViewEvents.h"
#include "host/DesktopHostActivity.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/NativeCallBacker.h"
#include "platform/PurchaseItemView.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The shop's parent, standing for the main game scene: it writes down every event ("name" or
// "name id") and asks the host for a movie when the shop wants one, as the main scene does.
class ShopParent : public AlphaLayer, public VelmCallBack {
public:
    static ShopParent* create() {
        auto* parent = new ShopParent();
        parent->autorelease();
        return parent;
    }
    void eventFromView(const char* eventName, void* param) override {
        heard.push_back(std::string(eventName) + (param ? " " + static_cast<Variant*>(param)->asString() : ""));
        if (std::strcmp(eventName, ViewEvents::START_AD_MOVIE_EVENT) == 0)
            ImobileMaioBridge::exec();
    }
    std::vector<std::string> heard;
};

// The shop as the game opens it: the packaged pictures and fonts, the real root scene over a journal
// child scene, the shop under a recording parent on that scene and registered with the root for
// results, and the desktop host answering (quickly) or the recording host answering nothing.
class ShopSandbox {
public:
    static constexpr float answerDelay = 0.1f;
    static constexpr float movieSeconds = 1;

    explicit ShopSandbox(bool desktopHost = true) : framework({320, 480}, false) {
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        auto audio = std::make_unique<engine::SilentAudioEngine>();
        player = audio.get();
        engine::AudioEngine::setInstance(std::move(audio));
        if (desktopHost) {
            auto host = std::make_unique<DesktopHostActivity>();
            host->setPurchaseOutcome(DesktopHostActivity::PurchaseOutcome::SUCCESS);
            host->setAnswerDelay(answerDelay);
            host->setMovieSeconds(movieSeconds);
            desktop = host.get();
            HostActivity::setJavaActivity(std::move(host));
        }
        root = JournalRoot::create();
        framework.harness.getScene()->addChild(root);
        parent = ShopParent::create();
        root->getCurrentChild()->addChild(parent);
        // The store's item information, answered at the root's set-up.
        framework.harness.stepSeconds(answerDelay + 0.05);
    }
    ~ShopSandbox() { engine::AudioEngine::setInstance(nullptr); }

    PurchaseItemView* openShop() {
        PurchaseItemView* shop = PurchaseItemView::createWithParamParent(nullptr, parent);
        if (!shop)
            return nullptr;
        parent->addChild(shop);
        root->setPurchaseEventCallBackForChild(shop);
        root->setAdMovieEventCallBackForChild(shop);
        return shop;
    }

    // A host answer, as the host delivers it.
    void answer(const std::string& name) {
        NativeCallBacker::onSingletonCallBack(NativeCallBacker::getCallBackObjNumber(), name.c_str(), "", 0);
    }

    static std::string labelText(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        return label ? label->getString() : "(no label)";
    }

    int countPlayed(const std::string& path) const {
        int count = 0;
        for (const auto& effect : player->getPlayedEffects())
            count += effect.path == path;
        return count;
    }

    FrameworkSandbox framework;
    engine::SilentAudioEngine* player = nullptr;
    DesktopHostActivity* desktop = nullptr;
    JournalRoot* root = nullptr;
    ShopParent* parent = nullptr;
};
