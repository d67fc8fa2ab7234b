#pragma once

#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/base/Variant.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "framework/AlphaLayer.h"
#include "framework/FrameworkSandbox.h"
#include "support/PackagedResources.h"

#include <filesystem>
#include <string>
#include <vector>

// Everything a time-travel or power-up test stands on: the framework sandbox with the packaged pictures
// and fonts, and small masters of four ordinary routes (0, 3, 5, 7; 7 has no branches), one ending (101)
// and five products, from tests/fixtures/timetravel.
class TravelSandbox : public FrameworkSandbox {
public:
    explicit TravelSandbox(engine::Size frame = {320, 480}) : FrameworkSandbox(frame, false) {
        testing_support::linkPackagedResources(core.getResourceFolder());
        const std::filesystem::path masters = ORVANTA_TEST_FIXTURES "/timetravel/csv";
        std::filesystem::create_directories(std::filesystem::path(core.getResourceFolder()) / "csv");
        for (const auto& entry : std::filesystem::directory_iterator(masters))
            std::filesystem::copy_file(entry.path(),
                                       std::filesystem::path(core.getResourceFolder()) / "csv" /
                                           entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // The masters are read when the global state is made: make it again on these.
        VelmGlobalData::destroyInstance();
        VelmGlobalData::sharedManager();
    }
    ~TravelSandbox() { engine::BMFontConfiguration::removeCachedConfigurations(); }

    static void storeInt(const std::string& key, int value) {
        Variant stored(value);
        VelmUtil::setValueToUserDefault(key, &stored, VelmUtil::KIND_INTEGER);
    }
    static int readInt(const std::string& key) { return VelmUtil::getIntValueUserDefault(key); }
};

// A parent that keeps every event it hears: the name and, for integer parameters, the value.
class RecordingParentLayer : public AlphaLayer, public VelmCallBack {
public:
    struct Heard {
        std::string name;
        int value = 0;
        bool operator==(const Heard&) const = default;
    };

    static RecordingParentLayer* create() {
        auto* parent = new RecordingParentLayer();
        parent->autorelease();
        return parent;
    }
    // Events whose parameter is an integer Variant; any other parameter is recorded as 0.
    void setIntegerEvents(std::vector<std::string> names) { integerEvents = std::move(names); }
    void eventFromView(const char* eventName, void* param) override {
        Heard entry{eventName, 0};
        for (const std::string& name : integerEvents)
            if (name == eventName && param)
                entry.value = static_cast<const Variant*>(param)->asInt();
        heard.push_back(entry);
    }

    std::vector<Heard> heard;

private:
    std::vector<std::string> integerEvents;
};

// Every label under root, by its text.
inline std::vector<engine::Label*> findLabels(engine::Node* root, const std::string& text) {
    std::vector<engine::Label*> labels;
    for (engine::Node* node : testing_support::Harness::findAll(root, [&](engine::Node* n) {
             auto* label = dynamic_cast<engine::Label*>(n);
             return label && label->getString() == text;
         }))
        labels.push_back(static_cast<engine::Label*>(node));
    return labels;
}
