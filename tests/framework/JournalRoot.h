#pragma once

#include "core/VelmTypes.h"
#include "framework/BaseScene.h"
#include "framework/RootScene.h"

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
