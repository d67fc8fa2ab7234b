#pragma once

#include <string>
#include <vector>

// What one autoplay run saw, written as one JSON object. The route, ending, tutorial and amplifier
// fields are read back from the store at the end, so the report can only say what the store holds.
struct AutoPlayReport {
    std::vector<int> routesReached;
    std::vector<int> endingsReached;
    // Script file names in the order they were first shown.
    std::vector<std::string> eventsPlayed;
    std::vector<int> tutorialsShown;
    int amplifierLevel = 0;
    int modulesBought = 0;
    int timeLineTravels = 0;
    int replays = 0;
    int purchases = 0;
    int frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;

    std::string toJson() const;
    // False with *error when the file cannot be written.
    bool writeFile(const std::string& path, std::string* error) const;
};
