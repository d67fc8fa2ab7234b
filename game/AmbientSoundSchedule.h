#pragma once

// The crowd's sounds under the stage: a drum every two seconds and two cheer channels every three, the
// second one a second ahead; on the last stage only its own drum. Each channel plays on the first frame
// at or after its due time, so a pause (a panel open) resumes every channel that came due at once.
class AmbientSoundSchedule {
public:
    // t: the high-resolution clock in seconds at the start of the schedule.
    void start(double t, bool lastStage);
    // Plays what is due at t while the schedule is on. The cheers choose their sound by a random draw.
    void play(double t);
    // Off, nothing plays and the timers wait; back on, every channel that came due meanwhile plays.
    void setOn(bool on) { playing = on; }
    bool isOn() const { return playing; }

private:
    void playCrowd(double t);

    bool playing = true;
    bool lastStage = false;
    double cheerTimerA = 0;
    double cheerTimerB = 0;
    double drumTimer = 0;
};
