/*
 * Compares the clock passed in with one timer per channel and plays the sounds that are due. start
 * sets the timers, so it comes before the first play. From there play takes the last stage's drum
 * alone or hands over to playCrowd.
 */
#include "game/AmbientSoundSchedule.h"

#include "core/GameRandom.h"
#include "core/SoundFiles.h"
#include "core/VelmSoundManager.h"

#include <cstdlib>

namespace {

// The channels' periods in seconds, and the head start of cheer channel B.
constexpr double drumPeriod = 2.0;
constexpr double cheerPeriod = 3.0;
constexpr double cheerBHeadStart = 2.0;

} // namespace

void AmbientSoundSchedule::start(double t, bool lastStageMode) {
    lastStage = lastStageMode;
    cheerTimerA = t;
    // Dating this timer back sets the cheers apart: B first comes due at t + 1, A at t + 3, and
    // each then waits 3 seconds.
    cheerTimerB = t - cheerBHeadStart;
    drumTimer = t;
}

void AmbientSoundSchedule::play(double t) {
    if (!playing)
        return;
    if (!lastStage) {
        playCrowd(t);
        return;
    }
    if (t - drumTimer >= drumPeriod) {
        VelmSoundManager::playGlobalSoundDirectly(SoundFiles::LAST_DRUM);
        drumTimer = t;
    }
}

void AmbientSoundSchedule::playCrowd(double t) {
    double sinceA = t - cheerTimerA;
    double sinceB = t - cheerTimerB;
    double sinceDrum = t - drumTimer;
    if (sinceDrum >= drumPeriod) {
        VelmSoundManager::playGlobalSoundDirectly(SoundFiles::DRUMS);
        // Restarting from t, not from the due time, makes a long gap give one sound, not a burst
        // of missed ones.
        drumTimer = t;
    }
    if (sinceA >= cheerPeriod) {
        cheerTimerA = t;
        VelmSoundManager::playGlobalSoundDirectly(GameRandom::nextBelow(2) ? SoundFiles::KANSEI_3SEC_2
                                                                           : SoundFiles::KANSEI_3SEC_1);
    }
    if (sinceB >= cheerPeriod) {
        cheerTimerB = t;
        VelmSoundManager::playGlobalSoundDirectly(GameRandom::nextBelow(2) ? SoundFiles::KANSEI_3SEC_3
                                                                           : SoundFiles::KANSEI_3SEC_2);
    }
}
