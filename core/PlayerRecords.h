#pragma once

#include <functional>
#include <string>
#include <vector>

class Masters;

// What the player has met beside the progress itself, kept in the settings store (SavedKeyTable): the
// story's pictures seen and the music loops heard (for the album and the music room), the fuel gathered
// and the time played, and the tallies and achievements the records screen shows. Every total is drawn
// from the masters and the packaged scripts, so new content counts the day it is packaged. Nothing is
// cached: a save import may change the store. Main thread only.
class PlayerRecords {
public:
    // ---- pictures and music ----
    // A picture under the story's picture folder ("Images/event/bg/school.png"); any other is not kept.
    static void markPictureSeen(const std::string& path);
    static bool isPictureSeen(const std::string& path);
    // A loop of the music folder ("Music/stage3.ogg"); any other is not kept.
    static void markMusicHeard(const std::string& path);
    static bool isMusicHeard(const std::string& path);

    // ---- totals ----
    // Adds up to the store's largest integer and stays there.
    static void addFuelGathered(int fuel);
    static int getFuelGathered();
    static void addPlaySeconds(int seconds);
    static int getPlaySeconds();

    // ---- tallies ----
    struct Tally {
        int reached = 0;
        int total = 0;
        bool isComplete() const { return total > 0 && reached >= total; }
    };
    static Tally countEndings(const Masters& masters);
    // The routes that are not endings.
    static Tally countRoutes(const Masters& masters);
    // The mementos: the products of the last stage's slots.
    static Tally countMementos(const Masters& masters);
    // Every product is a module of the power-up screen.
    static Tally countModules(const Masters& masters);
    static Tally countAmplifier();
    // The packaged scripts, each read once the player went past one of its pages.
    static Tally countScriptsRead();
    // The packaged scripts' file names ("e0_enter.txt"), sorted.
    static std::vector<std::string> listScripts();
    static bool isScriptRead(const std::string& fileName);

    // ---- achievements ----
    struct Achievement {
        // The stored name; never change one.
        const char* name;
        std::string title;
        std::string description;
        std::function<bool(const Masters&)> holds;
    };
    static const std::vector<Achievement>& getAchievements();
    static bool isEarned(const Achievement& achievement);
    // The achievements whose condition now holds and which were not earned before, marked earned as one
    // group; in the table's order.
    static std::vector<const Achievement*> takeNewlyEarned(const Masters& masters);
    // The fuel the achievement of gathering asks for.
    static constexpr int fuelMilestone = 100000;
    // One hour of play.
    static constexpr int playMilestoneSeconds = 3600;
};
