/*
 * Runs the SDL_mixer engine against real files and checks effects, music and the errors it logs.
 * Each case first picks an SDL audio driver by name, which also builds the engine; then it plays,
 * stops or unloads sounds and reads back the playing state. The sounds are a tone written by the
 * fixture, a text file posing as an MP3, and the packaged music loops. Most cases end by looking
 * at the engine's log lines: none when all went well, otherwise one per path or one for the
 * device.
 */
#include "engine/sdl/SdlMixerAudioEngine.h"

#include "core/MusicFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Writes the lowest byte first whatever the machine's own byte order, as WAV requires. The rate
// 22050 is 0x5622, so four bytes come out as 22 56 00 00.
void writeLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(char((value >> (8 * i)) & 0xff));
}

// A 0.2 s, 440 Hz tone: 16-bit mono PCM at 22050 Hz.
void writeToneWav(const fs::path& path) {
    // 22050 / 5 gives 4410 samples, or 8820 bytes at two bytes each.
    const uint32_t rate = 22050, samples = rate / 5;
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of remaining header plus the samples,
    // here 36 + 8820 = 8856. It must agree with the data size written below.
    writeLittleEndian(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2); // PCM
    writeLittleEndian(out, 1, 2); // mono
    writeLittleEndian(out, rate, 4);
    writeLittleEndian(out, rate * 2, 4); // bytes a second
    writeLittleEndian(out, 2, 2);        // bytes a frame
    writeLittleEndian(out, 16, 2);
    out << "data";
    writeLittleEndian(out, samples * 2, 4);
    // Each sample goes through int16_t, so a negative value keeps its two's-complement bits: -2 is
    // written as FE FF. The peak of 8000 stays well inside the 16-bit range.
    for (uint32_t i = 0; i < samples; ++i)
        writeLittleEndian(out, uint32_t(int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate))) & 0xffff,
                          2);
}

// A resources folder with a tone and a file that is not a sound, the audio driver chosen by the case,
// and every log line of the mixer engine collected.
class SdlMixerAudioEngineTest : public ::testing::Test {
protected:
    // No engine is built here, because the driver must be chosen first; each case does that
    // through useDriver.
    void SetUp() override {
        fs::create_directories(root / "Sounds");
        writeToneWav(root / "Sounds" / "tone.wav");
        std::ofstream(root / "Sounds" / "broken.mp3") << "this is not a sound";
        previousRoot = FileUtils::getInstance()->getResourceRoot();
        FileUtils::getInstance()->setResourceRoot(root.string());
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        // Remembers whether the variable existed, so TearDown can remove it again instead of
        // leaving it set to an empty string.
        hadDriver = driver != nullptr;
        previousDriver = driver ? driver : "";
    }
    void TearDown() override {
        // The engine goes first, while the driver variable and the resource folder it worked with
        // are still in place.
        audio.reset();
        if (hadDriver)
            setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        FileUtils::getInstance()->setResourceRoot(previousRoot);
    }
    void useDriver(const char* name) {
        // SDL reads this variable when its audio starts, so it has to be set before the engine can
        // open a device.
        setenv("SDL_AUDIODRIVER", name, 1);
        audio = std::make_unique<SdlMixerAudioEngine>();
    }
    // Keeps only the messages logged under the engine's own tag, so that lines from other code do
    // not upset the counts.
    std::vector<std::string> getMixerLines() const { return log.getMessages("SdlMixerAudioEngine"); }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-mixer"};
    // Initialised from the folder above, so the two must stay in this order.
    fs::path root = temporaryFolder.getPath();
    std::string previousRoot;
    std::string previousDriver;
    bool hadDriver = false;
    testing_support::LogCapture log;
    std::unique_ptr<SdlMixerAudioEngine> audio;
};

TEST_F(SdlMixerAudioEngineTest, PlaysStopsAndUnloadsOnTheDummyDriver) {
    useDriver("dummy");
    // The same file is started twice: each play needs its own id, so that one can be stopped while
    // the other goes on.
    int left = audio->playEffect("Sounds/tone.wav", true, 1, -1, 0.5f);
    int right = audio->playEffect("Sounds/tone.wav", true, 1, 1, 1);
    ASSERT_NE(left, AudioEngine::INVALID_ID);
    ASSERT_NE(right, AudioEngine::INVALID_ID);
    EXPECT_NE(left, right);
    EXPECT_TRUE(audio->isEffectPlaying(left));
    EXPECT_TRUE(audio->isEffectPlaying(right));

    audio->stopEffect(left);
    EXPECT_FALSE(audio->isEffectPlaying(left));
    EXPECT_TRUE(audio->isEffectPlaying(right));
    // The freed channel goes to the next effect; the old id must not reach it.
    int next = audio->playEffect("Sounds/tone.wav", true, 1, 0, 1);
    audio->stopEffect(left);
    EXPECT_TRUE(audio->isEffectPlaying(next));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(right));
    EXPECT_FALSE(audio->isEffectPlaying(next));

    // Unloading a sound that is playing stops it first.
    int playing = audio->playEffect("Sounds/tone.wav", true, 1, 0, 1);
    audio->unloadEffect("Sounds/tone.wav");
    EXPECT_FALSE(audio->isEffectPlaying(playing));
    // Unloading drops the sound but does not bar the path: the next play must load it again.
    EXPECT_NE(audio->playEffect("Sounds/tone.wav", false, 1, 0, 1), AudioEngine::INVALID_ID);
    EXPECT_EQ(getMixerLines(), std::vector<std::string>{});
}

TEST_F(SdlMixerAudioEngineTest, EndClosesTheDeviceAndTheNextPlayOpensItAgain) {
    useDriver("dummy");
    // A preload alone is enough to open the device; nothing has been played yet.
    audio->preloadEffect("Sounds/tone.wav");
    EXPECT_TRUE(audio->isDeviceOpen());
    int before = audio->playEffect("Sounds/tone.wav", true, 1, 0, 1);
    audio->end();
    EXPECT_FALSE(audio->isDeviceOpen());
    // Ids from before end() must count as stopped, even though the engine itself lives on and can
    // open the device again.
    EXPECT_FALSE(audio->isEffectPlaying(before));
    int after = audio->playEffect("Sounds/tone.wav", true, 1, 0, 1);
    EXPECT_NE(after, AudioEngine::INVALID_ID);
    EXPECT_TRUE(audio->isEffectPlaying(after));
    EXPECT_EQ(getMixerLines(), std::vector<std::string>{});
}

TEST_F(SdlMixerAudioEngineTest, MissingAndUndecodableFilesAreReportedOncePerPath) {
    useDriver("dummy");
    // The two rounds make six failing calls, yet only two lines may appear, one per path and in
    // the order of first failure. The preload of the missing file shares its report with
    // playEffect.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(audio->playEffect("Sounds/missing.mp3", false, 1, 0, 1), AudioEngine::INVALID_ID);
        audio->preloadEffect("Sounds/missing.mp3");
        EXPECT_EQ(audio->playEffect("Sounds/broken.mp3", false, 1, 0, 1), AudioEngine::INVALID_ID);
    }
    std::vector<std::string> lines = getMixerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Sounds/missing.mp3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Sounds/broken.mp3"), std::string::npos) << lines[1];
    // A good file still plays afterwards.
    EXPECT_NE(audio->playEffect("Sounds/tone.wav", false, 1, 0, 1), AudioEngine::INVALID_ID);
}

TEST_F(SdlMixerAudioEngineTest, MusicLoopsPausesResumesAndStopsOnTheDummyDriver) {
    useDriver("dummy");
    audio->playMusic("Sounds/tone.wav", 0.5f);
    // The steps depend on each other: each starts in the state the one before it left, so they
    // cannot be reordered freely. The calls are held as member pointers, and the loop uses
    // audio.get() because unique_ptr has no ->* operator.
    const struct {
        const char* name;
        void (SdlMixerAudioEngine::*call)();
        bool playing;
    } steps[] = {
        {"paused", &SdlMixerAudioEngine::pauseMusic, false},
        {"resumed", &SdlMixerAudioEngine::resumeMusic, true},
        {"stopped", &SdlMixerAudioEngine::stopMusic, false},
        // Nothing to resume once stopped.
        {"resumed after the stop", &SdlMixerAudioEngine::resumeMusic, false},
    };
    EXPECT_TRUE(audio->isMusicPlaying());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        (audio.get()->*step.call)();
        EXPECT_EQ(audio->isMusicPlaying(), step.playing);
    }
    // Another loop replaces the playing one; end() stops it with the device.
    audio->playMusic("Sounds/tone.wav", 1);
    // Starting the same path again must leave music playing and log nothing.
    audio->playMusic("Sounds/tone.wav", 1);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->end();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(getMixerLines(), std::vector<std::string>{});
}

// The packaged loops are in a format the desktop's SDL_mixer decodes (a loop it cannot decode would
// leave the game silent with one log line).
TEST_F(SdlMixerAudioEngineTest, EveryPackagedLoopPlays) {
    // Replaces the temporary folder from SetUp with the packaged resources, so it must come before
    // the first playMusic. TearDown restores the earlier root.
    FileUtils::getInstance()->setResourceRoot(
        fs::weakly_canonical(fs::path(ORVANTA_TEST_FIXTURES) / ".." / ".." / "resources").string());
    useDriver("dummy");
    std::vector<std::string> loops = {MusicFiles::PROLOGUE, MusicFiles::ENDING};
    // Stage looks are numbered from 1, and the last one is included.
    for (int look = 1; look <= MusicFiles::STAGE_LOOKS; ++look)
        loops.push_back(MusicFiles::getStageMusic(look));
    for (const std::string& loop : loops) {
        audio->playMusic(loop, 1);
        EXPECT_TRUE(audio->isMusicPlaying()) << loop;
    }
    // Checked once after the whole list, so a complaint about one loop still fails the test even
    // if the next loop played.
    EXPECT_EQ(getMixerLines(), std::vector<std::string>{});
}

TEST_F(SdlMixerAudioEngineTest, MissingAndUndecodableMusicIsReportedOnceAndStopsTheOldLoop) {
    useDriver("dummy");
    // Each round starts the good tone, so the missing file has a loop to stop; the broken file is
    // then tried in silence. Four failures over two rounds must give two lines.
    for (int round = 0; round < 2; ++round) {
        audio->playMusic("Sounds/tone.wav", 1);
        audio->playMusic("Music/missing.ogg", 1);
        EXPECT_FALSE(audio->isMusicPlaying());
        audio->playMusic("Sounds/broken.mp3", 1);
        EXPECT_FALSE(audio->isMusicPlaying());
    }
    std::vector<std::string> lines = getMixerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Music/missing.ogg"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Sounds/broken.mp3"), std::string::npos) << lines[1];
}

TEST_F(SdlMixerAudioEngineTest, ADeviceThatCannotOpenLogsOnceAndStaysSilent) {
    // No SDL driver has this name, so opening the device fails. The tone itself is a good file,
    // which leaves the device as the only thing to report.
    useDriver("none-such");
    audio->playMusic("Sounds/tone.wav", 1);
    audio->resumeMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(audio->playEffect("Sounds/tone.wav", false, 1, 0, 1), AudioEngine::INVALID_ID);
    audio->preloadEffect("Sounds/tone.wav");
    audio->stopAllEffects();
    audio->end();
    // Tried again after end(), which must not bring a second report: the whole sequence leaves a
    // single line.
    EXPECT_EQ(audio->playEffect("Sounds/tone.wav", true, 1, 0, 1), AudioEngine::INVALID_ID);
    EXPECT_FALSE(audio->isDeviceOpen());
    EXPECT_EQ(getMixerLines().size(), 1u);
}

} // namespace
