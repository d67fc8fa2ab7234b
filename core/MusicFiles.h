#pragma once

#include <string>
#include <vector>

// The game's music loops, named once: one for each of the stage master's six stage looks, the
// prologue's (which the other story events share) and the endings'.
namespace MusicFiles {

inline constexpr const char* PROLOGUE = "Music/prologue.ogg";
inline constexpr const char* ENDING = "Music/ending.ogg";
inline constexpr int STAGE_LOOKS = 6;

// "Music/stage3.ogg" for look 3; looks outside 1–6 take the first.
inline std::string getStageMusic(int stageId) {
    int look = stageId >= 1 && stageId <= STAGE_LOOKS ? stageId : 1;
    return "Music/stage" + std::to_string(look) + ".ogg";
}

struct Loop {
    std::string path;
    // The name the music room shows.
    std::string title;
};

// Every loop of the game, in the order the music room lists them: the prologue, the six stage looks,
// the endings.
inline const std::vector<Loop>& getLoops() {
    static const std::vector<Loop> loops = [] {
        const char* const lookTitles[STAGE_LOOKS] = {"煉瓦のライブハウス", "夕暮れの野外ステージ",
                                                     "緞帳のホール",       "スクリーンの街",
                                                     "星空の光の塔",       "時の彼方のステージ"};
        std::vector<Loop> all = {{PROLOGUE, "はじまりの夜"}};
        for (int look = 1; look <= STAGE_LOOKS; ++look)
            all.push_back({getStageMusic(look), lookTitles[look - 1]});
        all.push_back({ENDING, "夜明けのあとで"});
        return all;
    }();
    return loops;
}

} // namespace MusicFiles
