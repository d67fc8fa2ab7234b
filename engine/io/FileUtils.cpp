/*
 * Turns resource names into paths under one root folder and reads what lies there. Lookups by name
 * go through fullPathForFilename, which first judges the name as text and then judges the real
 * location once links are resolved. The readers pass its result to readWhole, where an empty path
 * simply yields empty contents, so refused and missing files need no handling of their own. The
 * two root fields are set together by setResourceRoot and decide every later lookup.
 */
#include "engine/io/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace fs = std::filesystem;

namespace {

void logRefused(const std::string& name) {
    Log::format("FileUtils", "refused \"%s\": outside the resources folder", name.c_str());
}

// Compares whole path components: the path is inside when the root runs out first or both end
// together. With root /a/res, /a/res/x.png passes, while /a/res2/x.png stops at res2, which a
// plain string prefix test would let through.
bool isInside(const fs::path& root, const fs::path& path) {
    auto [rootEnd, pathEnd] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    (void)pathEnd;
    return rootEnd == root.end();
}

template <typename Container> Container readWhole(const std::string& path) {
    Container contents;
    std::error_code error;
    if (path.empty() || !fs::is_regular_file(path, error))
        return contents;
    // The regular-file test above comes first so that a folder or a FIFO is not opened here.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return contents;
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (length > 0) {
        contents.resize(size_t(length));
        in.read(reinterpret_cast<char*>(contents.data()), length);
        // Trims the container to the bytes actually read, in case the file became shorter after
        // its length was taken.
        contents.resize(size_t(in.gcount()));
    }
    return contents;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    setResourceRoot("resources");
}

void FileUtils::setResourceRoot(const std::string& path) {
    resourceRoot = path;
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    // Links in the root are resolved here because fullPathForFilename compares it with resolved
    // paths. The weak form also accepts a folder that does not exist yet.
    canonicalRoot = fs::weakly_canonical(absolute, error);
    if (error)
        canonicalRoot = absolute.lexically_normal();
    // "res/" would otherwise end in an empty component and match nothing below it.
    if (canonicalRoot.has_relative_path() && canonicalRoot.filename().empty())
        canonicalRoot = canonicalRoot.parent_path();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    fs::path requested(name);
    // Normalising first lets harmless detours pass: "a/../b.png" becomes "b.png", but
    // "a/../../b.png" becomes "../b.png" and is refused.
    fs::path normal = requested.lexically_normal();
    if (requested.is_absolute() || requested.has_root_name() ||
        (!normal.empty() && *normal.begin() == "..")) {
        logRefused(name);
        return "";
    }

    fs::path candidate = (canonicalRoot / normal).lexically_normal();
    std::error_code error;
    if (!fs::exists(candidate, error))
        return "";
    // The lexical checks above cannot see symlinks: resolve them and look again.
    fs::path resolved = fs::weakly_canonical(candidate, error);
    if (error || !isInside(canonicalRoot, resolved)) {
        logRefused(name);
        return "";
    }
    // The unresolved path is returned, so a link that stays inside the root keeps its own name.
    return candidate.string();
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    std::error_code error;
    return !path.empty() && fs::is_regular_file(path, error);
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readWhole<std::string>(fullPathForFilename(name));
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    return readWhole<std::vector<uint8_t>>(fullPathForFilename(name));
}

std::string FileUtils::findLinkLeadingOut(const std::string& folder) {
    std::error_code error;
    fs::path root = fs::canonical(folder, error);
    if (error)
        return "";
    // The iterator does not descend into linked folders by default, so each link is judged by its
    // target and a link cycle cannot trap the walk.
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!entry->is_symlink(error))
            continue;
        fs::path target = fs::weakly_canonical(entry->path(), error);
        // A link that cannot be resolved is reported like one that leads out.
        if (error || !isInside(root, target))
            return entry->path().string();
    }
    return "";
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> names;
    std::string path = fullPathForFilename(folder);
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error))
        return names;
    fs::path prefix = fs::path(folder).lexically_normal();
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
        // A separate code per entry means one unreadable entry is left out without touching the
        // state of the listing.
        std::error_code entryError;
        if (entry.is_regular_file(entryError))
            names.push_back((prefix / entry.path().filename()).string());
    }
    // Directory order is unspecified, so sorting gives the same list on every run.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
