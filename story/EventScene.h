#pragma once

#include "framework/BaseScene.h"

#include <string>

// Child scene 2 of the root: plays one story event full screen between routes (after a time travel, at
// the first start) or for an ending route, keeps the rhythm sounds a script asks for, and afterwards
// returns to the scene that sent it or shows the ending card. Its orders are the stored cross-scene
// event ("SAVED_KEY_PLAY_EVENT_INFO"). Main thread only.
class EventScene : public BaseScene {
public:
    static constexpr int entranceCurtainZOrder = 1100;

    // The root scene creates it with new and sets it up with itself as parent.
    EventScene();

    bool setUp(BaseScene* parent) override;
    void eventFromView(const char* eventName, void* param) override;

    // The rhythm: kind 0 stops it and every playing effect; 1 to 6 start it with their interval.
    void onChangeBGM(int kind);
    void onPlayBGM(int beat);
    void mainLoop(float dt);

    int getInvokingScene() const { return invokingScene; }
    bool isRhythmPlaying() const { return rhythmPlaying; }

private:
    void addEventView(int eventType, const std::string& eventFileName);
    void addEntranceCurtain();
    void onTextEventFinish();
    void onTextEventFinishForEnding();
    void onCloseEndingEventView();
    void changeRootScene(int id);
    static double getNow();

    bool rhythmPlaying = false;
    int invokingScene = 1;
    double beatInterval = 0;
    int beatStep = 0;
    int rhythmKind = 0;
    double lastBeatTime = 0;
};
