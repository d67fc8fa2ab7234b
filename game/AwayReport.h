#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the welcome-back window tells a player who was away: how long, how many materials the field
// gained and which boosts' cool-downs ran out meanwhile. It only reads the saved state (the economy is
// the field's and the shop's own) and forgets the stored moment once it is read, so one absence is told
// once. GameApplication stores the moment when the game goes to the background or quits.
class AwayReport {
public:
    // Shorter absences are not reported.
    static constexpr uint32_t minimumAbsenceSeconds = 600;

    uint32_t awaySeconds = 0;
    int newMaterials = 0;
    bool movieBecameReady = false;
    bool shareBecameReady = false;

    // The report of the stored absence, or nothing when there is none or it was short; freePlaces is
    // how many places of the field were free when the player left (the field fills them all while a
    // player is away this long, one every MaterialField::spawnInterval seconds).
    static std::optional<AwayReport> take(uint32_t now, int freePlaces);

    // The window's lines, separated by "+", in Japanese.
    std::string describe() const;
    // "2日3時間", "1時間5分", "12分": the two largest units.
    static std::string describeDuration(uint32_t seconds);
};
