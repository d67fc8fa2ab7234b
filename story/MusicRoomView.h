#pragma once

#include "story/ExtrasPageView.h"

#include <string>

// The music room: every loop of the game by name (MusicFiles::getLoops), each played on a tap once the
// player has heard it somewhere in the game; the others stay locked as "？？？？？". The loop playing is
// marked. Closing brings back the music that played before the room opened.
class MusicRoomView : public ExtrasPageView {
public:
    // Row i's button carries this plus i.
    static constexpr int firstLoopTag = 1000;

    static MusicRoomView* create();

    // Plays loop i when it has been heard; false otherwise.
    bool playLoop(int index);
    int getPlayingLoop() const { return playing; }

protected:
    MusicRoomView() = default;
    bool setUp();
    void drawItem(engine::Node* layer, int index, float x, float y) override;
    void onClose() override;

private:
    std::string musicBefore;
    int playing = -1;
};
