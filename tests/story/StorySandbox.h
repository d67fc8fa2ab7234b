#pragma once

#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmTypes.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/scene/Scene.h"
#include "framework/AlphaLayer.h"
#include "framework/FrameworkSandbox.h"
#include "support/PackagedResources.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What a story view tells its parent: every event by name, with its integer or text parameter.
class StoryEventRecorder : public AlphaLayer, public VelmCallBack {
public:
    struct Heard {
        std::string name;
        std::string value;
        bool operator==(const Heard&) const = default;
    };

    static StoryEventRecorder* create() {
        auto* recorder = new StoryEventRecorder();
        recorder->autorelease();
        return recorder;
    }
    void eventFromView(const char* eventName, void* param) override {
        Heard heard{eventName, "(null)"};
        if (param && std::string(eventName) == "onViewEventSelected") {
            auto* choice = static_cast<std::vector<int>*>(param);
            heard.value.clear();
            for (int value : *choice)
                heard.value += std::to_string(value) + ";";
        } else if (param) {
            heard.value = static_cast<const Variant*>(param)->asString();
        }
        events.push_back(heard);
    }
    std::vector<Heard> events;
};

// A story test's world: a private store, a resources folder holding the packaged story pictures, fonts
// and sounds (linked, not copied) plus the test's own scripts and masters, a headless director (by
// default at 320 × 568: s = 0.845 points per design unit, the screen 568 units high) and a recording
// audio engine.
class StorySandbox {
public:
    explicit StorySandbox(engine::Size frame = engine::Size(320, 568)) : framework(frame, false) {
        testing_support::linkPackagedResources(core().getResourceFolder(),
                                               {"fonts", "app_fonts", "Images/event", "Images/util",
                                                "Images/common/buttons", "Images/game", "Sounds"});
        auto player = std::make_unique<engine::SilentAudioEngine>();
        audio = player.get();
        engine::AudioEngine::setInstance(std::move(player));
        host = StoryEventRecorder::create();
        framework.harness.getScene()->addChild(host);
    }
    ~StorySandbox() {
        engine::AudioEngine::setInstance(nullptr);
        engine::BMFontConfiguration::removeCachedConfigurations();
    }

    CoreSandbox& core() { return framework.core; }
    testing_support::Harness& harness() { return framework.harness; }
    void writeScript(const std::string& name, const std::string& text) {
        core().writeResource("events/" + name, text);
    }
    // Masters as CSV text; the global state reads them when it is next created.
    void writeMaster(const std::string& name, const std::string& text) {
        core().writeResource("csv/" + name, text);
        VelmGlobalData::sharedManager()->initData();
    }

    std::vector<std::string> getPlayedSounds() const {
        std::vector<std::string> paths;
        for (const auto& effect : audio->getPlayedEffects())
            paths.push_back(effect.path);
        return paths;
    }

    FrameworkSandbox framework;
    engine::SilentAudioEngine* audio = nullptr;
    // Child of the running scene: the parent of the views under test.
    StoryEventRecorder* host = nullptr;
};
