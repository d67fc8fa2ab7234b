#pragma once

#include "core/PlayerSettings.h"
#include "core/SaveTransfer.h"
#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

// The settings panel over the stage: the volumes, the reader's text speed, auto-advance and skip, the
// sound switch, the save's export and import (SaveFileShelf) and the credits. Every press writes at once
// through PlayerSettings; opening and closing write nothing. It swallows every touch while it is open
// and removes itself when closed. Main thread only.
class SettingsView : public AlphaLayer, public VelmCallBack {
public:
    // Its tag on the main scene: one panel at a time.
    static constexpr int viewTag = 21000;
    static constexpr int closeButtonTag = 100;
    static constexpr int exportButtonTag = 101;
    static constexpr int importButtonTag = 102;
    static constexpr int creditsButtonTag = 103;
    static constexpr int statusLabelTag = 104;
    // Row i (PlayerSettings::Setting i) has its lower and upper buttons and its value at these tags + i;
    // an on/off row has only the upper one, which flips it.
    static constexpr int downButtonTag = 200;
    static constexpr int upButtonTag = 300;
    static constexpr int valueLabelTag = 400;
    // The dialogs it opens: the import's confirmation and the credits.
    static constexpr int importDialogId = 500;
    static constexpr int creditsDialogId = 501;

    static SettingsView* create();
    // The status bar's small button that opens the panel: it sends ViewEvents::OPEN_SETTINGS to scene
    // (not owned, must outlive the button). Centred on its position.
    static engine::Node* createOpenButton(VelmCallBack* scene);

    void eventFromView(const char* eventName, void* param) override;
    // Heard once the panel has closed (a story event reads the changed settings then).
    void setClosedCallback(std::function<void()> callback) { closedCallback = std::move(callback); }

protected:
    SettingsView() = default;
    ~SettingsView() override;
    bool setUp();

private:
    void addRow(int index, float y);
    void addTextButton(const std::string& text, int tag, float x, float y, float width,
                       const std::function<void()>& pressed);
    void onStep(PlayerSettings::Setting setting, int direction);
    void onExport();
    void onImport();
    void onCredits();
    void onImportConfirmed();
    void showImportOutcome(const SaveTransfer::Outcome& outcome);
    void showStatus(const std::string& text);
    void close();

    float windowTop = 0;
    std::function<void()> closedCallback;
};
