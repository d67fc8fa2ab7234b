#pragma once

#include "core/CoreSandbox.h"
#include "core/VelmCallBack.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/io/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/PackagedResources.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What a main-game view test stands on: a private store and resources folder holding copies of the
// packaged pictures and fonts it names (the file layer refuses links that leave the folder) with small
// masters written by the test, and a headless director on the manual clock (a 320 × 480 frame: one
// design unit is one point).
class GameViewSandbox {
public:
    explicit GameViewSandbox(const std::vector<std::string>& packagedFolders, engine::Size frame = {320, 480})
        : harness(frame) {
        engine::TextureCache::getInstance()->removeAllTextures();
        testing_support::linkPackagedResources(core.getResourceFolder(), packagedFolders);
        log.clear();
    }

    ~GameViewSandbox() { engine::TextureCache::getInstance()->removeAllTextures(); }

    GameViewSandbox(const GameViewSandbox&) = delete;
    GameViewSandbox& operator=(const GameViewSandbox&) = delete;

    // A master file under csv/, one row a line; written before the global state first loads them.
    void writeMaster(const std::string& name, const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows)
            text += row + "\n";
        core.writeResource("csv/" + name, text);
    }

    static void storeInt(const std::string& key, int value) {
        Variant stored(value);
        VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
    }

    // Adds a view to the running scene, which owns it from then on.
    void show(engine::Node* view) { harness.getScene()->addChild(view); }

    bool hasLogLineContaining(const std::string& text) const { return log.count(text) > 0; }

    // Declared first: the store and the folders outlive the director and everything it runs.
    CoreSandbox core;
    testing_support::Harness harness;

private:
    testing_support::LogCapture log;
};

// A parent that keeps every event its views send, with the integer parameter (−1 without one).
class RecordingParent : public VelmCallBack {
public:
    void eventFromView(const char* eventName, void* param) override {
        events.emplace_back(eventName, param ? static_cast<Variant*>(param)->asInt() : -1);
    }
    std::vector<std::pair<std::string, int>> events;
};
