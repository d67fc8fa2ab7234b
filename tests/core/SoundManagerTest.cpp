/*
 * Drives the sound manager against a silent player that records what reaches it, so effects,
 * music, gains and stops can be compared without any audio. The fixture installs that player as
 * the audio engine and keeps a plain pointer for reading the record, while the sandbox supplies
 * the key store that holds the settings. A sandbox restart stands for a new run of the game:
 * stored values carry over and the tests fetch the manager again. The player's record is kept
 * across a restart, so a test calls clearRecord() wherever earlier sounds must not count.
 */
#include "CoreSandbox.h"
#include "core/PlayerSettings.h"
#include "core/SavedKeyTable.h"
#include "core/SoundFiles.h"
#include "engine/audio/SilentAudioEngine.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the sandbox is in place by the time the engine
    // is installed.
    SoundManagerTest() {
        auto engine = std::make_unique<engine::SilentAudioEngine>();
        // The plain pointer has to be taken before the move, which leaves the local unique_ptr
        // empty.
        player = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
    }
    // A destructor's body runs before the members go, so the engine is taken away while the
    // sandbox still exists.
    ~SoundManagerTest() override { engine::AudioEngine::setInstance(nullptr); }

    // Reduces the record to paths in play order, for tests where loop, pitch, pan and gain do not
    // matter.
    std::vector<std::string> getPlayedPaths() const {
        std::vector<std::string> paths;
        for (const auto& effect : player->getPlayedEffects())
            paths.push_back(effect.path);
        return paths;
    }

    CoreSandbox sandbox;
    // Not owned here: it is valid only while the engine installed by the constructor stays the
    // instance.
    engine::SilentAudioEngine* player = nullptr;
};

// Every way the game makes a sound, with the file it should reach the player.
const struct {
    const char* name;
    // The playSound row checks its return value inside the lambda, and the switched-off test runs
    // the same row. So playSound must return 1 even when nothing reaches the player.
    std::function<void()> play;
    const char* path;
} plays[] = {
    {"playSound", [] { EXPECT_EQ(VelmSoundManager::sharedManager()->playSound("Sounds/se_bell.mp3"), 1); },
     "Sounds/se_bell.mp3"},
    {"command button", [] { VelmSoundManager::playCommandButtonSound(); }, "Sounds/se_button.mp3"},
    {"category change", [] { VelmSoundManager::playCommonCategoryChangeSound(); }, "Sounds/se_button.mp3"},
    {"directly", [] { VelmSoundManager::playGlobalSoundDirectly("Sounds/se_drums.mp3"); },
     "Sounds/se_drums.mp3"},
};

// The store starts without a sound key, and a missing key has to read as on.
TEST_F(SoundManagerTest, AFirstRunHasSoundOnAndPlaysWithoutAPreload) {
    for (const auto& play : plays) {
        SCOPED_TRACE(play.name);
        player->clearRecord();
        play.play();
        // An ASSERT, because front() on an empty record would be undefined.
        ASSERT_EQ(player->getPlayedEffects().size(), 1u);
        const auto& effect = player->getPlayedEffects().front();
        EXPECT_EQ(effect.path, play.path);
        EXPECT_FALSE(effect.loop);
        EXPECT_EQ(effect.pitch, 1.0f);
        EXPECT_EQ(effect.pan, 0.0f);
        EXPECT_EQ(effect.gain, 1.0f);
    }
    EXPECT_TRUE(player->getPreloadedEffects().empty());
    // Reading the default must not write it: the key is still missing after all the plays.
    EXPECT_FALSE(sandbox.getStore()->hasKey(SavedKeyTable::getText(SavedKey::SOUND_STATE)));
}

TEST_F(SoundManagerTest, SwitchedOffSurvivesARestartAndSilencesEveryPlay) {
    // Fills the preloaded list first, so that finding it empty below shows that switching off
    // dropped it.
    VelmSoundManager::sharedManager()->preloadGlobalSounds();
    VelmSoundManager::disableSound();
    EXPECT_TRUE(player->isEnded());
    EXPECT_TRUE(player->getPreloadedEffects().empty());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(sandbox.getStore()->getIntegerForKey(SavedKeyTable::getText(SavedKey::SOUND_STATE), -1), 0);

    // The first pass checks the switch in the running manager. The restart at the end of that pass
    // makes the second one depend on the stored 0 alone.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "same run" : "after a restart");
        player->clearRecord();
        for (const auto& play : plays)
            play.play();
        // Preloading is refused while off as well, so the player's list stays empty in both
        // passes.
        VelmSoundManager::sharedManager()->preloadGlobalSounds();
        EXPECT_FALSE(VelmSoundManager::sharedManager()->isSoundEnabled());
        EXPECT_TRUE(player->getPlayedEffects().empty());
        EXPECT_TRUE(player->getPreloadedEffects().empty());
        sandbox.restart();
    }
}

TEST_F(SoundManagerTest, SwitchingBackOnPreloadsTheListAndPlaysAgain) {
    VelmSoundManager::disableSound();
    player->clearRecord();
    VelmSoundManager::enableSound();
    EXPECT_FALSE(player->isEnded());
    // Compares whole vectors, so the order of the preloads counts as well as their names.
    EXPECT_EQ(player->getPreloadedEffects(), VelmSoundManager::getSEList());
    EXPECT_EQ(sandbox.getStore()->getIntegerForKey(SavedKeyTable::getText(SavedKey::SOUND_STATE), -1), 1);

    sandbox.restart();
    VelmSoundManager::playCommandButtonSound();
    // The record was last cleared before enableSound(), so a single path here also shows that
    // switching on and preloading play nothing by themselves.
    EXPECT_EQ(getPlayedPaths(), std::vector<std::string>{"Sounds/se_button.mp3"});
}

// The state is an integer used as a flag: only 0 means off. Even -1 is on, so a test for greater
// than zero would break the last case.
TEST_F(SoundManagerTest, AnyNonZeroStoredStateMeansOn) {
    const struct {
        int stored;
        bool enabled;
    } cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::SOUND_STATE), c.stored);
        // The value goes straight into the store behind the manager's back, so a restart is needed
        // before the manager is asked for it.
        sandbox.restart();
        EXPECT_EQ(VelmSoundManager::sharedManager()->isSoundEnabled(), c.enabled);
    }
}

// Despite its name, pauseAllSound() ends the playing effects and holds nothing back: the sound
// asked for after it still reaches the player.
TEST_F(SoundManagerTest, PauseAllSoundStopsEvenWhileSwitchedOff) {
    VelmSoundManager* manager = VelmSoundManager::sharedManager();
    manager->playSound(SoundFiles::WARP_NOISE);
    manager->pauseAllSound();
    manager->playSound(SoundFiles::WARP_DONE);
    EXPECT_EQ(player->getStopAllCount(), 1);
    // The extra parentheses keep the macro from splitting the braced list at its comma. Lists with
    // one entry do without them.
    EXPECT_EQ(getPlayedPaths(), (std::vector<std::string>{SoundFiles::WARP_NOISE, SoundFiles::WARP_DONE}));

    VelmSoundManager::disableSound();
    // Sets the stop count back to zero, so the 1 expected below can only come from the call made
    // while sound is off.
    player->clearRecord();
    manager->pauseAllSound();
    EXPECT_EQ(player->getStopAllCount(), 1);
}

using MusicState = engine::SilentAudioEngine::MusicState;

TEST_F(SoundManagerTest, MusicStartsOnceAndChangesWithTheScreen) {
    VelmSoundManager* manager = VelmSoundManager::sharedManager();
    const struct {
        const char* asked;
        // The whole history of starts up to this step, not just what the step adds. The last step
        // lists stage1 a second time because only the loop playing now is compared with the one
        // asked for.
        std::vector<std::string> started;
    } steps[] = {
        {"Music/stage1.ogg", {"Music/stage1.ogg"}},
        // The same loop asked again (the stage rebuilt on the same look) goes on without a restart.
        {"Music/stage1.ogg", {"Music/stage1.ogg"}},
        {"Music/stage2.ogg", {"Music/stage1.ogg", "Music/stage2.ogg"}},
        {"Music/stage1.ogg", {"Music/stage1.ogg", "Music/stage2.ogg", "Music/stage1.ogg"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.asked);
        manager->playMusic(step.asked);
        EXPECT_EQ(player->getStartedMusic(), step.started);
        EXPECT_EQ(player->getMusicPath(), step.asked);
        EXPECT_EQ(player->getMusicState(), MusicState::Playing);
    }
    // The effects' stop leaves the music playing.
    manager->pauseAllSound();
    EXPECT_EQ(player->getMusicState(), MusicState::Playing);
}

TEST_F(SoundManagerTest, TheBackgroundPausesTheMusicAndTheForegroundResumesIt) {
    VelmSoundManager* manager = VelmSoundManager::sharedManager();
    manager->playMusic("Music/stage3.ogg");
    // The pause belongs to the manager and not to one loop, which is why the loop asked for next
    // comes up paused too.
    manager->pauseMusic();
    EXPECT_EQ(player->getMusicState(), MusicState::Paused);
    // A screen change while away starts its loop paused.
    manager->playMusic("Music/ending.ogg");
    EXPECT_EQ(player->getMusicPath(), "Music/ending.ogg");
    EXPECT_EQ(player->getMusicState(), MusicState::Paused);
    manager->resumeMusic();
    EXPECT_EQ(player->getMusicState(), MusicState::Playing);
    // Two entries and no third: resuming goes on with the loop that was started paused and does
    // not start it again.
    EXPECT_EQ(player->getStartedMusic(), (std::vector<std::string>{"Music/stage3.ogg", "Music/ending.ogg"}));
}

TEST_F(SoundManagerTest, ASettingsStepChangesTheGainOfTheLoopAlreadyPlaying) {
    VelmSoundManager::sharedManager()->playMusic("Music/stage1.ogg");
    EXPECT_FLOAT_EQ(player->getMusicGain(), 1.0f);
    // One step is a tenth of full volume, 1.0 to 0.9. The test makes no refresh call, so the step
    // itself has to carry the new gain to the player.
    PlayerSettings::step(PlayerSettings::Setting::MUSIC_VOLUME, -1);
    EXPECT_FLOAT_EQ(player->getMusicGain(), 0.9f);
}

TEST_F(SoundManagerTest, TheSwitchStopsTheMusicAndBringsBackTheScreensLoop) {
    VelmSoundManager* manager = VelmSoundManager::sharedManager();
    manager->playMusic("Music/stage1.ogg");
    VelmSoundManager::disableSound();
    EXPECT_EQ(player->getMusicState(), MusicState::Stopped);

    // Asked for while off: remembered, not started, and the background changes nothing.
    player->clearRecord();
    manager->playMusic("Music/stage4.ogg");
    manager->pauseMusic();
    manager->resumeMusic();
    EXPECT_TRUE(player->getStartedMusic().empty());
    EXPECT_EQ(player->getMusicState(), MusicState::Stopped);

    VelmSoundManager::enableSound();
    // The last loop asked for wins: stage4 starts, although stage1 was the one playing when the
    // switch went off.
    EXPECT_EQ(player->getStartedMusic(), std::vector<std::string>{"Music/stage4.ogg"});
    EXPECT_EQ(player->getMusicState(), MusicState::Playing);
    // Switching on again while it plays does not restart it.
    VelmSoundManager::enableSound();
    EXPECT_EQ(player->getStartedMusic().size(), 1u);

    // Off across a restart: the stage's loop never starts.
    VelmSoundManager::disableSound();
    sandbox.restart();
    player->clearRecord();
    VelmSoundManager::sharedManager()->playMusic("Music/stage1.ogg");
    EXPECT_TRUE(player->getStartedMusic().empty());
}

TEST_F(SoundManagerTest, TheStoredVolumesSetTheMusicAndEffectGains) {
    const struct {
        const char* name;
        std::optional<int> music, effects; // stored percent, or no key
        float musicGain, effectsGain;
    } cases[] = {
        {"no keys: full", std::nullopt, std::nullopt, 1.0f, 1.0f},
        {"both full", 100, 100, 1.0f, 1.0f},
        {"half and a quarter", 50, 25, 0.5f, 0.25f},
        {"silent music", 0, std::nullopt, 0.0f, 1.0f},
        {"above full is full; a negative reads as no key", 250, -30, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row writes or deletes both keys, since the store survives the restart. Without the
        // delete, the 25 stored for effects by the third row would still be there in the fourth,
        // which expects full gain from a missing key.
        for (auto [key, value] : {std::pair{SavedKeyTable::getText(SavedKey::MUSIC_VOLUME), c.music},
                                  {SavedKeyTable::getText(SavedKey::EFFECTS_VOLUME), c.effects}})
            if (value)
                sandbox.getStore()->setIntegerForKey(key, *value);
            else
                sandbox.getStore()->deleteValueForKey(key);
        sandbox.restart();
        player->clearRecord();
        VelmSoundManager::sharedManager()->playMusic("Music/stage1.ogg");
        VelmSoundManager::playCommandButtonSound();
        // The gain is the stored percent divided by 100, so 25 gives 0.25. A value of 250 is
        // capped at 1.0, and -30 gives 1.0 rather than silence.
        EXPECT_FLOAT_EQ(player->getMusicGain(), c.musicGain);
        ASSERT_EQ(player->getPlayedEffects().size(), 1u);
        EXPECT_FLOAT_EQ(player->getPlayedEffects().front().gain, c.effectsGain);
    }
}

TEST_F(SoundManagerTest, ANewMusicVolumeReachesThePlayingLoop) {
    VelmSoundManager* manager = VelmSoundManager::sharedManager();
    manager->playMusic("Music/stage2.ogg");
    sandbox.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::MUSIC_VOLUME), 40);
    // Writing to the store tells the manager nothing. This call makes it read the percent again,
    // and 40 becomes a gain of 0.4 on the running loop without a second start.
    manager->refreshVolumes();
    EXPECT_FLOAT_EQ(player->getMusicGain(), 0.4f);
    EXPECT_EQ(player->getStartedMusic().size(), 1u);
}

// Needs no player or store, so it does without the fixture. Vector equality makes a moved, missing
// or added entry fail.
TEST(SoundListTest, ListsTheEighteenEffectsInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "Sounds/se_button.mp3",        "Sounds/se_add_fuel.mp3",      "Sounds/se_bell.mp3",
        "Sounds/se_mother.mp3",        "Sounds/se_purchase.mp3",      "Sounds/se_shot1.mp3",
        "Sounds/se_shot2.mp3",         "Sounds/se_warp_noise.mp3",    "Sounds/se_warp_done.mp3",
        "Sounds/se_keyboard.mp3",      "Sounds/se_kansei_3sec_1.mp3", "Sounds/se_kansei_3sec_2.mp3",
        "Sounds/se_kansei_3sec_3.mp3", "Sounds/se_ring_1.mp3",        "Sounds/se_ring_2.mp3",
        "Sounds/se_drums.mp3",         "Sounds/se_tm_alert.mp3",      "Sounds/se_message.mp3",
    };
    EXPECT_EQ(VelmSoundManager::getSEList(), expected);
}

} // namespace
