#pragma once

#include <string>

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

} // namespace MusicFiles
