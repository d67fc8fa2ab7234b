#pragma once

#include "RecordingHostActivity.h"
#include "core/CoreSandbox.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "framework/AlphaLayer.h"
#include "framework/JournalRoot.h"
#include "framework/RecordingAudio.h"
#include "framework/ViewEvents.h"
#include "host/DesktopHostActivity.h"
#include "host/GameComposition.h"
#include "host/WebHostActivity.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/NativeCallBacker.h"
#include "platform/PurchaseItemView.h"
#include "support/Harness.h"

#include <cstring>
#include <functional>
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
        heard.push_back(std::string(eventName) +
                        (param ? " " + static_cast<Variant*>(param)->asString() : ""));
        if (std::strcmp(eventName, ViewEvents::START_AD_MOVIE_EVENT) == 0)
            ImobileMaioBridge::exec();
    }
    std::vector<std::string> heard;
};

// The shop as the game opens it: the packaged pictures and fonts, the real root scene over a journal
// child scene, the shop under a recording parent on that scene and registered with the root for
// results, and the desktop host answering (quickly), the web page's host with a recorded share sheet, a
// host without any method, or none.
class ShopSandbox {
public:
    enum class Host { DESKTOP, WEB, WITHOUT_METHODS, NONE };
    static constexpr float answerDelay = 0.1f;
    static constexpr float movieSeconds = 1;

    explicit ShopSandbox(Host host = Host::DESKTOP) : harness({320, 480}) {
        engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
        engine::TextureCache::getInstance()->removeAllTextures();
        if (host == Host::DESKTOP) {
            auto activity = std::make_unique<DesktopHostActivity>();
            activity->setPurchaseOutcome(DesktopHostActivity::PurchaseOutcome::SUCCESS);
            activity->setAnswerDelay(answerDelay);
            activity->setMovieSeconds(movieSeconds);
            desktop = activity.get();
            HostActivity::setJavaActivity(std::move(activity));
        } else if (host == Host::WEB) {
            auto activity = std::make_unique<WebHostActivity>(
                [this](const std::string& text, const std::string& url, std::function<void(bool)> sent) {
                    shares.push_back(text + " " + url);
                    shareAnswers.push_back(std::move(sent));
                });
            activity->setAnswerDelay(answerDelay);
            HostActivity::setJavaActivity(std::move(activity));
        } else if (host == Host::WITHOUT_METHODS) {
            HostActivity::setJavaActivity(std::make_unique<RecordingHostActivity>(&requests, false));
        }
        RootScene::setHooks(GameComposition::createRootHooks());
        root = JournalRoot::create();
        harness.getScene()->addChild(root);
        parent = ShopParent::create();
        root->getCurrentChild()->addChild(parent);
        // The store's item information, answered at the root's set-up.
        harness.stepSeconds(answerDelay + 0.05);
    }
    ~ShopSandbox() {
        RootScene::setHooks({});
        HostActivity::setJavaActivity(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    ShopSandbox(const ShopSandbox&) = delete;
    ShopSandbox& operator=(const ShopSandbox&) = delete;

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

    // Declared first: the store and the folders outlive the director and everything it runs.
    CoreSandbox core;
    testing_support::Harness harness;
    RecordingAudio audio;
    std::vector<std::string> requests;
    DesktopHostActivity* desktop = nullptr;
    // What the web host's share sheet was given, and its answers to call.
    std::vector<std::string> shares;
    std::vector<std::function<void(bool)>> shareAnswers;
    JournalRoot* root = nullptr;
    ShopParent* parent = nullptr;
};
