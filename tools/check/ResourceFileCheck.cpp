/*
 * Tries to load the packaged pictures, bitmap fonts, sounds and music, and records an error for
 * each one that fails. Five passes append to one list in a fixed order, and a failure in one does
 * not stop the next. Pictures and fonts are found by walking the disk, while sounds start from the
 * game's own lists, so that a missing one is noticed too. Paths found on disk are made relative to
 * the folder before loading, because FileUtils and the mixer take resource names.
 */
#include "tools/check/ResourceFileCheck.h"

#include "core/MusicFiles.h"
#include "core/SoundFiles.h"
#include "core/VelmSoundManager.h"
#include "engine/base/Image.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/sdl/SdlMixerAudioEngine.h"

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with the extension, in name order so the report is stable.
std::vector<fs::path> listFiles(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    std::error_code error;
    // With the error code, a folder that is absent or cannot be opened yields an empty list
    // instead of an exception. An error midway ends the walk and keeps what was found so far. The
    // extension must match in case.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == extension)
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// Why the picture at the resource name would not show, or "" when it would.
std::string findPictureProblem(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Tested first so that an absent file is reported as missing and not with the decoder's
    // message.
    if (!files->isFileExist(name))
        return "missing";
    engine::Image image;
    std::string error;
    return engine::PngCodec::decode(files->getDataFromFile(name), image, &error) ? "" : error;
}

void checkPictures(const std::string& folder, std::vector<ContentProblem>& problems) {
    for (const fs::path& path : listFiles(folder, ".png")) {
        // In folder "res", "res/a/b.png" is looked up as "a/b.png", while the problem shows the
        // full path.
        std::string problem = findPictureProblem(fs::relative(path, folder).generic_string());
        if (!problem.empty())
            problems.push_back({path.generic_string(), 0, true, "the picture cannot be loaded: " + problem});
    }
}

// A font whose page does not load draws none of its labels: the game logs each one it cannot make.
void checkBitmapFonts(const std::string& folder, std::vector<ContentProblem>& problems) {
    for (const fs::path& path : listFiles(folder, ".fnt")) {
        std::string relative = fs::relative(path, folder).generic_string();
        std::string error;
        // The configuration is autoreleased; the checker drains the pool when it is done.
        engine::BMFontConfiguration* font = engine::BMFontConfiguration::createWithFile(relative, &error);
        // Without a configuration there are no page names to follow, so the font gets this one
        // error.
        if (!font) {
            problems.push_back({path.generic_string(), 0, true, "the bitmap font cannot be read: " + error});
            continue;
        }
        // A missing page shows up only here, since checkPictures sees just the files that exist. A
        // damaged .png page is reported twice: as a picture and under the font that needs it.
        for (const std::string& page : font->getPageFiles()) {
            std::string problem = findPictureProblem(page);
            if (!problem.empty())
                problems.push_back({path.generic_string(), 0, true,
                                    "the font's page " + page + " cannot be loaded: " + problem});
        }
    }
}

// Every sound the game plays, then every other one packaged beside them, each once.
std::vector<std::string> listSounds(const std::string& folder, const std::vector<std::string>& played,
                                    const char* subfolder, const char* extension) {
    // Starting from the played names keeps those with no file on disk, which checkSoundFiles then
    // reports. They must be written relative to the folder, as the names found on disk are, or the
    // comparison below would list a sound twice.
    std::vector<std::string> sounds = played;
    for (const fs::path& path : listFiles(fs::path(folder) / subfolder, extension)) {
        std::string name = fs::relative(path, folder).generic_string();
        if (std::find(sounds.begin(), sounds.end(), name) == sounds.end())
            sounds.push_back(name);
    }
    return sounds;
}

// Decoded as the game decodes them, on a mixer that sounds nowhere.
void checkSoundFiles(const std::string& folder, const std::vector<std::string>& sounds, bool isMusic,
                     std::vector<ContentProblem>& problems) {
    engine::SdlMixerAudioEngine mixer(engine::SdlMixerAudioEngine::Output::NONE);
    const std::string played = isMusic ? "the game plays this music" : "the game plays this sound";
    for (const std::string& sound : sounds) {
        const std::string shown = folder + "/" + sound;
        // Names added from the disk exist, so a missing one comes from the game's lists; that is
        // why the message can say the game plays it.
        if (!engine::FileUtils::getInstance()->isFileExist(sound)) {
            problems.push_back({shown, 0, true, "missing: " + played});
            continue;
        }
        std::string problem = mixer.findDecodeProblem(sound, isMusic);
        if (!problem.empty())
            problems.push_back({shown, 0, true, "the game cannot play it: " + problem});
    }
}

void checkSounds(const std::string& folder, std::vector<ContentProblem>& problems) {
    std::vector<std::string> sounds = VelmSoundManager::getSEList();
    // Goes into a local copy, so the sound manager's own list is unchanged.
    sounds.push_back(SoundFiles::LAST_DRUM);
    checkSoundFiles(folder, listSounds(folder, sounds, "Sounds", ".mp3"), false, problems);
}

void checkMusic(const std::string& folder, std::vector<ContentProblem>& problems) {
    std::vector<std::string> loops = {MusicFiles::PROLOGUE, MusicFiles::ENDING};
    // Looks are numbered from 1 and the last is included: with three looks the list would hold
    // five loops, counting the prologue and the ending.
    for (int look = 1; look <= MusicFiles::STAGE_LOOKS; ++look)
        loops.push_back(MusicFiles::getStageMusic(look));
    checkSoundFiles(folder, listSounds(folder, loops, "Music", ".ogg"), true, problems);
}

void checkLinks(const std::string& folder, std::vector<ContentProblem>& problems) {
    // An empty result means no link leads out; otherwise the one path returned makes a single
    // problem.
    std::string link = engine::FileUtils::findLinkLeadingOut(folder);
    if (!link.empty())
        problems.push_back({link, 0, true,
                            "a link out of the resources folder: the game reads nothing outside it and "
                            "refuses to start"});
}

} // namespace

std::vector<ContentProblem> ResourceFileCheck::check(const std::string& folder) {
    std::vector<ContentProblem> problems;
    checkLinks(folder, problems);
    checkPictures(folder, problems);
    checkBitmapFonts(folder, problems);
    checkSounds(folder, problems);
    checkMusic(folder, problems);
    return problems;
}
