/*
 * Turns the findings of many separate checks on one resources folder into a printed report and an
 * exit status. A run points the shared FileUtils at the folder, and the checks then read masters,
 * fonts and scripts by names relative to that root, so it must be set before the first of them and
 * kept until the last. Their problems gather in one Report, in the order the checks run, and are
 * printed after the earlier root and log sink are back. With --graph the same argument handling
 * leads to the route map instead, and no check runs.
 */
#include "tools/check/ContentChecker.h"

#include "core/MasterDataCheck.h"
#include "core/MasterLineBreakCheck.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "story/EventScriptCheck.h"
#include "timetravel/TimeTravelFiles.h"
#include "timetravel/WarpTitleFit.h"
#include "tools/check/FontCoverageCheck.h"
#include "tools/check/ResourceFileCheck.h"
#include "tools/check/RouteEventFiles.h"
#include "tools/check/RouteFlowCheck.h"
#include "tools/check/RouteGraph.h"
#include "tools/check/TutorialTextCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>

namespace {

// Relative to the FileUtils root and without a trailing slash: checkScripts cuts this name and one
// slash off the listed paths.
const char* const eventFolder = "events";
const char* const fontFolder = "fonts";
const char* const scriptExtension = ".txt";
const char* const graphOption = "--graph";
// The route master's title: read from the rows as written, so each problem keeps its line.
const size_t routeTitleColumn = 3;
// The engine's own log lines (a missing master, the font it chose) would interleave with the report;
// the checker reports those conditions itself, so they are held back while it runs.
class QuietLog {
public:
    // setSink hands back the sink it replaces, so the old one is kept in the same step that
    // silences the log.
    QuietLog() : previous(engine::Log::setSink([](const std::string&, const std::string&) {})) {}
    ~QuietLog() { engine::Log::setSink(previous); }

private:
    engine::Log::Sink previous;
};

std::string trimFolder(std::string folder) {
    // Paths are built as folder + "/" + name, so a trailing slash would double. "res//" becomes
    // "res", while a lone "/" stays, since emptying it would lose the root folder.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Widths and glyphs are only the game's when the folder packages its font.
std::vector<ContentProblem> checkFontPackaged(const std::string& folder) {
    std::string font = engine::FontFace::resolveSystemFontPath();
    std::string packaged = engine::FileUtils::getInstance()->fullPathForFilename(fontFolder);
    // rfind with position 0 is a prefix test. An empty `packaged` would be a prefix of any path,
    // so it is ruled out first; an empty `font` fails the test and is reported as "no font".
    if (!packaged.empty() && font.rfind(packaged, 0) == 0)
        return {};
    return {{folder + "/" + fontFolder, 0, false,
             "no packaged font: text is measured with " + (font.empty() ? std::string("no font") : font)}};
}

// The master checks name files inside the folder; the report names them as the user gave the folder.
std::vector<ContentProblem> placeInFolder(const std::string& folder, std::vector<ContentProblem> problems) {
    // For checks that return names such as "csv/route_master.csv". Problems that already carry the
    // folder must not pass through here, or it would stand twice in the path.
    for (ContentProblem& problem : problems)
        problem.path = folder + "/" + problem.path;
    return problems;
}

// The warp shows the title of the route it leaves on one line, shrinking a long one only so far.
std::vector<ContentProblem> checkWarpTitles(const std::string& folder) {
    const char* const file = "csv/route_master.csv";
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::getCached(TimeTravelFiles::TM_FONT);
    // Nothing can be measured without the font, so one error stands for the whole check.
    if (!font)
        return {{folder + "/" + TimeTravelFiles::TM_FONT, 0, true, "cannot be read"}};
    std::vector<ContentProblem> problems;
    MasterTable table = VelmUtil::loadSomeCSV(file);
    for (size_t row = 0; row < table.size(); ++row) {
        // A row too short to have a title has nothing to measure, and indexing it would read past
        // its end.
        if (routeTitleColumn >= table[row].size())
            continue;
        const std::string& title = table[row][routeTitleColumn];
        std::string shown = WarpTitleFit::getShownTitle(title);
        // getSize gives 0 when even the smallest size overflows. A title 400 units wide at size
        // 2.0 would need 2.0 * 260 / 400 = 1.3, below the floor of 1.4, so it is reported; one of
        // 325 units gets 1.6 and passes.
        if (WarpTitleFit::getSize(shown, *font) > 0)
            continue;
        // Measured at the floor size and rounded up below, so a width of 260.3 reads as 261 and
        // not as the 260 that would fit.
        float width = WarpTitleFit::getWidth(shown, *font, WarpTitleFit::smallestSize);
        problems.push_back({folder + "/" + file, int(row) + 1, true,
                            "the route title '" + title + "' is " + std::to_string(int(std::ceil(width))) +
                                " units wide at the warp's smallest size: the warp holds " +
                                std::to_string(int(WarpTitleFit::room))});
    }
    return problems;
}

struct Report {
    std::vector<ContentProblem> problems;
    EventScriptCheck::Counts counts;

    void add(std::vector<ContentProblem> more) {
        for (ContentProblem& problem : more)
            problems.push_back(std::move(problem));
    }
};

// Works in two passes: the masters say which scripts must exist, then the folder shows which do.
// The set built by the first pass lets the second spot scripts that no route asks for.
void checkScripts(const std::string& folder, Report& report) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::set<std::string> needed;
    MasterTable stages = VelmUtil::loadSomeCSV("csv/stage_master.csv");
    MasterTable routes = VelmUtil::loadSomeCSV("csv/route_master.csv");
    for (const RouteEventFiles::Need& need : RouteEventFiles::listNeeded(stages, routes)) {
        needed.insert(need.fileName);
        std::string path = std::string(eventFolder) + "/" + need.fileName;
        if (!files->isFileExist(path))
            report.problems.push_back({folder + "/" + path, 0, true, "missing: " + need.reason});
    }

    EventScriptCheck check;
    for (const std::string& path : files->listFiles(eventFolder)) {
        std::string name = path.substr(std::string(eventFolder).size() + 1);
        std::string shown = folder + "/" + path;
        // The comparison is case-sensitive: "a.TXT" fails here, and its lower-cased name then ends
        // in ".txt", which picks the message about case. Either way the file is a warning and is
        // not parsed.
        if (std::filesystem::path(name).extension() != scriptExtension) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            bool script = std::filesystem::path(lower).extension() == scriptExtension;
            report.problems.push_back(
                {shown, 0, false,
                 script ? "the game looks for the lower-case name '" + lower + "': names are case-sensitive"
                        : "not a script: scripts end in .txt"});
            continue;
        }
        // An unused script earns a warning but is still checked and counted below.
        if (!needed.count(name))
            report.problems.push_back({shown, 0, false, "nothing plays this script"});
        // Fresh for each file, then added to the totals of the summary line.
        EventScriptCheck::Counts counts;
        report.add(check.checkFile(name, shown, &counts));
        report.counts.files += counts.files;
        report.counts.pages += counts.pages;
        report.counts.lines += counts.lines;
        report.counts.words += counts.words;
    }
}

void printGraph(const std::string& folder, std::ostream& out) {
    // Keeps log lines out of the DOT text, which may be piped straight into Graphviz.
    QuietLog quiet;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string previousRoot = files->getResourceRoot();
    files->setResourceRoot(folder);
    out << RouteGraph::toDot(VelmUtil::loadSomeCSV("csv/stage_master.csv"),
                             VelmUtil::loadSomeCSV("csv/route_master.csv"));
    files->setResourceRoot(previousRoot);
}

std::string plural(int count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

} // namespace

const char* ContentChecker::getUsage() {
    return "usage: orvanta-check [RESOURCES_DIR]\n"
           "       orvanta-check --graph [RESOURCES_DIR]\n"
           "Checks the masters (csv/), the event scripts (events/), the route map, the pictures, the\n"
           "bitmap fonts and the sounds of a resources folder, by default the source tree's resources/.\n"
           "Prints path:line: error|warning: message for each problem and a summary;\n"
           "exits 0 without errors, 1 with errors, 2 on bad usage.\n"
           "--graph prints the route graph of the stage and route masters as Graphviz DOT instead.\n";
}

int ContentChecker::run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    // Help is recognised only as the sole argument. "--graph --help" falls through to the test for
    // a leading dash and ends as bad usage.
    if (arguments.size() == 1 && (arguments[0] == "-h" || arguments[0] == "--help")) {
        out << getUsage();
        return exitClean;
    }
    bool graph = !arguments.empty() && arguments[0] == graphOption;
    // Skipping one element is in range, because `graph` is true only when there is a first
    // argument.
    std::vector<std::string> folders(arguments.begin() + (graph ? 1 : 0), arguments.end());
    if (folders.size() > 1 || (!folders.empty() && folders[0].rfind("-", 0) == 0)) {
        err << getUsage();
        return exitUsage;
    }
    std::string folder = trimFolder(folders.empty() ? ORVANTA_DEFAULT_RESOURCES : folders[0]);
    // Tested before the root changes, so a mistyped folder gives the usage status and not a long
    // list of missing files.
    if (!std::filesystem::is_directory(folder)) {
        err << "orvanta-check: " << folder << " is not a folder\n" << getUsage();
        return exitUsage;
    }
    if (graph) {
        printGraph(folder, out);
        return exitClean;
    }

    Report report;
    {
        // The block ends the silence before the report is printed. Whatever changes the root or
        // fills the caches belongs inside it, ahead of the cleanup at its end.
        QuietLog quiet;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        std::string previousRoot = files->getResourceRoot();
        files->setResourceRoot(folder);
        report.add(checkFontPackaged(folder));
        report.add(placeInFolder(folder, checkMasterData(folder)));
        report.add(placeInFolder(folder, checkMasterLineBreaks(folder)));
        report.add(
            placeInFolder(folder, RouteFlowCheck::check(VelmUtil::loadSomeCSV("csv/stage_master.csv"),
                                                        VelmUtil::loadSomeCSV("csv/route_master.csv"))));
        report.add(ResourceFileCheck::check(folder));
        report.add(placeInFolder(folder,
                                 TutorialTextCheck::check(VelmUtil::loadSomeCSV("csv/tutorial_master.csv"))));
        report.add(FontCoverageCheck::check(folder));
        report.add(checkWarpTitles(folder));
        checkScripts(folder, report);
        // Fonts are cached by path; a later run on another folder must not see these.
        engine::BMFontConfiguration::removeCachedConfigurations();
        // Releases the autoreleased objects the checks left, such as the bitmap fonts of
        // ResourceFileCheck. It has to follow the last use of those pointers; the report holds
        // strings and survives it.
        engine::AutoreleasePool::getInstance().clear();
        files->setResourceRoot(previousRoot);
    }

    int errors = 0;
    for (const ContentProblem& problem : report.problems) {
        out << problem.toString() << "\n";
        errors += problem.isError ? 1 : 0;
    }
    // Whatever is not an error counts as a warning: five problems with two errors leave three
    // warnings. Warnings alone still return exitClean.
    int warnings = int(report.problems.size()) - errors;
    out << "orvanta-check: " << plural(report.counts.files, "file") << ", "
        << plural(report.counts.pages, "page") << ", " << plural(report.counts.lines, "line") << ", "
        << plural(report.counts.words, "word") << "; " << plural(errors, "error") << ", "
        << plural(warnings, "warning") << "\n";
    return errors ? exitErrors : exitClean;
}
