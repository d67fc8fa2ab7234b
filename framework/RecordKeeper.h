#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The root scene's clock of the records: it adds the time played to the store (a frame counts at most a
// quarter second, so a clock that jumps ahead while the game waits is not play) and, every few seconds
// while mayAnnounce allows, marks the achievements newly earned and shows each as a short banner at the
// top of the screen, over everything in the banner's parent. Main thread only.
class RecordKeeper {
public:
    static constexpr float bannerSeconds = 3.0f;
    static constexpr float checkInterval = 2.0f;
    static constexpr float storeInterval = 10.0f;

    // The banner goes into bannerParent with this tag and z-order; the parent must outlive the keeper's
    // steps. mayAnnounce: false while a banner would cover something to be read (a story event); empty
    // allows always.
    RecordKeeper(engine::Node* bannerParent, int bannerTag, int bannerZOrder,
                 std::function<bool()> mayAnnounce);

    void step(float dt);
    // Stores the seconds not stored yet (the game leaves the foreground).
    void flush();
    // Shows the banner of the achievement title (the first of count earned together), replacing one
    // still shown.
    void showBanner(const std::string& title, int count = 1);

private:
    void announceNewlyEarned();

    engine::Node* bannerParent;
    int bannerTag;
    int bannerZOrder;
    std::function<bool()> mayAnnounce;
    double unstoredSeconds = 0;
    double sinceStore = 0;
    double sinceCheck = 0;
};
