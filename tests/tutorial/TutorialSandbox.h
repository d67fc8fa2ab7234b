#pragma once

#include "core/VelmGlobalData.h"
#include "engine/scene/Scene.h"
#include "framework/FrameworkSandbox.h"
#include "framework/ImageFiles.h"
#include "framework/JournalRoot.h"
#include "framework/RecordingAudio.h"

#include <string>
#include <vector>

// A 320 × 480 headless screen (one point per design unit), tiny stand-ins for the tutorial pictures,
// a tutorial master of the test's own, and a recording effect player.
class TutorialSandbox {
public:
    TutorialSandbox() {
        framework.writePicture(ImageFiles::TUTORIAL_BUST_UP, 20, 20);
        framework.writePicture(ImageFiles::TUTORIAL_PICTURE_WINDOW, 24, 7);
    }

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

    int countPlayed(const std::string& path) const { return audio.countPlayed(path); }

    FrameworkSandbox framework;
    RecordingAudio audio;
};
