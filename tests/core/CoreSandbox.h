#pragma once

#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "story/SessionBacklog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh settings store and resources folder per test, in a private temporary folder, with the
// game's singletons dropped on both sides so no test sees another's state.
class CoreSandbox {
public:
    CoreSandbox() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvanta-core-XXXXXX").string();
        root = mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(getDataFolder());
        std::filesystem::create_directories(getResourceFolder());
        resetSingletons();
        engine::DataFolder::setOverride(getDataFolder());
        engine::FileUtils::getInstance()->setResourceRoot(getResourceFolder());
    }

    ~CoreSandbox() {
        resetSingletons();
        engine::DataFolder::setOverride("");
        engine::FileUtils::getInstance()->setResourceRoot("resources");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    CoreSandbox(const CoreSandbox&) = delete;
    CoreSandbox& operator=(const CoreSandbox&) = delete;

    // Closes the store and forgets the singletons, as quitting the process would; the next use reopens.
    void restart() { resetSingletons(); }

    engine::UserDefault* getStore() { return engine::UserDefault::getInstance(); }
    std::string getDataFolder() const { return root + "/data"; }
    std::string getResourceFolder() const { return root + "/resources"; }
    std::string getSettingsPath() const {
        return getDataFolder() + "/" + engine::DataFolder::settingsFileName;
    }

    void writeResource(const std::string& name, const std::string& content) {
        std::filesystem::path path = std::filesystem::path(getResourceFolder()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

private:
    static void resetSingletons() {
        VelmGlobalData::destroyInstance();
        VelmSoundManager::destroyInstance();
        SessionBacklog::clear();
        engine::UserDefault::destroyInstance();
    }

    std::string root;
};
