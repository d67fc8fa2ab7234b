/*
 * Gives tests a parent scene that appends each reported event to a list in order of arrival, which
 * heard() then searches for a name and value.
 */
#pragma once

#include "core/VelmTypes.h"
#include "framework/BaseScene.h"

#include <string>
#include <utility>
#include <vector>

// The main scene's parent in tests: keeps every event the scene reports upward, with its integer.
class RecordingParentScene : public BaseScene {
public:
    static RecordingParentScene* create() {
        auto* scene = new RecordingParentScene();
        scene->BaseScene::setUp(scene);
        scene->autorelease();
        return scene;
    }
    void eventFromView(const char* eventName, void* param) override {
        // An event without a parameter is kept as -1 and cannot be told from one that carries -1.
        events.emplace_back(eventName, param ? static_cast<Variant*>(param)->asInt() : -1);
    }
    bool heard(const std::string& name, int value) const {
        for (const auto& event : events)
            if (event.first == name && event.second == value)
                return true;
        return false;
    }
    std::vector<std::pair<std::string, int>> events;
};
