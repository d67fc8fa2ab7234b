#include "app/CommandLine.h"
#include "app/DesktopRuntime.h"
#include "app/SaveTransferCommand.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

// The autoplay run in this process, headless, from a fresh data folder, against the packaged content:
// what it reports, what it leaves in the store, and that the two agree.

namespace {

using testing_support::LogCapture;
using testing_support::TemporaryFolder;

const char* const reportKeys[] = {
    "routes_reached",  "endings_reached", "events_played",     "tutorials_shown",
    "amplifier_level", "modules_bought",  "time_line_travels", "replays",
    "purchases",       "frames",          "game_seconds",      "wall_seconds"};

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole numbers of a report's array, or of a single number, under the key.
std::vector<int> readNumbers(const std::string& json, const std::string& key) {
    std::smatch found;
    std::vector<int> numbers;
    if (!std::regex_search(json, found, std::regex("\"" + key + "\": (\\[[^\\]]*\\]|[0-9.]+)")))
        return numbers;
    std::string body = found[1];
    std::regex number("[0-9]+");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi(it->str()));
    return numbers;
}

std::map<std::string, std::string> readStore(const std::string& dataFolder) {
    std::map<std::string, std::string> rows;
    sqlite3* database = nullptr;
    sqlite3_open_v2((dataFolder + "/settings.sqlite3").c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* value = sqlite3_column_text(statement, 1);
        rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
            value ? reinterpret_cast<const char*>(value) : "";
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// The first column of a packaged master.
std::vector<int> readMasterIds(const std::string& name) {
    std::istringstream lines(readFile(std::string(ORVANTA_SOURCE_ROOT) + "/resources/csv/" + name));
    std::vector<int> ids;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ids.push_back(std::stoi(line.substr(0, line.find(','))));
    return ids;
}

bool isSet(const std::map<std::string, std::string>& store, const std::string& key) {
    auto found = store.find(key);
    return found != store.end() && !found->second.empty() && found->second != "0";
}

struct AutoPlayRun {
    int status = -1;
    std::string report;
    std::map<std::string, std::string> store;
    std::string log;
    // The store exported, imported into a new folder and exported again, as a player carries it.
    std::string firstExport;
    std::string secondExport;
    std::string transferLog;
};

int runSaveTransfer(const std::string& dataFolder, const std::string& exportTo,
                    const std::string& importFrom) {
    CommandLine::Options options;
    options.dataDir = dataFolder;
    options.exportSavePath = exportTo;
    options.importSavePath = importFrom;
    return SaveTransferCommand::run(options);
}

// The game's save carried to another machine and back out: both files must hold the same rows.
void carrySave(const std::string& folder, AutoPlayRun& run) {
    LogCapture log;
    const std::string first = folder + "/first.save";
    const std::string second = folder + "/second.save";
    const bool carried = runSaveTransfer(folder + "/data", first, "") == 0 &&
                         runSaveTransfer(folder + "/carried", "", first) == 0 &&
                         runSaveTransfer(folder + "/carried", second, "") == 0;
    run.firstExport = readFile(first);
    run.secondExport = carried ? readFile(second) : "";
    for (const std::string& line : log.getLines())
        run.transferLog += line + "\n";
}

AutoPlayRun runAutoPlay(int64_t seed, std::optional<int> frames, CommandLine::WindowSize window = {}) {
    TemporaryFolder folder("orvanta-autoplay-test");
    CommandLine::Options options;
    options.autoplay = true;
    options.seed = seed;
    options.window = window;
    options.frames = frames;
    options.dataDir = folder.getPath() + "/data";
    options.reportPath = folder.getPath() + "/report.json";
    LogCapture log;
    AutoPlayRun run;
    {
        DesktopRuntime runtime(options);
        run.status = runtime.run();
    }
    run.report = readFile(options.reportPath);
    run.store = readStore(options.dataDir);
    for (const std::string& line : log.getLines())
        run.log += line + "\n";
    carrySave(folder.getPath(), run);
    return run;
}

// What the report says of routes, endings, tutorials and the amplifier is what the store holds.
void expectReportMatchesStore(const AutoPlayRun& run) {
    // Exactly the report's keys, each once.
    std::regex keyPattern("\"([a-z_]+)\":");
    std::multiset<std::string> keys;
    for (auto it = std::sregex_iterator(run.report.begin(), run.report.end(), keyPattern);
         it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1]);
    EXPECT_EQ(keys, std::multiset<std::string>(std::begin(reportKeys), std::end(reportKeys)));
    std::vector<int> routes = readNumbers(run.report, "routes_reached");
    std::vector<int> endings = readNumbers(run.report, "endings_reached");
    std::set<int> reached(routes.begin(), routes.end());
    reached.insert(endings.begin(), endings.end());
    for (int id : readMasterIds("route_master.csv"))
        EXPECT_EQ(reached.count(id) == 1, isSet(run.store, "SAVED_KEY_FOUND_ROUTE_LIST" + std::to_string(id)))
            << "route " << id;
    std::vector<int> tutorials = readNumbers(run.report, "tutorials_shown");
    std::set<int> shown(tutorials.begin(), tutorials.end());
    for (int id : readMasterIds("tutorial_master.csv"))
        EXPECT_EQ(shown.count(id) == 1, isSet(run.store, "SAVED_KEY_TUTORIAL" + std::to_string(id)))
            << "tutorial " << id;
    std::vector<int> level = readNumbers(run.report, "amplifier_level");
    ASSERT_EQ(level.size(), 1u);
    auto stored = run.store.find("SAVED_KEY_ARCHIVE1");
    EXPECT_EQ(stored == run.store.end() ? 0 : std::stoi(stored->second), level[0]);
}

// A whole game on one screen shape with one seed.
struct AutoPlayShape {
    const char* name;
    CommandLine::WindowSize window;
    int seed;
};

void PrintTo(const AutoPlayShape& shape, std::ostream* out) {
    *out << shape.window.width << "x" << shape.window.height << " seed " << shape.seed;
}

class AutoPlaySeedTest : public testing::TestWithParam<AutoPlayShape> {};

// Both seeds play to every route and ending of the masters, by way of every mechanism of the game, on
// every shape of phone: where the screen is narrower or shorter than the design frame, the scroll views
// are dragged until what is wanted is really on the screen.
TEST_P(AutoPlaySeedTest, ReachesEveryRouteAndEndingAndReportsWhatTheStoreHolds) {
    AutoPlayRun run = runAutoPlay(GetParam().seed, std::nullopt, GetParam().window);
    EXPECT_EQ(run.status, 0) << run.log.substr(run.log.size() > 2000 ? run.log.size() - 2000 : 0);
    EXPECT_NE(run.log.find("every route and ending reached"), std::string::npos);
    expectReportMatchesStore(run);
    std::vector<int> routes = readNumbers(run.report, "routes_reached");
    std::vector<int> endings = readNumbers(run.report, "endings_reached");
    EXPECT_EQ(routes.size() + endings.size(), readMasterIds("route_master.csv").size());
    for (const char* key : {"time_line_travels", "replays", "purchases", "modules_bought"})
        EXPECT_GT(readNumbers(run.report, key).at(0), 0) << key;
    EXPECT_EQ(readNumbers(run.report, "amplifier_level").at(0), 10);
    // Every packaged script is played, the last stage's own after the dawn included, and every
    // product's module is bought, the dear ones saved up for.
    for (const auto& script : std::filesystem::directory_iterator(ORVANTA_SOURCE_ROOT "/resources/events"))
        EXPECT_NE(run.report.find("\"" + script.path().filename().string() + "\""), std::string::npos)
            << script.path().filename();
    EXPECT_EQ(readNumbers(run.report, "modules_bought").at(0),
              int(readMasterIds("product_master.csv").size()));
    // The store every route and ending leaves is this game's own save: it travels whole.
    EXPECT_FALSE(run.firstExport.empty()) << run.transferLog;
    EXPECT_EQ(run.secondExport, run.firstExport) << run.transferLog;
}

// 9:19.5 with seed 1 is played by the program itself (OrvantaProgramTest), its touches checked too.
INSTANTIATE_TEST_SUITE_P(Shapes, AutoPlaySeedTest,
                         testing::Values(AutoPlayShape{"Screen9x16Seed1", {540, 960}, 1},
                                         AutoPlayShape{"Screen9x16Seed2", {540, 960}, 2},
                                         AutoPlayShape{"Screen9x19_5Seed2", {540, 1170}, 2},
                                         AutoPlayShape{"Screen9x20Seed1", {540, 1200}, 1},
                                         AutoPlayShape{"Screen9x20Seed2", {540, 1200}, 2},
                                         AutoPlayShape{"Screen3x4Seed1", {720, 960}, 1},
                                         AutoPlayShape{"Screen3x4Seed2", {720, 960}, 2}),
                         [](const testing::TestParamInfo<AutoPlayShape>& info) { return info.param.name; });

// A run cut short by its frame limit fails with a line naming what it missed, and its report still
// tells the truth about the store.
TEST(AutoPlayTest, AFrameLimitEndsTheRunWithExitOneAndTheRoutesMissed) {
    AutoPlayRun run = runAutoPlay(1, 600);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.log.find("autoplay: could not reach route "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("within 600 frames"), std::string::npos);
    EXPECT_EQ(readNumbers(run.report, "frames"), std::vector<int>{600});
    expectReportMatchesStore(run);
}

} // namespace
