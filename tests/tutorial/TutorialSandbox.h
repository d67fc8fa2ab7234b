#pragma once

#include "core/VelmGlobalData.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/scene/Scene.h"
#include "framework/BaseScene.h"
#include "framework/FrameworkSandbox.h"
#include "framework/ImageFiles.h"
#include "framework/RootScene.h"

#include <memory>
#include <string>
#include <vector>

// A child scene that writes down what the root tells it, one text per call.
class JournalScene : public BaseScene {
public:
    explicit JournalScene(std::vector<std::string>* journal) : journal(journal) {}

    void eventFromView(const char* eventName, void* param) override {
        std::string entry = std::string("event ") + eventName;
        if (param && std::string(eventName) == "onTextTutorialDone")
            entry += " " + static_cast<Variant*>(param)->asString();
        else if (param)
            for (const Variant& value : *static_cast<VariantList*>(param))
                entry += " " + value.asString();
        journal->push_back(entry);
    }
    void onFullScreenEvent(bool shown) override {
        journal->push_back(std::string("onFullScreenEvent ") + (shown ? "true" : "false"));
    }

private:
    std::vector<std::string>* journal;
};

// The real root scene over a journal child scene, since the game's scenes are not in this test.
class JournalRoot : public RootScene {
public:
    static JournalRoot* create() {
        auto* root = new JournalRoot();
        root->setUp();
        root->autorelease();
        return root;
    }

    BaseScene* createChildScene(int) override { return new JournalScene(&journal); }

    std::vector<std::string> journal;
};

// A 320 × 480 headless screen (one point per design unit), tiny stand-ins for the tutorial pictures,
// a tutorial master of the test's own, and a recording effect player.
class TutorialSandbox {
public:
    TutorialSandbox() {
        framework.writePicture(ImageFiles::TUTORIAL_BUST_UP, 20, 20);
        framework.writePicture(ImageFiles::TUTORIAL_PICTURE_WINDOW, 24, 7);
        auto engine = std::make_unique<engine::SilentAudioEngine>();
        player = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
    }
    ~TutorialSandbox() { engine::AudioEngine::setInstance(nullptr); }

    // Writes the master and makes the global state read it again.
    void writeMaster(const std::string& csv) {
        framework.core.writeResource("csv/tutorial_master.csv", csv);
        VelmGlobalData::sharedManager()->initData();
    }

    JournalRoot* startRoot() {
        JournalRoot* root = JournalRoot::create();
        framework.harness.getScene()->addChild(root);
        return root;
    }

    int countPlayed(const std::string& path) const {
        int count = 0;
        for (const auto& effect : player->getPlayedEffects())
            count += effect.path == path;
        return count;
    }

    FrameworkSandbox framework;
    engine::SilentAudioEngine* player = nullptr;
};
