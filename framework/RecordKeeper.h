#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

// The root scene's clock of the records: it adds the time played to the store (a frame counts at most a
// quarter second, so a clock that jumps ahead while the game waits is not play) and, every few seconds
// while mayAnnounce allows, marks the achievements newly earned and shows each as a short banner at the
// top of the screen. Main thread only.
class RecordKeeper : public engine::Node {
public:
    static constexpr int bannerTag = 1;
    static constexpr float bannerSeconds = 3.0f;
    static constexpr float checkInterval = 2.0f;
    static constexpr float storeInterval = 10.0f;

    // mayAnnounce: false while a banner would cover something that must be read (a story event).
    static RecordKeeper* create(std::function<bool()> mayAnnounce);

    void step(float dt);
    // Stores the seconds not stored yet (the game leaves the foreground).
    void flush();
    // Shows the banner of the achievement title, replacing one still shown.
    void showBanner(const std::string& title);

private:
    RecordKeeper() = default;
    void announceNewlyEarned();

    std::function<bool()> mayAnnounce;
    double unstoredSeconds = 0;
    double sinceStore = 0;
    double sinceCheck = 0;
};
