/*
 * Tests packaged files by loading them or by looking for them on disk. Pictures and bitmap fonts
 * are found by walking the folder, so whatever lies there is tested, while sounds and music are
 * listed from the game's own constants, so an absent file is noticed. The four checks append to
 * one vector and go on after a failure. Only the bitmap fonts are loaded through the resource
 * root, which must already point at the same folder.
 */
#include "tools/check/ResourceFileCheck.h"

#include "core/MusicFiles.h"
#include "core/SoundFiles.h"
#include "core/VelmSoundManager.h"
#include "engine/base/Image.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/PngCodec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with the extension, in name order so the report is stable.
std::vector<fs::path> listFiles(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code forms keep the walk from throwing: a missing folder gives an empty list, and
    // a failure on the way ends the walk with the files found so far. The extension is matched
    // case-sensitively.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == extension)
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

void checkPictures(const std::string& folder, std::vector<ContentProblem>& problems) {
    for (const fs::path& path : listFiles(folder, ".png")) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty buffer, which still goes to the decoder.
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        engine::Image image;
        std::string error;
        if (!engine::PngCodec::decode(bytes, image, &error))
            problems.push_back({path.generic_string(), 0, true, "the picture cannot be loaded: " + error});
    }
}

void checkBitmapFonts(const std::string& folder, std::vector<ContentProblem>& problems) {
    for (const fs::path& path : listFiles(folder, ".fnt")) {
        // The engine takes the path relative to the resource root, while the report uses the full
        // one.
        std::string relative = fs::relative(path, folder).generic_string();
        std::string error;
        // The configuration is autoreleased; the checker drains the pool when it is done.
        if (!engine::BMFontConfiguration::createWithFile(relative, &error))
            problems.push_back({path.generic_string(), 0, true, "the bitmap font cannot be read: " + error});
    }
}

void checkSounds(const std::string& folder, std::vector<ContentProblem>& problems) {
    // This is a copy, so adding the last drum does not touch the manager's list.
    std::vector<std::string> sounds = VelmSoundManager::getSEList();
    sounds.push_back(SoundFiles::LAST_DRUM);
    for (const std::string& sound : sounds)
        if (!fs::is_regular_file(fs::path(folder) / sound))
            problems.push_back({folder + "/" + sound, 0, true, "missing: the game plays this sound"});
}

void checkMusic(const std::string& folder, std::vector<ContentProblem>& problems) {
    std::vector<std::string> loops = {MusicFiles::PROLOGUE, MusicFiles::ENDING};
    // Looks are numbered from 1, and the last one is included.
    for (int look = 1; look <= MusicFiles::STAGE_LOOKS; ++look)
        loops.push_back(MusicFiles::getStageMusic(look));
    for (const std::string& loop : loops)
        if (!fs::is_regular_file(fs::path(folder) / loop))
            problems.push_back({folder + "/" + loop, 0, true, "missing: the game plays this music"});
}

} // namespace

std::vector<ContentProblem> ResourceFileCheck::check(const std::string& folder) {
    std::vector<ContentProblem> problems;
    checkPictures(folder, problems);
    checkBitmapFonts(folder, problems);
    checkSounds(folder, problems);
    checkMusic(folder, problems);
    return problems;
}
