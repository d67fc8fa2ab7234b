#include "core/GameIds.h"
#include "core/SavedKeyTable.h"
#include "core/VelmUtil.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/SaveFile.h"
#include "engine/io/UserDefault.h"
#include "framework/ExternalShareManager.h"
#include "story/EventScript.h"
#include "support/ScreenshotComparison.h"
#include "support/StoreLeafPages.h"
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <regex>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The real `orvanta` program, started as a child process with no shell, no display and a private data
// folder: what a player or ./run gets, exit status and output included.

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Long enough for a sanitizer build on a slow machine; a run that takes longer has hung.
constexpr auto childDeadline = std::chrono::seconds(120);

struct ProgramRun {
    int exitStatus = -1;
    std::string out;
    std::string err;

    int countErrorLines() const {
        int lines = 0;
        for (char c : err)
            lines += c == '\n' ? 1 : 0;
        return lines;
    }
};

// This environment without the display, the program's own variables and the data-folder search, plus
// the given variables.
std::vector<std::string> makeEnvironment(const std::map<std::string, std::string>& extra) {
    const std::set<std::string> dropped = {
        "DISPLAY",       "WAYLAND_DISPLAY", "ORVANTA_RESOURCES",  "ORVANTA_DATA_DIR",
        "XDG_DATA_HOME", "SDL_VIDEODRIVER", "ORVANTA_TEST_OUTPUT"};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!dropped.count(text.substr(0, text.find('='))))
            environment.push_back(text);
    }
    for (const auto& [name, value] : extra)
        environment.push_back(name + "=" + value);
    return environment;
}

// What a test changes around the child: a file size limit (RLIMIT_FSIZE) from its start, with SIGXFSZ
// ignored so that a write past it fails instead of killing the child (a full disk without root), and a
// step the test takes again and again while the child runs, with the output so far and the child's id.
struct ChildSetup {
    std::chrono::seconds deadline = childDeadline;
    // Runs the program as the unprivileged user "nobody" when the test runs as root (through setpriv), so
    // that file permissions hold for it as they do for a player.
    bool runsAsPlayer = false;
    std::optional<rlim_t> fileSizeLimit;
    bool ignoresFileSizeSignal = false;
    std::function<void(const ProgramRun& sofar, pid_t child)> whileRunning;
};

// The child inherits the limit and the ignored signal at its exec; the test process has them back
// before it writes anything.
class ChildFileSizeLimit {
public:
    explicit ChildFileSizeLimit(const ChildSetup& setup)
        : active(setup.fileSizeLimit || setup.ignoresFileSizeSignal) {
        if (!active)
            return;
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previousAction);
        if (setup.fileSizeLimit) {
            rlimit limited{*setup.fileSizeLimit, previousLimit.rlim_max};
            setrlimit(RLIMIT_FSIZE, &limited);
        }
    }
    ~ChildFileSizeLimit() {
        if (!active)
            return;
        setrlimit(RLIMIT_FSIZE, &previousLimit);
        sigaction(SIGXFSZ, &previousAction, nullptr);
    }
    ChildFileSizeLimit(const ChildFileSizeLimit&) = delete;
    ChildFileSizeLimit& operator=(const ChildFileSizeLimit&) = delete;

private:
    bool active;
    rlimit previousLimit{};
    struct sigaction previousAction {};
};

// Runs the program to its end, reading both outputs as they come, so a chatty child cannot block on a
// full pipe. A child still running at the deadline is killed and the test fails.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& extraEnvironment = {},
                      const ChildSetup& setup = {}) {
    ProgramRun run;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    std::vector<std::string> argumentTexts{ORVANTA_PROGRAM};
    if (setup.runsAsPlayer && geteuid() == 0)
        argumentTexts = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                         "--",      ORVANTA_PROGRAM};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argumentTexts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> environmentTexts = makeEnvironment(extraEnvironment);
    std::vector<char*> envp;
    for (std::string& text : environmentTexts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    int spawnError = 0;
    {
        ChildFileSizeLimit limit(setup);
        spawnError = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawnError != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawnError);
        return run;
    }

    auto deadline = std::chrono::steady_clock::now() + setup.deadline;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    bool timedOut = false;
    while (open > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        // A step to take while the child runs wakes the loop often; output alone wakes it otherwise.
        int timeout = setup.whileRunning ? std::min(int(left.count()), 5) : int(left.count());
        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
            break;
        if (setup.whileRunning)
            setup.whileRunning(run, child);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, size_t(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);

    // Both outputs are closed, so the child is exiting; waiting stays bounded all the same.
    int status = 0;
    while (!timedOut && waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            timedOut = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (timedOut) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "orvanta did not finish in time; its errors so far:\n" << run.err;
        return run;
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A data folder a first launch made, with its queued prologue taken out (the player has read it), so the
// next run opens on the stage. The store comes back open for the test's own rows: let it go before the
// next run.
std::unique_ptr<engine::UserDefault> openStoreAfterFirstLaunch(const std::string& data) {
    EXPECT_EQ(runProgram({"--headless", "--frames", "2", "--data-dir", data}).exitStatus, 0);
    std::unique_ptr<engine::UserDefault> store = engine::UserDefault::openAt(data + "/settings.sqlite3");
    store->deleteValueForKey("SAVED_KEY_PLAY_EVENT_INFO");
    return store;
}

// A private folder for one test's data folders and screenshots, removed afterwards.
class OrvantaProgramTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const {
        return (fs::path(temporaryFolder.getPath()) / name).string();
    }

    testing_support::TemporaryFolder temporaryFolder{"orvanta-app"};
};

// Pixels whose colour differs from the top-left one: a frame of one colour counts none.
int countPixelsUnlikeTheCorner(const engine::Image& image, int fromRow, int toRow) {
    int unlike = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (image.rgba[(size_t(y) * image.width + x) * 4 + channel] != image.rgba[channel]) {
                    ++unlike;
                    break;
                }
    return unlike;
}

// The lines of a touch file that are touches.
std::vector<std::string> readTouchLines(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

// Every row of a data folder's store; without the wall times, which differ between any two runs, unless
// asked for.
std::map<std::string, std::string> readStoreWithoutTimes(const std::string& dataFolder,
                                                         bool withTimes = false) {
    std::map<std::string, std::string> rows;
    sqlite3* database = nullptr;
    sqlite3_open_v2((dataFolder + "/settings.sqlite3").c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        bool isTime = key.ends_with("_DATE") || key.ends_with("_TIMESTAMP") || key.ends_with("_TIME");
        if (withTimes || !isTime)
            rows[key] = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

TEST_F(OrvantaProgramTest, HeadlessRunDrawsTheGameIntoAScreenshotWithoutADisplay) {
    const struct {
        const char* name;
        std::vector<std::string> sizeFlags;
        int width, height;
    } cases[] = {
        {"default frame", {}, 540, 960},
        {"--window sets the frame", {"--window", "270x480"}, 270, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string data = path(std::string("data-") + std::to_string(c.width));
        std::string shot = path(std::string("shot-") + std::to_string(c.width) + ".png");
        std::vector<std::string> arguments{"--headless", "--frames",     "20", "--data-dir",
                                           data,         "--screenshot", shot};
        arguments.insert(arguments.end(), c.sizeFlags.begin(), c.sizeFlags.end());
        ProgramRun run = runProgram(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;

        engine::Image image;
        ASSERT_TRUE(testing_support::loadScreenshot(shot, image)) << "no PNG at " << shot;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // The root scene's banner backdrop, above every child scene, fills the bottom strip (42 of the
        // 480 visible design units) from edge to edge.
        int stripTop = image.height - image.height * 40 / 480;
        int stripPixels = (image.height - stripTop) * image.width;
        EXPECT_GT(countPixelsUnlikeTheCorner(image, stripTop, image.height), stripPixels * 9 / 10);

        // The launch ran against the given data folder: the first-run defaults are in its store.
        ASSERT_TRUE(fs::exists(data + "/settings.sqlite3"));
        EXPECT_EQ(
            engine::UserDefault::openAt(data + "/settings.sqlite3")->getIntegerForKey("SAVED_KEY_GAME_INIT"),
            1);
    }
}

// A player past the first run starts on the stage: the middle of the picture is the stage, not the black
// of an empty root, and the field was filled and stored.
TEST_F(OrvantaProgramTest, HeadlessRunOnAStorePastItsFirstRunShowsTheStage) {
    std::string data = path("data");
    std::string shot = path("stage.png");
    openStoreAfterFirstLaunch(data);
    ProgramRun run = runProgram({"--headless", "--frames", "60", "--data-dir", data, "--screenshot", shot});
    ASSERT_EQ(run.exitStatus, 0) << run.err;

    engine::Image image;
    ASSERT_TRUE(testing_support::loadScreenshot(shot, image));
    int dark = 0;
    int middleTop = image.height * 35 / 100;
    int middleBottom = image.height * 65 / 100;
    for (int y = middleTop; y < middleBottom; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            dark += p[0] < 16 && p[1] < 16 && p[2] < 16;
        }
    EXPECT_LT(dark, (middleBottom - middleTop) * image.width / 10);
    auto store = engine::UserDefault::openAt(data + "/settings.sqlite3");
    std::string field = store->getStringForKey("SAVED_KEY_ACTIVE_MATERIAL_LIST", "");
    EXPECT_EQ(std::count(field.begin(), field.end(), '_'), 6) << field;
}

// Refused flags stop the program before it touches anything: one line, status 2, no data folder made.
TEST_F(OrvantaProgramTest, BadFlagExitsWithStatusTwoAndOneLineOnStandardError) {
    const std::vector<std::string> cases[] = {
        {"--fullscreen"},
        {"--headless", "--frames", "zero"},
        {"--window", "540by960"},
        {"--headless", "--screenshot"},
        {"--screenshot", "shot.png"},
        {"--play-event", "../settings.sqlite3"},
        {"--play-event", "e0_enter.txt", "--event-type", "5"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        ProgramRun run = runProgram(arguments, {{"ORVANTA_DATA_DIR", path("data")}});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_EQ(run.err.rfind("orvanta: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(path("data")));
    }
}

// A new player's first minute: the root scene finds the prologue queued by the first run and plays it.
// The event preview draws any script the same way, whatever the store holds.
TEST_F(OrvantaProgramTest, HeadlessRunsShowTheFirstPageOfTheirEvent) {
    const struct {
        const char* name;
        std::vector<std::string> flags;
        const char* reference;
    } cases[] = {
        {"brand-new data folder", {}, "prologue_first_page"},
        {"event preview", {"--play-event", "e0_start.txt", "--event-type", "2"}, "preview_first_page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shot = path(std::string(c.reference) + ".png");
        std::vector<std::string> arguments{"--headless",      "--frames",     "60",
                                           "--window",        "270x480",      "--data-dir",
                                           path(c.reference), "--screenshot", shot};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        ProgramRun run = runProgram(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        engine::Image image;
        ASSERT_TRUE(testing_support::loadScreenshot(shot, image)) << "no PNG at " << shot;
        testing_support::expectMatchesScreenshot(image, c.reference, ORVANTA_TEST_FIXTURES "/app",
                                                 ORVANTA_APP_TEST_OUTPUT);
    }
}

// A preview plays on a copy of the store: quitting it midway, or its ending's route-back, leaves every
// saved row as it was.
TEST_F(OrvantaProgramTest, EventPreviewLeavesTheSavedStoreAsItWas) {
    std::string data = path("data");
    {
        auto store = openStoreAfterFirstLaunch(data);
        store->setIntegerForKey("SAVED_KEY_CURRENT_ROUTE_ID", 5);
        store->setIntegerForKey("SAVED_KEY_CURRENT_DIVERGENCE", 150);
    }
    std::string taps = path("taps.txt");
    {
        std::ofstream file(taps);
        for (int frame = 30; frame < 1800; frame += 15)
            file << frame << " tap 160 240\n";
    }
    const struct {
        const char* name;
        std::vector<std::string> flags;
    } cases[] = {
        {"quit midway", {"--play-event", "e5_start.txt", "--frames", "30"}},
        {"an ending played to its end",
         {"--play-event", "e5_start.txt", "--event-type", "3", "--input", taps}},
    };
    const std::map<std::string, std::string> saved = readStoreWithoutTimes(data, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments{"--headless", "--seed", "3", "--data-dir", data};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        ProgramRun run = runProgram(arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(readStoreWithoutTimes(data, true), saved);
    }
}

// A store the preview cannot read leaves it an empty copy: it plays, and the file stays as it was (a FIFO
// is never opened for reading).
TEST_F(OrvantaProgramTest, EventPreviewOnAStoreItCannotReadPlaysOnAnEmptyCopy) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> makeStore;
    } cases[] = {
        {"FIFO", [](const std::string& store) { mkfifo(store.c_str(), 0644); }},
        {"not a database", [](const std::string& store) { std::ofstream(store) << "coins=100\n"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = path(std::string("data-") + std::to_string(&c - cases));
        fs::create_directories(data);
        const std::string store = data + "/settings.sqlite3";
        c.makeStore(store);
        const fs::file_type type = fs::symlink_status(store).type();
        const std::uintmax_t size = type == fs::file_type::regular ? fs::file_size(store) : 0;
        ProgramRun run =
            runProgram({"--headless", "--frames", "10", "--data-dir", data, "--play-event", "e5_start.txt"});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.err.find("playing on an empty store"), std::string::npos) << run.err;
        EXPECT_EQ(fs::symlink_status(store).type(), type);
        EXPECT_EQ(type == fs::file_type::regular ? fs::file_size(store) : 0, size);
    }
}

// A preview of a script that is not there plays nothing: one line naming it, exit 1, no data folder made.
TEST_F(OrvantaProgramTest, EventPreviewOfAMissingScriptExitsWithStatusOne) {
    ProgramRun run = runProgram({"--headless", "--data-dir", path("data"), "--play-event", "nosuch.txt"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.countErrorLines(), 1) << run.err;
    EXPECT_NE(run.err.find("no script events/nosuch.txt in "), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path("data")));
}

TEST_F(OrvantaProgramTest, MissingResourcesFolderExitsWithStatusOneAndSaysWhere) {
    for (const std::string& resources : {std::string("/nonexistent"), path("empty")}) {
        SCOPED_TRACE(resources);
        fs::create_directories(path("empty"));
        ProgramRun run = runProgram({"--headless", "--frames", "1", "--data-dir", path("data")},
                                    {{"ORVANTA_RESOURCES", resources}});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(resources), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(path("data")));
    }
}

// Resources the game cannot use end in failure naming why, not in a black screen, a prologue skipped in
// silence or an autoplay that claims everything: subfolders linked from outside the folder (the reader
// refuses what a link takes out of it), a route master without routes, a script with an error, a script
// the routes play missing.
TEST_F(OrvantaProgramTest, ResourcesTheGameCannotUseEndInFailureNamingWhy) {
    const fs::path packaged = ORVANTA_SOURCE_ROOT "/resources";
    auto linkEverySubfolder = [&](const std::string& folder) {
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(packaged))
            fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    };
    auto copyWith = [&](const char* file, const char* content) {
        return [=](const std::string& folder) {
            fs::copy(packaged, folder, fs::copy_options::recursive);
            std::ofstream(fs::path(folder) / file, std::ios::app) << content;
        };
    };
    auto copyWithout = [&](const char* file) {
        return [=](const std::string& folder) {
            fs::copy(packaged, folder, fs::copy_options::recursive);
            fs::remove(fs::path(folder) / file);
        };
    };
    auto emptyRouteMaster = [&](const std::string& folder) {
        fs::copy(packaged, folder, fs::copy_options::recursive);
        std::ofstream(fs::path(folder) / "csv/route_master.csv", std::ios::trunc);
    };
    const struct {
        const char* name;
        std::function<void(const std::string&)> makeResources;
        std::vector<std::string> flags;
        const char* error;
    } cases[] = {
        {"linked subfolders",
         linkEverySubfolder,
         {"--headless", "--frames", "1"},
         "resources-0/\\w+ is a link out of it"},
        {"linked subfolders, autoplay",
         linkEverySubfolder,
         {"--autoplay"},
         "resources-1/\\w+ is a link out of it"},
        {"an empty route master",
         emptyRouteMaster,
         {"--autoplay"},
         "csv/route_master\\.csv:0: error: file has no rows"},
        {"a script with an error",
         copyWith("events/e1_start.txt", "<PAGE>\n<NOSUCHTAG=1>\n"),
         {"--autoplay"},
         "events/e1_start\\.txt:\\d+: error: unknown tag"},
        {"a script with an error, the game",
         copyWith("events/e1_start.txt", "<PAGE>\n<NOSUCHTAG=1>\n"),
         {"--headless", "--frames", "1"},
         "events/e1_start\\.txt:\\d+: error: unknown tag"},
        {"a missing prologue",
         copyWithout("events/e0_enter.txt"),
         {"--headless", "--frames", "1"},
         "events/e0_enter\\.txt:0: error: missing: "},
        {"a missing prologue, autoplay",
         copyWithout("events/e0_enter.txt"),
         {"--autoplay"},
         "events/e0_enter\\.txt:0: error: missing: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string resources = path("resources-" + std::to_string(&c - cases));
        c.makeResources(resources);
        std::vector<std::string> arguments{"--data-dir", path("data")};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        ProgramRun run = runProgram(arguments, {{"ORVANTA_RESOURCES", resources}});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(std::regex_search(run.err, std::regex(c.error))) << run.err;
    }
}

TEST_F(OrvantaProgramTest, UnusableDataFolderExitsWithStatusOneAndLeavesTheFileAlone) {
    { std::ofstream(path("occupied")) << "not a folder"; }
    for (const std::string& data : {path("occupied"), path("occupied/data")}) {
        SCOPED_TRACE(data);
        ProgramRun run = runProgram({"--headless", "--frames", "1", "--data-dir", data});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find("data folder"), std::string::npos) << run.err;
        std::ifstream file(path("occupied"));
        std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, "not a folder");
    }
}

TEST_F(OrvantaProgramTest, ASecondProgramOnTheSameDataFolderSaysItIsInUseAndExitsWithStatusOne) {
    const std::string data = path("data");
    fs::create_directories(data);
    {
        std::unique_ptr<engine::DataFolderLock> held = engine::DataFolderLock::acquire(data);
        ASSERT_NE(held, nullptr);
        ProgramRun refused = runProgram({"--headless", "--frames", "1", "--data-dir", data});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
        EXPECT_NE(refused.err.find(data + " is in use"), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(data + "/settings.sqlite3")) << "refused before the store is opened";
    }
    EXPECT_EQ(runProgram({"--headless", "--frames", "1", "--data-dir", data}).exitStatus, 0);
}

// What the album, the music room and the records keep travels with the save: a first run's prologue shows
// its pictures to the album and plays its loop to the music room, and the records' totals and an earned
// achievement go along, all under keys of the table, through the program's own export and import.
TEST_F(OrvantaProgramTest, TheAlbumsMusicAndRecordsTravelWithTheSave) {
    const std::string played = path("played");
    const std::string fresh = path("fresh");
    const std::string save = path("carried.save");
    ASSERT_EQ(runProgram({"--headless", "--frames", "60", "--data-dir", played}).exitStatus, 0);
    {
        auto store = engine::UserDefault::openAt(played + "/settings.sqlite3");
        store->setIntegerForKey(SavedKeyTable::getText(SavedKey::FUEL_GATHERED), 123456);
        store->setIntegerForKey(SavedKeyTable::getText(SavedKey::PLAY_SECONDS), 5400);
        store->setIntegerForKey(std::string(SavedKeyTable::getText(SavedKey::ACHIEVEMENT)) + "first_ending",
                                1);
    }
    ASSERT_EQ(runProgram({"--headless", "--frames", "2", "--data-dir", fresh}).exitStatus, 0);
    ASSERT_EQ(runProgram({"--data-dir", played, "--export-save", save}).exitStatus, 0);
    ProgramRun imported = runProgram({"--data-dir", fresh, "--import-save", save});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;

    auto rowsOf = [](const std::string& folder, SavedKey family) {
        std::vector<std::string> keys;
        const std::string stem = SavedKeyTable::getText(family);
        for (const auto& row : engine::UserDefault::openAt(folder + "/settings.sqlite3")->getAllRows())
            if (row.key.compare(0, stem.size(), stem) == 0 && std::holds_alternative<int64_t>(row.value))
                keys.push_back(row.key + "=" + std::to_string(std::get<int64_t>(row.value)));
        return keys;
    };
    const std::vector<std::string> pictures = rowsOf(played, SavedKey::SEEN_PICTURE);
    EXPECT_FALSE(pictures.empty()) << "the prologue's first page shows a background";
    for (const std::string& row : pictures)
        EXPECT_EQ(row.substr(row.size() - 2), "=1") << row;
    EXPECT_EQ(
        rowsOf(played, SavedKey::HEARD_MUSIC),
        std::vector<std::string>{SavedKeyTable::getText(SavedKey::HEARD_MUSIC) + std::string("prologue=1")});
    for (SavedKey key : {SavedKey::SEEN_PICTURE, SavedKey::HEARD_MUSIC, SavedKey::ACHIEVEMENT,
                         SavedKey::FUEL_GATHERED, SavedKey::PLAY_SECONDS}) {
        EXPECT_FALSE(rowsOf(played, key).empty()) << SavedKeyTable::getText(key);
        EXPECT_EQ(rowsOf(fresh, key), rowsOf(played, key)) << SavedKeyTable::getText(key);
    }
}

// The save carried by the program itself: a played folder exported and imported into a new one gives the
// same rows, and a damaged copy is refused with one line and exit 1, the store as it was.
TEST_F(OrvantaProgramTest, ExportedSaveImportsIntoANewFolderAndADamagedOneChangesNothing) {
    const std::string played = path("played");
    const std::string fresh = path("fresh");
    const std::string save = path("carried.save");
    ASSERT_EQ(runProgram({"--headless", "--frames", "2", "--data-dir", played}).exitStatus, 0);
    ASSERT_EQ(runProgram({"--headless", "--frames", "2", "--data-dir", fresh}).exitStatus, 0);
    engine::UserDefault::openAt(fresh + "/settings.sqlite3")->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 77);

    ProgramRun exported = runProgram({"--data-dir", played, "--export-save", save});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_NE(exported.out.find(save), std::string::npos) << exported.out;
    ProgramRun imported = runProgram({"--data-dir", fresh, "--import-save", save});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_NE(imported.out.find(".before-import-"), std::string::npos) << imported.out;
    const auto playedRows = engine::UserDefault::openAt(played + "/settings.sqlite3")->getAllRows();
    EXPECT_FALSE(playedRows.empty());
    EXPECT_EQ(engine::UserDefault::openAt(fresh + "/settings.sqlite3")->getAllRows(), playedRows);

    std::string text;
    {
        std::ifstream in(save, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    text[text.size() / 2] ^= 0x20;
    std::ofstream(save, std::ios::binary | std::ios::trunc) << text;
    engine::UserDefault::openAt(fresh + "/settings.sqlite3")->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 78);
    const auto before = engine::UserDefault::openAt(fresh + "/settings.sqlite3")->getAllRows();
    ProgramRun refused = runProgram({"--data-dir", fresh, "--import-save", save});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find("was not imported"), std::string::npos) << refused.err;
    EXPECT_EQ(engine::UserDefault::openAt(fresh + "/settings.sqlite3")->getAllRows(), before);
}

// Hands a data folder, its files and a folder for exports to the unprivileged player "nobody" (see
// ChildSetup::runsAsPlayer), the store's files read-only.
void handToPlayerReadOnly(const std::string& testFolder, const std::string& data,
                          const std::string& exports) {
    fs::permissions(testFolder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::create_directories(exports);
    for (const std::string& folder : {data, exports})
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
        if (entry.path().filename().string().starts_with(engine::DataFolder::settingsFileName))
            fs::permissions(entry.path(),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
}

// A store killed mid-play keeps its latest rows in its journal, beside a main file that holds few of them.
// Made read-only by its player, its export still holds every row a writable open of it finds.
TEST_F(OrvantaProgramTest, AStoreKilledMidPlayAndMadeReadOnlyExportsEveryRow) {
    const std::string data = path("data");
    const std::string store = data + "/settings.sqlite3";
    ChildSetup killedMidPlay;
    std::optional<std::chrono::steady_clock::time_point> started;
    bool killed = false;
    killedMidPlay.whileRunning = [&](const ProgramRun& sofar, pid_t child) {
        if (killed || sofar.err.find("native start") == std::string::npos)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!started)
            started = now;
        else if (now - *started >= std::chrono::milliseconds(1500))
            killed = kill(child, SIGKILL) == 0;
    };
    runProgram({"--autoplay", "--seed", "1", "--data-dir", data}, {}, killedMidPlay);
    ASSERT_TRUE(killed);
    ASSERT_GT(fs::file_size(store + "-wal"), 0u);
    const std::string exports = path("exports");
    handToPlayerReadOnly(temporaryFolder.getPath(), data, exports);
    ChildSetup asPlayer;
    asPlayer.runsAsPlayer = true;
    const std::string save = exports + "/read-only.save";
    ProgramRun exported = runProgram({"--data-dir", data, "--export-save", save}, {}, asPlayer);
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;

    const std::vector<engine::UserDefault::Row> found = engine::UserDefault::openAt(store)->getAllRows();
    ASSERT_GT(found.size(), 10u);
    EXPECT_NE(exported.out.find("wrote " + std::to_string(found.size()) + " saved values"), std::string::npos)
        << exported.out;
    std::ifstream file(save, std::ios::binary);
    engine::SaveFile::ReadResult rows =
        engine::SaveFile::read(std::string(std::istreambuf_iterator<char>(file), {}));
    EXPECT_TRUE(rows.rows == found) << rows.error;
}

// A store without a row has no save to carry: the export says so, exit 1, and the folder stays as it was.
TEST_F(OrvantaProgramTest, AnExportOfAStoreWithoutRowsIsRefused) {
    const std::string data = path("data");
    fs::create_directories(data);
    ProgramRun run = runProgram({"--data-dir", data, "--export-save", path("nothing.save")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("the store holds no saved values"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(path("nothing.save")));
    EXPECT_FALSE(fs::exists(data + "/settings.sqlite3"));
}

// An import the player confirmed waits in the data folder for a run that can save it: a preview (on a
// copy of the store) and a run on a read-only store leave it queued and the store as it was.
TEST_F(OrvantaProgramTest, AQueuedImportWaitsThroughRunsThatCannotSaveIt) {
    const struct {
        const char* name;
        std::vector<std::string> flags;
        bool readOnly;
    } cases[] = {
        {"event preview", {"--play-event", "e0_start.txt"}, false},
        {"read-only store", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = path(std::string("data-") + std::to_string(&c - cases));
        openStoreAfterFirstLaunch(data)->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 5);
        const std::string queued = data + "/orvanta-import.pending";
        ASSERT_EQ(runProgram({"--data-dir", data, "--export-save", queued}).exitStatus, 0);
        engine::UserDefault::openAt(data + "/settings.sqlite3")
            ->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 6);
        ChildSetup setup;
        if (c.readOnly) {
            handToPlayerReadOnly(temporaryFolder.getPath(), data, path("exports"));
            setup.runsAsPlayer = true;
        }
        const std::map<std::string, std::string> saved = readStoreWithoutTimes(data, true);
        std::vector<std::string> arguments{"--headless", "--frames", "5", "--data-dir", data};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        ProgramRun run = runProgram(arguments, {}, setup);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.err.find("stays queued"), std::string::npos) << run.err;
        EXPECT_TRUE(fs::exists(queued));
        EXPECT_FALSE(fs::exists(queued + ".refused"));
        EXPECT_EQ(readStoreWithoutTimes(data, true), saved);
    }
}

// The autoplay says it reached everything only when it played through to the end. A store with every
// route and ending found but the last stage not entered again after the dawn, cut short by --frames,
// fails. A run without --data-dir leaves no temporary folder behind, and its recorded touches carry the
// frames they were made in.
TEST_F(OrvantaProgramTest, AnAutoplayCutShortFailsRecordsItsFramesAndLeavesNoFolderBehind) {
    const std::string data = path("data");
    {
        auto store = openStoreAfterFirstLaunch(data);
        std::ifstream master(ORVANTA_SOURCE_ROOT "/resources/csv/route_master.csv");
        for (std::string line; std::getline(master, line);)
            if (!line.empty())
                store->setIntegerForKey("SAVED_KEY_FOUND_ROUTE_LIST" + line.substr(0, line.find(',')), 1);
    }
    ProgramRun found = runProgram({"--autoplay", "--frames", "300", "--data-dir", data});
    EXPECT_EQ(found.exitStatus, 1) << found.err;
    EXPECT_NE(found.err.find("every route and ending found, but the last stage not entered again after the "
                             "dawn within 300 frames"),
              std::string::npos)
        << found.err;

    const std::string temporary = path("tmp");
    fs::create_directories(temporary);
    const std::string recorded = path("recorded.txt");
    ProgramRun fresh = runProgram({"--autoplay", "--seed", "1", "--frames", "900", "--record", recorded},
                                  {{"TMPDIR", temporary}});
    EXPECT_EQ(fresh.exitStatus, 1) << fresh.err;
    EXPECT_NE(fresh.err.find("within 900 frames"), std::string::npos) << fresh.err;
    EXPECT_TRUE(fs::is_empty(temporary));
    std::vector<int> frames;
    for (const std::string& line : readTouchLines(recorded))
        frames.push_back(std::stoi(line));
    ASSERT_GT(frames.size(), 10u);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_GT(frames.front(), 1);
    EXPECT_LE(frames.back(), 900);
}

// An export replaces only a save: the store's own files and whatever is not a regular file (a device, a
// FIFO, a folder, a link) are refused with one line, exit 1, each left as it was; a regular file is
// replaced whole.
TEST_F(OrvantaProgramTest, AnExportRefusesTargetsThatAreNotASave) {
    const std::string data = path("data");
    openStoreAfterFirstLaunch(data)->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 5);
    const auto rows = engine::UserDefault::openAt(data + "/settings.sqlite3")->getAllRows();
    const struct {
        const char* name;
        std::string target;
        std::function<bool(const std::string&)> make;
        const char* refusal;
    } cases[] = {
        {"the store", data + "/settings.sqlite3", nullptr, "a file of the store itself"},
        {"the store through another name", path("data/../data/settings.sqlite3-wal"), nullptr,
         "a file of the store itself"},
        {"the folder's lock", data + "/orvanta.lock", nullptr, "a file of the store itself"},
        {"a device", path("full"),
         [](const std::string& at) { return mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
         "it is a device, not a regular file"},
        {"a FIFO", path("fifo"), [](const std::string& at) { return mkfifo(at.c_str(), 0644) == 0; },
         "it is a FIFO, not a regular file"},
        {"a folder", path("folder"), [](const std::string& at) { return fs::create_directory(at); },
         "it is a folder, not a regular file"},
        {"a link", path("link"),
         [&](const std::string& at) { return symlink(ORVANTA_SOURCE_ROOT "/README.md", at.c_str()) == 0; },
         "it is a link, not a regular file"},
        {"an older save", path("old.save"),
         [](const std::string& at) { return bool(std::ofstream(at) << "old"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.make && !c.make(c.target)) {
            ADD_FAILURE() << "cannot make " << c.target << ": " << std::strerror(errno);
            continue;
        }
        const fs::file_type type = fs::symlink_status(c.target).type();
        ProgramRun run = runProgram({"--data-dir", data, "--export-save", c.target});
        EXPECT_EQ(engine::UserDefault::openAt(data + "/settings.sqlite3")->getAllRows(), rows);
        if (!c.refusal) {
            EXPECT_EQ(run.exitStatus, 0) << run.err;
            std::ifstream file(c.target, std::ios::binary);
            EXPECT_EQ(engine::SaveFile::read(std::string(std::istreambuf_iterator<char>(file), {})).rows,
                      rows);
            continue;
        }
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
        EXPECT_EQ(fs::symlink_status(c.target).type(), type);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(temporaryFolder.getPath()))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
}

// A save to import that is not a regular file is refused for what it is, at once (a FIFO is never
// waited on, a device never read), with one line and exit 1; queued as the next start's import, it is
// kept aside as refused and the game starts.
TEST_F(OrvantaProgramTest, AnImportThatIsNotARegularFileIsRefusedForWhatItIs) {
    const std::string data = path("data");
    openStoreAfterFirstLaunch(data)->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 5);
    const struct {
        const char* name;
        std::function<bool(const std::string&)> make;
        const char* kind;
    } cases[] = {
        {"a FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0644) == 0; }, "a FIFO"},
        {"a folder", [](const std::string& at) { return fs::create_directory(at); }, "a folder"},
        {"a device", [](const std::string& at) { return symlink("/dev/zero", at.c_str()) == 0; }, "a device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string save = path(std::string("save-") + std::to_string(&c - cases));
        ASSERT_TRUE(c.make(save)) << std::strerror(errno);
        ProgramRun run = runProgram({"--data-dir", data, "--import-save", save});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(std::string("it is ") + c.kind + ", not a save file"), std::string::npos)
            << run.err;

        const std::string queued = data + "/orvanta-import.pending";
        ASSERT_TRUE(c.make(queued)) << std::strerror(errno);
        ProgramRun start = runProgram({"--headless", "--frames", "2", "--data-dir", data});
        EXPECT_EQ(start.exitStatus, 0) << start.err;
        EXPECT_NE(start.err.find(std::string("it is ") + c.kind + ", not a save file"), std::string::npos)
            << start.err;
        EXPECT_FALSE(fs::exists(fs::symlink_status(queued)));
        std::error_code ignored;
        fs::remove_all(queued + ".refused", ignored);
        EXPECT_EQ(engine::UserDefault::openAt(data + "/settings.sqlite3")
                      ->getIntegerForKey("SAVED_KEY_CURRENT_MONEY"),
                  5);
    }
}

// A save can be rescued and carried wherever the store opens: a refused import leaves a folder without a
// store without one, an export from a full disk (it only reads) writes elsewhere, and an import into a
// store whose path is near SQLite's limit keeps the old store aside all the same.
TEST_F(OrvantaProgramTest, SavesTravelFromFullDisksAndLongPathsAndRefusalsMakeNothing) {
    const std::string played = path("played");
    openStoreAfterFirstLaunch(played)->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 5);
    const auto rows = engine::UserDefault::openAt(played + "/settings.sqlite3")->getAllRows();
    const std::string save = path("carried.save");
    {
        std::ofstream(save) << "orvanta-save 1\ninteger SAVED_KEY_CURRENT_MONEY 9\ncrc32 00000000\n";
        const std::string empty = path("empty");
        ProgramRun refused = runProgram({"--data-dir", empty, "--import-save", save});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_NE(refused.err.find("checksum"), std::string::npos) << refused.err;
        EXPECT_FALSE(fs::exists(empty + "/settings.sqlite3"));
    }
    // Room for the save on another disk, none for the store's shared-memory index (32 KB) on its own.
    ChildSetup full;
    full.fileSizeLimit = 16384;
    fs::remove(save);
    ProgramRun rescued = runProgram({"--data-dir", played, "--export-save", save}, {}, full);
    ASSERT_EQ(rescued.exitStatus, 0) << rescued.err;

    // 488 bytes with the store's name: the old store's copy aside is longer than SQLite opens.
    std::string deep = path("deep");
    while (deep.size() < 488 - 17 - 61)
        deep += "/" + std::string(60, 'd');
    deep += "/" + std::string(488 - 17 - deep.size() - 1, 'e');
    ASSERT_EQ((deep + "/settings.sqlite3").size(), 488u);
    ASSERT_EQ(runProgram({"--headless", "--frames", "2", "--data-dir", deep}).exitStatus, 0);
    ProgramRun imported = runProgram({"--data-dir", deep, "--import-save", save});
    ASSERT_EQ(imported.exitStatus, 0) << imported.err;
    EXPECT_EQ(engine::UserDefault::openAt(deep + "/settings.sqlite3")->getAllRows(), rows);
    EXPECT_NE(imported.out.find(".before-import-"), std::string::npos) << imported.out;
}

// A save naming what the game never makes would leave a player stuck (no material at amplifier level 99,
// 西暦 0年 on a black stage for route 13): the program refuses it whole, with one line naming the key.
TEST_F(OrvantaProgramTest, ASaveNamingWhatTheGameDoesNotHaveIsRefusedNamingTheKey) {
    const std::string data = path("data");
    ASSERT_EQ(runProgram({"--headless", "--frames", "1", "--data-dir", data}).exitStatus, 0);
    const auto before = engine::UserDefault::openAt(data + "/settings.sqlite3")->getAllRows();
    const struct {
        const char* row;
        const char* key;
    } cases[] = {
        {"integer SAVED_KEY_ARCHIVE1 99", "SAVED_KEY_ARCHIVE1"},
        {"integer SAVED_KEY_ARCHIVE1 2147483647", "SAVED_KEY_ARCHIVE1"},
        {"integer SAVED_KEY_FOUND_ROUTE_LIST13 1", "SAVED_KEY_FOUND_ROUTE_LIST13"},
        {"integer SAVED_KEY_CURRENT_ROUTE_ID 13", "SAVED_KEY_CURRENT_ROUTE_ID"},
        {"integer SAVED_KEY_PURCHAED_PRODUCT_LIST999 1", "SAVED_KEY_PURCHAED_PRODUCT_LIST999"},
        {"integer SAVED_KEY_CURRENT_EXP 9", "SAVED_KEY_CURRENT_EXP"},
        {"text ORVANTA_READ_PAGES_e9999_enter.txt 1@", "ORVANTA_READ_PAGES_e9999_enter.txt"},
        {"text ORVANTA_READ_PAGES_e0_enter.txt 1@99999@", "ORVANTA_READ_PAGES_e0_enter.txt"},
    };
    const std::string save = path("forged.save");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::ofstream(save, std::ios::binary | std::ios::trunc) << engine::SaveFile::seal(
            std::string("orvanta-save 1\ninteger SAVED_KEY_GAME_INIT 1\n") + c.row + "\n");
        ProgramRun refused = runProgram({"--data-dir", data, "--import-save", save});
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
        EXPECT_NE(refused.err.find(std::string("\"") + c.key + "\""), std::string::npos) << refused.err;
        EXPECT_EQ(engine::UserDefault::openAt(data + "/settings.sqlite3")->getAllRows(), before);
    }
    // A hundred thousand read-page rows, one per script the game does not have: refused at the first.
    std::string rows = "orvanta-save 1\n";
    for (int script = 0; script < 100000; ++script)
        rows += "text ORVANTA_READ_PAGES_s" + std::to_string(script) + ".txt 1@\n";
    std::ofstream(save, std::ios::binary | std::ios::trunc) << engine::SaveFile::seal(rows);
    ProgramRun refused = runProgram({"--data-dir", data, "--import-save", save});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find("\"ORVANTA_READ_PAGES_s0.txt\""), std::string::npos) << refused.err;
    EXPECT_EQ(engine::UserDefault::openAt(data + "/settings.sqlite3")->getAllRows(), before);
}

// A folder whose store cannot be opened would play on saving nothing: it is refused like any unusable
// folder, promptly (a FIFO is never opened for reading) and without touching what is there.
TEST_F(OrvantaProgramTest, DataFolderWhoseStoreCannotBeOpenedExitsWithStatusOne) {
    std::string deep = path("deep");
    while (deep.size() < 560)
        deep += "/" + std::string(60, 'd');
    const struct {
        const char* name;
        std::string folder;
        std::function<void(const std::string&)> makeStore;
    } cases[] = {
        {"FIFO", path("fifo"), [](const std::string& store) { mkfifo(store.c_str(), 0644); }},
        {"folder", path("folder"), [](const std::string& store) { fs::create_directory(store); }},
        {"device", path("device"), [](const std::string& store) { fs::create_symlink("/dev/null", store); }},
        {"path too long for the store", deep, [](const std::string&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(c.folder);
        const std::string store = c.folder + "/settings.sqlite3";
        c.makeStore(store);
        const fs::file_type before = fs::symlink_status(store).type();
        ProgramRun run = runProgram({"--headless", "--frames", "1", "--data-dir", c.folder});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find("unusable data folder: cannot open settings file " + store), std::string::npos)
            << run.err;
        EXPECT_EQ(fs::symlink_status(store).type(), before);
    }
}

// A bad touch file stops the program before it starts, naming the file and the line.
TEST_F(OrvantaProgramTest, MalformedTouchFileExitsWithStatusTwoAtItsLine) {
    const struct {
        const char* name;
        std::string content;
        std::string error;
    } cases[] = {
        {"unknown action", "# touches\n1 tap 10 10\n\n4 press 10 10\n",
         ":4: ACTION is down, move, up or tap"},
        {"frame 0", "0 down 1 1\n", ":1: FRAME is a whole number from 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = path("bad.txt");
        { std::ofstream(file) << c.content; }
        ProgramRun run = runProgram({"--headless", "--input", file, "--data-dir", path("data")});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.countErrorLines(), 1) << run.err;
        EXPECT_NE(run.err.find(file + c.error), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(path("data")));
    }
    ProgramRun missing = runProgram({"--headless", "--input", path("none.txt"), "--data-dir", path("data")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("cannot read touches from " + path("none.txt")), std::string::npos)
        << missing.err;
}

// A headless replay runs past its last touch and writes what it played, taps as their down and up.
TEST_F(OrvantaProgramTest, HeadlessReplayRecordsTheTouchesItPlayed) {
    std::string input = path("touches.txt");
    std::string recorded = path("recorded.txt");
    {
        std::ofstream(input)
            << "# a tap and a drag\n60 tap 55 282\n200 down 10 10\n201 move 20 30\n203 up 20 30\n";
    }
    ProgramRun run = runProgram(
        {"--headless", "--seed", "5", "--input", input, "--record", recorded, "--data-dir", path("data")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readTouchLines(recorded),
              (std::vector<std::string>{"60 down 55 282", "61 up 55 282", "200 down 10 10", "201 move 20 30",
                                        "203 up 20 30"}));

    // The recording replayed in a fresh data folder ends in the same store.
    ProgramRun replay =
        runProgram({"--headless", "--seed", "5", "--input", recorded, "--data-dir", path("again")});
    ASSERT_EQ(replay.exitStatus, 0) << replay.err;
    std::map<std::string, std::string> first = readStoreWithoutTimes(path("data"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(readStoreWithoutTimes(path("again")), first);
}

// On a phone taller than 9:16 the design frame reaches past the screen's sides. The whole game is played
// through there all the same, and every touch of it lands on the screen: none at the frame's parts
// beyond the window, where a card the strip shows only in part would be tapped for ever. The recording
// counts the run's frames.
TEST_F(OrvantaProgramTest, AutoplayOnATallPhoneReachesEverythingWithEveryTouchOnTheScreen) {
    constexpr int width = 540;
    constexpr int height = 1170;
    std::string recorded = path("recorded.txt");
    ChildSetup wholeGame;
    wholeGame.deadline = std::chrono::minutes(10);
    ProgramRun run = runProgram({"--autoplay", "--seed", "1", "--window",
                                 std::to_string(width) + "x" + std::to_string(height), "--data-dir",
                                 path("data"), "--record", recorded},
                                {}, wholeGame);
    EXPECT_EQ(run.exitStatus, 0) << run.err.substr(run.err.size() > 2000 ? run.err.size() - 2000 : 0);
    EXPECT_NE(run.err.find("every route and ending reached"), std::string::npos);
    // Touch files are in the 320-unit layout from the screen's bottom left; this screen is all layout.
    const float visibleHeight = 320.0f * height / width;
    std::vector<std::string> touches = readTouchLines(recorded);
    ASSERT_GT(touches.size(), 1000u);
    int lastFrame = 0;
    int offScreen = 0;
    for (const std::string& line : touches) {
        std::istringstream fields(line);
        int frame = 0;
        std::string action;
        float x = -1, y = -1;
        fields >> frame >> action >> x >> y;
        EXPECT_GE(frame, lastFrame) << line;
        lastFrame = frame;
        bool onScreen = x > 0 && x < 320 && y > 0 && y < visibleHeight;
        if (!onScreen && offScreen++ < 5)
            ADD_FAILURE() << "a touch off the screen: " << line;
    }
    EXPECT_EQ(offScreen, 0);
    EXPECT_GT(lastFrame, 10000);
}

// A keyboard player: Space alone, pressed every 7 frames (just past the 0.1 s guard against double
// taps), a press for each page of the prologue and a few more for the touch wait and its white-out,
// reads it through to its last page; the recording holds the same presses.
TEST_F(OrvantaProgramTest, HeadlessKeyboardReplayReadsThePrologueThroughWithSpace) {
    const std::string prologue = "e0_enter.txt";
    std::ifstream file(ORVANTA_SOURCE_ROOT "/resources/events/" + prologue);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int pageCount = EventScript::createFromText(text).getPageCount();
    ASSERT_GT(pageCount, 1);
    std::string input = path("space.txt");
    std::string recorded = path("recorded.txt");
    std::vector<std::string> presses;
    for (int frame = 20; int(presses.size()) < pageCount + 10; frame += 7)
        presses.push_back(std::to_string(frame) + " key space");
    {
        std::ofstream file(input);
        for (const std::string& press : presses)
            file << press << "\n";
    }
    ProgramRun run = runProgram(
        {"--headless", "--seed", "3", "--input", input, "--record", recorded, "--data-dir", path("data")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readTouchLines(recorded), presses);

    auto store = engine::UserDefault::openAt(path("data") + "/settings.sqlite3");
    // A page counts as read once turned: the last one too, so the prologue has ended.
    std::string everyPage;
    for (int page = 1; page <= pageCount; ++page)
        everyPage += std::to_string(page) + "@";
    EXPECT_EQ(store->getStringForKey(SavedKeyTable::getText(SavedKey::READ_PAGES) + prologue, ""), everyPage);
    EXPECT_FALSE(store->hasKey(SavedKeyTable::getText(SavedKey::EVENT_PAGE) + prologue))
        << "an event read to its end keeps no page to resume at";
}

// A phone's browser discards a tab in the background and a desktop program may be killed: a start that
// finds the queued event begun resumes it at the page it was left on, with the stage its earlier pages
// set (pictures moved, one taken away, one put in), as the player last saw it.
TEST_F(OrvantaProgramTest, AStartAfterLeavingMidEventResumesAtThePageItWasLeftOn) {
    const std::string prologue = "e0_enter.txt";
    const int presses = 4;
    const std::string data = path("data");
    const std::string input = path("spaces.txt");
    {
        std::ofstream file(input);
        for (int press = 0; press < presses; ++press)
            file << 30 + 10 * press << " key space\n";
    }
    auto runTo = [&](const std::string& shot, std::vector<std::string> extra) {
        std::vector<std::string> arguments{"--headless", "--frames",     "120", "--window",
                                           "270x480",    "--seed",       "3",   "--data-dir",
                                           data,         "--screenshot", shot};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        engine::Image image;
        EXPECT_TRUE(testing_support::loadScreenshot(shot, image)) << "no PNG at " << shot;
        return image;
    };
    engine::Image left = runTo(path("left.png"), {"--input", input});
    EXPECT_EQ(readStoreWithoutTimes(data)[SavedKeyTable::getText(SavedKey::EVENT_PAGE) + prologue],
              std::to_string(1 + presses));

    engine::Image resumed = runTo(path("resumed.png"), {});
    testing_support::ScreenshotComparison comparison = testing_support::compareScreenshots(resumed, left);
    EXPECT_TRUE(comparison.matches(resumed))
        << comparison.mismatched << " pixels differ from the page the game was left on";
    EXPECT_EQ(readStoreWithoutTimes(data)[SavedKeyTable::getText(SavedKey::EVENT_PAGE) + prologue],
              std::to_string(1 + presses));
}

// A replayed tap on the centre of field position 0 picks what lies within the 80-unit reach of a touch:
// the material there and the one at position 3, 45 units below it. The fuel grows by exactly what the two
// yield and only their entries leave the field. The same seed spawns the same field, so a run without
// the tap shows what was there.
TEST_F(OrvantaProgramTest, HeadlessReplayTapOnAMaterialCollectsItsFuel) {
    std::string data = path("data");
    {
        // The player has read the first tutorial too: nothing covers the field.
        auto store = openStoreAfterFirstLaunch(data);
        store->setIntegerForKey("SAVED_KEY_TUTORIAL1", 1);
    }
    for (const char* copy : {"untouched", "tapped"})
        fs::copy(data, path(copy), fs::copy_options::recursive);
    std::string input = path("tap.txt");
    std::ofstream(input) << "60 tap 55 282\n";
    for (const char* folder : {"untouched", "tapped"}) {
        std::vector<std::string> args = {"--headless", "--seed",     "7",         "--frames",
                                         "90",         "--data-dir", path(folder)};
        if (std::string(folder) == "tapped")
            args.insert(args.end(), {"--input", input});
        ProgramRun run = runProgram(args);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
    }

    auto readField = [&](const char* folder) {
        auto store = engine::UserDefault::openAt(path(folder) + "/settings.sqlite3");
        std::map<int, int> idByPosition;
        std::string field = store->getStringForKey("SAVED_KEY_ACTIVE_MATERIAL_LIST", "");
        std::smatch entry;
        for (auto at = field.cbegin(); std::regex_search(at, field.cend(), entry, std::regex("(\\d+)_(\\d)"));
             at = entry.suffix().first)
            idByPosition[std::stoi(entry[2])] = std::stoi(entry[1]);
        return std::make_pair(idByPosition, store->getIntegerForKey("SAVED_KEY_CURRENT_MONEY", 0));
    };
    auto [untouchedField, untouchedFuel] = readField("untouched");
    auto [tappedField, tappedFuel] = readField("tapped");
    ASSERT_EQ(untouchedField.size(), 6u);
    std::map<int, int> expectedField = untouchedField;
    expectedField.erase(0);
    expectedField.erase(3);
    EXPECT_EQ(tappedField, expectedField);

    engine::FileUtils::getInstance()->setResourceRoot(ORVANTA_SOURCE_ROOT "/resources");
    const MasterTable materials = VelmUtil::loadSomeCSV("csv/material_master.csv");
    int yield = 0;
    for (int position : {0, 3}) {
        MasterRow material = VelmUtil::getArrayFromMasteArrayById(untouchedField[position], materials);
        yield += ExternalShareManager::sharedManager()->getLevelValue(VelmUtil::getColumnInt(material, 3));
    }
    EXPECT_GT(yield, 0);
    EXPECT_EQ(tappedFuel - untouchedFuel, yield);
}

int countOccurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The names in a folder.
std::set<std::string> listFolder(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A data folder whose store a first run made, with the prologue read and the first tutorial seen, and
// a second run that filled the stage's field: nothing covers the field.
void seedStoreOnTheStage(const std::string& data) {
    openStoreAfterFirstLaunch(data)->setIntegerForKey("SAVED_KEY_TUTORIAL1", 1);
    ASSERT_EQ(runProgram({"--headless", "--seed", "7", "--frames", "2", "--data-dir", data}).exitStatus, 0);
}

// A disk that is full when the game starts: the start fails with one line and leaves no store file
// behind. A disk that fills during play: the taps on the materials are not paid and the field keeps
// them, the run says so and ends with status 1.
TEST_F(OrvantaProgramTest, AFullDiskIsNoticedAndWhatCouldNotBeSavedIsKept) {
    ChildSetup fullAtStart;
    fullAtStart.fileSizeLimit = 0;
    ProgramRun refused =
        runProgram({"--headless", "--frames", "1", "--data-dir", path("full")}, {}, fullAtStart);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find("unusable data folder"), std::string::npos) << refused.err;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(path("full") + "/settings.sqlite3" + suffix)) << suffix;

    const std::string data = path("data");
    seedStoreOnTheStage(data);
    const std::map<std::string, std::string> saved = readStoreWithoutTimes(data);
    std::string taps = path("taps.txt");
    std::ofstream(taps) << "60 tap 55 282\n90 tap 200 282\n120 tap 55 192\n150 tap 200 192\n";
    // The disk fills once the game has started on it: no write of the child reaches a file from then on.
    ChildSetup fillsDuringPlay;
    fillsDuringPlay.ignoresFileSizeSignal = true;
    bool filled = false;
    fillsDuringPlay.whileRunning = [&](const ProgramRun& sofar, pid_t child) {
        if (filled || sofar.err.find("native start") == std::string::npos)
            return;
        rlimit full{0, RLIM_INFINITY};
        rlimit current{};
        prlimit(child, RLIMIT_FSIZE, nullptr, &current);
        full.rlim_max = current.rlim_max;
        filled = prlimit(child, RLIMIT_FSIZE, &full, nullptr) == 0;
    };
    ProgramRun run =
        runProgram({"--headless", "--seed", "7", "--frames", "240", "--input", taps, "--data-dir", data}, {},
                   fillsDuringPlay);
    ASSERT_TRUE(filled) << "the child's file size limit could not be set";
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("the store cannot take writes (is the disk full?)"), std::string::npos) << run.err;
    EXPECT_EQ(countOccurrences(run.err, "on screen: 記録できませんでした"), 1) << run.err;
    // Every write fails from then on: the first says why, the close how many.
    EXPECT_EQ(countOccurrences(run.err, "UserDefault: cannot"), 1) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex("UserDefault: \\d+ writes could not be saved")))
        << run.err;
    const std::map<std::string, std::string> after = readStoreWithoutTimes(data);
    for (const char* key : {"SAVED_KEY_CURRENT_MONEY", "SAVED_KEY_ACTIVE_MATERIAL_LIST"}) {
        ASSERT_EQ(saved.count(key), 1u) << key;
        EXPECT_EQ(after.count(key) ? after.at(key) : "(lost)", saved.at(key)) << key;
    }
}

// The data folder deleted while the game runs: the run notices that its store is gone, says so and
// ends with status 1.
TEST_F(OrvantaProgramTest, DataFolderDeletedWhilePlayingIsNoticedAndEndsWithStatusOne) {
    const std::string data = path("data");
    bool deleted = false;
    ChildSetup setup;
    // Deleted once the game has started on it.
    setup.whileRunning = [&](const ProgramRun& sofar, pid_t) {
        std::error_code ignored;
        if (!deleted && sofar.err.find("native start") != std::string::npos)
            deleted = fs::remove_all(data, ignored) > 0;
    };
    ProgramRun run =
        runProgram({"--headless", "--frames", "900", "--window", "270x480", "--data-dir", data}, {}, setup);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("the store " + data + "/settings.sqlite3 is gone"), std::string::npos) << run.err;
    EXPECT_EQ(countOccurrences(run.err, "on screen: 記録先が見つかりません"), 1) << run.err;
}

// Fills a played store's last pages with another program's rows, then overwrites the leaf that holds its
// last keys; the damaged file's bytes, or "" when it has too few pages.
std::string damageTheLastLeafPage(const std::string& store) {
    {
        // Rows of another program's keys that sort after the game's fill the last pages.
        auto writer = engine::UserDefault::openAt(store);
        for (int i = 0; i < 60; ++i)
            writer->setStringForKey("zz note " + std::to_string(100 + i), std::string(200, 'n'));
    }
    const std::vector<std::pair<int, int>> leaves = testing_support::readStoreLeafPages(store);
    const int page = leaves.empty() ? 0 : leaves.back().first;
    if (page <= 1)
        return "";
    std::string damaged;
    {
        std::ifstream in(store, std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    damaged.replace(size_t(page - 1) * 4096, 4096, std::string(4096, '\x5a'));
    std::ofstream(store, std::ios::binary | std::ios::trunc) << damaged;
    return damaged;
}

// Every row of the game's own that a damaged store held is there again (the prologue's queue aside, which
// the recovery's start plays anew), the times included.
void expectTheGamesRowsKept(const std::map<std::string, std::string>& saved,
                            const std::map<std::string, std::string>& after) {
    EXPECT_EQ(after.count("SAVED_KEY_PLAY_EVENT_INFO"), 0u) << "back at the prologue";
    for (const auto& [key, value] : saved)
        if (key.starts_with("SAVED_KEY_") && !key.ends_with("_DATE") && !key.ends_with("_TIME") &&
            !key.ends_with("_TIMESTAMP")) {
            EXPECT_EQ(after.count(key) ? after.at(key) : "(lost)", value) << key;
        }
}

// The store replaced while the game runs, by a rename onto it or by another file's bytes written into
// it: the run says the store was replaced (not that the data folder was deleted), shows it once and ends
// with status 1.
TEST_F(OrvantaProgramTest, AStoreReplacedWhilePlayingIsNoticedAndEndsWithStatusOne) {
    const std::string other = path("other");
    openStoreAfterFirstLaunch(other)->setIntegerForKey("SAVED_KEY_CURRENT_MONEY", 5);
    const std::string otherStore = other + "/settings.sqlite3";
    const struct {
        const char* name;
        std::function<void(const std::string& store)> replace;
    } cases[] = {
        {"renamed onto it",
         [&](const std::string& store) {
             fs::copy_file(otherStore, store + ".new");
             fs::rename(store + ".new", store);
         }},
        {"overwritten in place",
         [&](const std::string& store) {
             std::ifstream in(otherStore, std::ios::binary);
             std::ofstream(store, std::ios::binary | std::ios::in | std::ios::out) << in.rdbuf();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = path(std::string("data-") + std::to_string(&c - cases));
        const std::string store = data + "/settings.sqlite3";
        bool replaced = false;
        ChildSetup setup;
        setup.whileRunning = [&](const ProgramRun& sofar, pid_t) {
            if (!replaced && sofar.err.find("native start") != std::string::npos && fs::exists(store)) {
                c.replace(store);
                replaced = true;
            }
        };
        ProgramRun run = runProgram(
            {"--headless", "--frames", "300", "--window", "270x480", "--data-dir", data}, {}, setup);
        ASSERT_TRUE(replaced);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_NE(run.err.find("the store " + store + " was replaced by another file"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("deleted"), std::string::npos) << run.err;
        EXPECT_EQ(countOccurrences(run.err, "on screen: 記録先が見つかりません"), 1) << run.err;
    }
}

// One damaged page of a player's store costs only the rows on it. On a full disk the fresh store that
// would take its readable rows cannot be made, so the damaged file stays where it is, untouched, and the
// start fails with one line. The next start with room moves it aside untouched, starts on the stage
// again and says what it kept.
TEST_F(OrvantaProgramTest, ADamagedStorePageKeepsThePlayersProgressEvenOnAFullDisk) {
    const std::string data = path("data");
    const std::string store = data + "/settings.sqlite3";
    seedStoreOnTheStage(data);
    const std::map<std::string, std::string> saved = readStoreWithoutTimes(data, true);
    const std::string damaged = damageTheLastLeafPage(store);
    ASSERT_FALSE(damaged.empty());
    const std::set<std::string> files = listFolder(data);
    auto readWhole = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    ChildSetup full;
    full.fileSizeLimit = 0;
    ProgramRun refused = runProgram({"--headless", "--frames", "2", "--data-dir", data}, {}, full);
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_EQ(refused.countErrorLines(), 1) << refused.err;
    EXPECT_NE(refused.err.find("of its settings could still be read, but no fresh store can be made"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(listFolder(data), files);
    EXPECT_TRUE(readWhole(store) == damaged) << "the damaged file was changed";

    ProgramRun run = runProgram({"--headless", "--frames", "30", "--data-dir", data});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find("of its settings could still be read"), std::string::npos) << run.err;
    EXPECT_EQ(countOccurrences(run.err, "on screen: 記録を復元しました"), 1) << run.err;
    expectTheGamesRowsKept(saved, readStoreWithoutTimes(data, true));
    int movedAside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        if (!entry.path().filename().string().starts_with("settings.sqlite3.damaged-") ||
            entry.path().string().ends_with("-wal") || entry.path().string().ends_with("-shm"))
            continue;
        ++movedAside;
        EXPECT_TRUE(readWhole(entry.path()) == damaged) << "the moved-aside file was changed";
    }
    EXPECT_EQ(movedAside, 1);
}

// A store left with six products put on its route and no warp begun (killed between the put and the
// warp, before the two were one store group): the program begins the warp at once, and the warp stores
// the next route.
TEST_F(OrvantaProgramTest, AStoreOnSixStarsWithNoWarpBeginsTheWarp) {
    std::string data = path("data");
    {
        auto store = openStoreAfterFirstLaunch(data);
        store->setIntegerForKey("SAVED_KEY_TUTORIAL1", 1);
        store->setIntegerForKey("SAVED_KEY_CURRENT_ROUTE_ID", 0);
        store->setIntegerForKey("SAVED_KEY_CURRENT_DIVERGENCE", 12);
        store->setIntegerForKey("SAVED_KEY_CURRENT_EXP", 6);
    }
    ProgramRun run = runProgram({"--headless", "--seed", "3", "--frames", "10", "--data-dir", data});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find("the warp begins now"), std::string::npos) << run.err;

    auto store = engine::UserDefault::openAt(data + "/settings.sqlite3");
    const int route = store->getIntegerForKey("SAVED_KEY_CURRENT_ROUTE_ID", -1);
    EXPECT_NE(route, 0);
    EXPECT_EQ(store->getIntegerForKey("SAVED_KEY_CURRENT_EXP", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("SAVED_KEY_CURRENT_DIVERGENCE", -1), 0);
    EXPECT_EQ(store->getIntegerForKey(
                  VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::FOUND_ROUTE_LIST), route), 0),
              1);
}

// A script that asks for a picture of an absurd size, or for thousands on one page: the program says
// which page and plays on, in bounded memory and time, to its last frame.
TEST_F(OrvantaProgramTest, AnEventPictureOfAnAbsurdSizeIsBoundedAndThePlayGoesOn) {
    // The packaged resources with one more script beside the others (a copy: the program refuses links
    // that lead out of its resources folder).
    const fs::path resources = path("resources");
    fs::copy(ORVANTA_SOURCE_ROOT "/resources", resources, fs::copy_options::recursive);

    for (const char* size : {"2000000000,2000000000", "1000000,1", "100000,1"}) {
        SCOPED_TRACE(size);
        std::ofstream(resources / "events" / "huge.txt")
            << "<PAGE>\n<IMAGE=Images/event/chara/blue_smile.png POS=160,240 SIZE=" << size
            << " TAG=1>\nあ\n";
        ProgramRun run = runProgram(
            {"--headless", "--frames", "20", "--data-dir", path("data"), "--play-event", "huge.txt"},
            {{"ORVANTA_RESOURCES", resources.string()}});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_NE(run.err.find("page 1: picture"), std::string::npos) << run.err;
    }
    // Thousands of pictures on one page would cost a second a frame: the page shows its first ones.
    std::ofstream pictures(resources / "events" / "huge.txt", std::ios::trunc);
    pictures << "<PAGE>\n";
    for (int count = 0; count < 3000; ++count)
        pictures << "<IMAGE=Images/event/chara/blue_smile.png POS=160,240 SIZE=10,10>\n";
    pictures << "あ\n";
    pictures.close();
    ProgramRun run =
        runProgram({"--headless", "--frames", "20", "--data-dir", path("data"), "--play-event", "huge.txt"},
                   {{"ORVANTA_RESOURCES", resources.string()}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string skipped =
        "page 1: more than " + std::to_string(PlayerLimits::MAX_PICTURES_PER_PAGE) + " pictures";
    EXPECT_NE(run.err.find(skipped), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(skipped), run.err.rfind(skipped)) << "said once";
}

// An X server of its own (Xvfb, from the project's dependencies) for the length of a test, so the
// program can open a real window on a machine without a screen.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> texts{"Xvfb", "-displayfd",  "3",         "-screen",
                                       "0",    "720x1280x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        bool started = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        // The server writes its display number once it accepts clients.
        pollfd fd{ready[0], POLLIN, 0};
        char number[16] = {};
        if (started && poll(&fd, 1, 10000) > 0 && read(ready[0], number, sizeof number - 1) > 0)
            display = ":" + std::to_string(std::atoi(number));
        close(ready[0]);
    }
    ~VirtualDisplay() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", or empty when the server could not start.
    const std::string& getDisplay() const { return display; }

private:
    pid_t server = 0;
    std::string display;
};

// The same program in a real window: it draws, saves its last frame and quits cleanly, and a machine
// without an audio device is no error.
TEST_F(OrvantaProgramTest, WindowRunOnARealDisplayDrawsAndQuitsCleanly) {
    VirtualDisplay display;
    ASSERT_FALSE(display.getDisplay().empty()) << "Xvfb did not start";
    std::string shot = path("window.png");
    // SDL's X11 and D-Bus libraries keep a few allocations for the process's life and SDL unloads them
    // at quit, so a leak report from this run would name frames no one can look up: the sanitizer build
    // checks leaks everywhere else, not in the windowed child.
    ProgramRun run = runProgram({"--frames", "30", "--screenshot", shot, "--data-dir", path("data")},
                                {{"DISPLAY", display.getDisplay()},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    engine::Image image;
    ASSERT_TRUE(testing_support::loadScreenshot(shot, image)) << "no PNG at " << shot;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    int stripTop = image.height - image.height * 40 / 480;
    EXPECT_GT(countPixelsUnlikeTheCorner(image, stripTop, image.height),
              (image.height - stripTop) * image.width * 9 / 10);
}

// A window run writes the touches of each loop turn with that turn's number, so its file replays the
// same frames headless.
TEST_F(OrvantaProgramTest, WindowRunRecordsTouchesByTheTurnTheyCameIn) {
    VirtualDisplay display;
    ASSERT_FALSE(display.getDisplay().empty()) << "Xvfb did not start";
    std::string input = path("touches.txt");
    std::string recorded = path("recorded.txt");
    { std::ofstream(input) << "5 tap 160 240\n20 down 10 400\n21 move 12.5 390\n22 up 12.5 390\n"; }
    ProgramRun run =
        runProgram({"--frames", "30", "--input", input, "--record", recorded, "--data-dir", path("data")},
                   {{"DISPLAY", display.getDisplay()},
                    {"SDL_AUDIODRIVER", "dummy"},
                    {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(readTouchLines(recorded),
              (std::vector<std::string>{"5 down 160 240", "6 up 160 240", "20 down 10 400",
                                        "21 move 12.5 390", "22 up 12.5 390"}));
}

// Without a display a window cannot open; the program says how to run without one.
TEST_F(OrvantaProgramTest, WindowRunWithoutADisplayExitsWithStatusOnePointingAtHeadless) {
    ProgramRun run = runProgram({"--frames", "1", "--data-dir", path("data")}, {{"SDL_VIDEODRIVER", "x11"}});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

// SDL picks its invisible off-screen driver when no display answers: that is no window either. Asking
// for that driver by name is the user's choice and runs.
TEST_F(OrvantaProgramTest, WindowRunOnlyOnAnInvisibleDriverIsRefusedUnlessAskedFor) {
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        int exitStatus;
    } cases[] = {
        {"no display variable at all", {}, 1},
        {"a stale DISPLAY", {{"DISPLAY", ":93"}}, 1},
        {"the off-screen driver by name", {{"SDL_VIDEODRIVER", "offscreen"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> environment = c.environment;
        environment["SDL_AUDIODRIVER"] = "dummy";
        // As in the real window run: SDL's video libraries keep allocations the leak check cannot name.
        environment["ASAN_OPTIONS"] = "detect_leaks=0";
        ProgramRun run = runProgram({"--frames", "2", "--data-dir", path("data")}, environment);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << run.err;
        if (c.exitStatus != 0) {
            EXPECT_NE(run.err.find("no window could be opened (no display?): run with --headless"),
                      std::string::npos)
                << run.err;
        }
    }
}

TEST_F(OrvantaProgramTest, HelpAndVersionAnswerOnStandardOutputAndExitZero) {
    const struct {
        const char* flag;
        const char* shown;
    } cases[] = {{"--help", "--screenshot FILE"}, {"--version", "orvanta " ORVANTA_VERSION_TEXT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        ProgramRun run = runProgram({c.flag}, {{"ORVANTA_DATA_DIR", path("data")}});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(fs::exists(path("data")));
    }
}

} // namespace
