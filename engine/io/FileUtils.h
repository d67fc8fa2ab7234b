#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the packaged resources (pictures, fonts, data tables). Every name is relative to the
// resources folder, and no name may reach outside it: absolute paths, ".." that climbs above the folder
// and symlinks that point out are refused with one log line, exactly as if the file were missing.
// Main thread only.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder every name is resolved against; "resources" under the working directory by default.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot; }

    // The file's path on disk, or "" when it is missing or would leave the resources folder.
    // Folders resolve too (listFiles uses them).
    std::string fullPathForFilename(const std::string& name) const;
    // True for a regular file inside the resources folder.
    bool isFileExist(const std::string& name) const;
    // The whole file; "" (or empty) when it cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Names ("folder/file.ext") of the regular files directly inside a resource folder, sorted.
    std::vector<std::string> listFiles(const std::string& folder) const;

    // The first link under `folder` that leads out of it, or "" when there is none. The reader refuses
    // every file such a link reaches, so the game refuses a resources folder that has one.
    static std::string findLinkLeadingOut(const std::string& folder);

private:
    FileUtils();

    std::string resourceRoot;
    std::filesystem::path canonicalRoot;
};

} // namespace engine
