#include "core/MasterDataCheck.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/TextValidity.h"
#include "core/TutorialIds.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

// One row and the file line it came from.
struct NumberedRow {
    int line = 0;
    MasterRow row;
};

// One master file as the game reads it.
struct MasterFile {
    std::string path;
    std::vector<NumberedRow> rows;
    bool present = false;
};

// The shape of one master: its file, its column count, which columns hold numbers and whether its last
// column is a text (which keeps the "\r" of Windows line ends).
struct MasterShape {
    const char* file;
    size_t columns;
    std::vector<int> numericColumns;
    bool endsInText = false;
};

const MasterShape productShape{MasterFiles::PRODUCT, 9, {0, 2, 4, 5, 6, 7, 8}};
const MasterShape materialShape{MasterFiles::MATERIAL, 4, {0, 2, 3}};
const MasterShape stageShape{MasterFiles::STAGE, 7, {0, 1, 2, 3, 6}};
const MasterShape routeShape{MasterFiles::ROUTE, 6, {0, 1, 4, 5}};
const MasterShape tutorialShape{MasterFiles::TUTORIAL, 4, {0, 1}, true};

constexpr int firstAmplifierLevel = PlayerLimits::FIRST_AMPLIFIER_LEVEL;
constexpr int lastAmplifierLevel = PlayerLimits::LAST_AMPLIFIER_LEVEL;
constexpr int firstStageId = PlayerLimits::FIRST_STAGE_LOOK;
constexpr int lastStageId = PlayerLimits::LAST_STAGE_LOOK;
constexpr size_t maxBandsPerRoute = PlayerLimits::MAX_BANDS_PER_ROUTE;
// Routes from this id up are endings or the last stage, except the last stage itself.
constexpr int firstSpecialRouteId = RouteIds::FIRST_LAST_STAGE;
constexpr int lastStageRouteId = RouteIds::LAST_STAGE;
// The warp plays every destination above this as an ending.
constexpr int endingRouteAbove = RouteIds::FIRST_ENDING - 1;
constexpr int noBandRouteId = RouteIds::NO_BAND;
// The tutorials and messages the game raises.
constexpr int firstTutorialId = TutorialIds::FIRST_STEPS;
constexpr int lastTutorialId = TutorialIds::PURCHASE_UNAVAILABLE_MESSAGE;
const std::string byteOrderMark = "\xEF\xBB\xBF";

// Optional sign, then at least one digit, nothing else: what the game's decimal rule reads exactly.
bool isInteger(const std::string& text) {
    size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start >= text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// An integer the game's int holds without saturating.
bool fitsInt(const std::string& text) {
    size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    size_t first = text.find_first_not_of('0', start);
    if (first == std::string::npos || text.size() - first < 10)
        return true;
    if (text.size() - first > 10)
        return false;
    return std::stoll(text.substr(first)) <= (text[0] == '-' ? -int64_t(INT_MIN) : int64_t(INT_MAX));
}

std::string name(const char* what, int id) {
    return std::string(what) + " " + std::to_string(id);
}

class MasterChecker {
public:
    explicit MasterChecker(const std::string& resourcesDir) : resourcesDir(resourcesDir) {}

    std::vector<ContentProblem> run() {
        readShaped(productShape);
        MasterFile materials = readShaped(materialShape);
        MasterFile stages = readShaped(stageShape);
        MasterFile routes = readShaped(routeShape);
        MasterFile tutorials = readShaped(tutorialShape);
        checkMaterialLevels(materials);
        checkRoutes(routes);
        checkStages(stages, routes);
        checkTutorials(tutorials);
        return problems;
    }

private:
    void report(const std::string& path, int line, const std::string& message, bool isError = true) {
        problems.push_back({path, line, isError, message});
    }

    // The file split the way the game's loader splits it, so line i + 1 of the file is row i. What the
    // loader leaves in the texts is reported here: a byte-order mark glued to the first id, NUL bytes
    // and invalid UTF-8, the "\r" of Windows line ends (harmless after a number, shown after a text).
    MasterFile readMaster(const MasterShape& shape) {
        MasterFile master;
        master.path = shape.file;
        std::ifstream in(resourcesDir + "/" + shape.file, std::ios::binary);
        if (!in)
            return master;
        master.present = true;
        std::ostringstream content;
        content << in.rdbuf();
        std::string text = content.str();
        if (text.rfind(byteOrderMark, 0) == 0) {
            report(master.path, 1, "the file starts with a byte-order mark: the game reads row 1's id as 0");
            text.erase(0, byteOrderMark.size());
        }
        int line = 0;
        bool reportedReturn = false;
        for (std::string& raw : VelmUtil::splitString(text, "\n")) {
            ++line;
            if (size_t bad = TextValidity::findBadByte(raw); bad != std::string::npos)
                report(master.path, line,
                       TextValidity::describeBadByte(raw, bad) + " at byte " + std::to_string(bad + 1));
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();
                if (shape.endsInText && !reportedReturn)
                    report(master.path, line,
                           "Windows line ends: the \\r stays at the end of every row's text", false);
                reportedReturn = true;
            }
            master.rows.push_back({line, VelmUtil::splitString(raw, ",")});
        }
        return master;
    }

    // Reads a master and checks what every master shares; rows that fail keep out of later checks.
    MasterFile readShaped(const MasterShape& shape) {
        MasterFile master = readMaster(shape);
        if (!master.present) {
            report(master.path, 0, "file is missing");
            return master;
        }
        if (master.rows.empty())
            report(master.path, 0, "file has no rows");
        std::vector<NumberedRow> usable;
        std::set<int> ids;
        for (NumberedRow& numbered : master.rows) {
            if (!checkRow(master.path, numbered.line, numbered.row, shape))
                continue;
            if (ids.insert(VelmUtil::getColumnInt(numbered.row, 0)).second)
                usable.push_back(std::move(numbered));
            else
                report(master.path, numbered.line, "duplicate id " + numbered.row[0]);
        }
        master.rows = std::move(usable);
        return master;
    }

    // True when the row has the shape's columns with numbers where numbers belong. Every number of a
    // master is an id, a count, a price or a position, so none may be negative (a negative price or put
    // cost would give fuel) or past the game's int.
    bool checkRow(const std::string& path, int line, const MasterRow& row, const MasterShape& shape) {
        if (!isInteger(VelmUtil::getColumnText(row, 0))) {
            report(path, line,
                   line == 1 && !row.empty()
                       ? "a header line is not allowed: " + row[0]
                       : "id is not a number: '" + VelmUtil::getColumnText(row, 0) + "'");
            return false;
        }
        if (row.size() != shape.columns) {
            report(path, line,
                   "expected " + std::to_string(shape.columns) + " columns, found " +
                       std::to_string(row.size()));
            return false;
        }
        for (int column : shape.numericColumns) {
            const std::string& value = row[size_t(column)];
            std::string problem = !isInteger(value) ? "is not a number"
                                  : !fitsInt(value) ? "is too large for the game"
                                  : value[0] == '-' && value.find_first_not_of("-0") != std::string::npos
                                      ? "is negative"
                                      : "";
            if (!problem.empty()) {
                report(path, line, "column " + std::to_string(column) + " " + problem + ": '" + value + "'");
                return false;
            }
        }
        return true;
    }

    void checkMaterialLevels(const MasterFile& materials) {
        if (!materials.present)
            return;
        std::set<int> levels;
        for (const NumberedRow& numbered : materials.rows)
            levels.insert(VelmUtil::getColumnInt(numbered.row, 3));
        for (int level = firstAmplifierLevel; level <= lastAmplifierLevel; ++level)
            if (!levels.count(level))
                report(materials.path, 0, "no material for amplifier level " + std::to_string(level));
    }

    // The warp plays a destination above 99 as an ending (the ending card, no stage) and any other as an
    // ordinary route, whatever column 5 says; the time line and the ending card read column 5.
    void checkRoutes(const MasterFile& routes) {
        if (!routes.present)
            return;
        bool hasNoBandRoute = false;
        for (const NumberedRow& numbered : routes.rows) {
            int id = VelmUtil::getColumnInt(numbered.row, 0);
            bool marked = VelmUtil::getColumnInt(numbered.row, 5) != 0;
            hasNoBandRoute = hasNoBandRoute || id == noBandRouteId;
            if (marked && id <= endingRouteAbove)
                report(
                    routes.path, numbered.line,
                    name("route", id) + " is marked an ending in column 5, but the warp plays routes up to " +
                        std::to_string(endingRouteAbove) + " as ordinary ones: its ending card never shows");
            else if (!marked && id > endingRouteAbove)
                report(routes.path, numbered.line,
                       name("route", id) + " is above " + std::to_string(endingRouteAbove) +
                           ", so the warp plays it as an ending, but column 5 marks it ordinary");
        }
        if (!hasNoBandRoute)
            report(routes.path, 0,
                   "no route 666: a divergence outside every band warps there and finds no route");
    }

    void checkStages(const MasterFile& stages, const MasterFile& routes) {
        if (!stages.present || !routes.present)
            return;
        std::map<int, bool> routeIsOrdinary;
        for (const NumberedRow& numbered : routes.rows) {
            const MasterRow& row = numbered.row;
            int id = VelmUtil::getColumnInt(row, 0);
            bool ending = VelmUtil::getColumnInt(row, 5) != 0;
            routeIsOrdinary[id] = !ending && (id < firstSpecialRouteId || id == lastStageRouteId);
        }
        std::map<int, size_t> bandCounts;
        std::map<int, std::vector<Band>> bandsByRoute;
        for (const NumberedRow& numbered : stages.rows) {
            int route = VelmUtil::getColumnInt(numbered.row, 2);
            if (std::optional<Band> band =
                    checkStageRow(stages.path, numbered.line, numbered.row, routeIsOrdinary))
                bandsByRoute[route].push_back(*band);
            if (++bandCounts[route] == maxBandsPerRoute + 1)
                report(stages.path, numbered.line, name("route", route) + " has more than three bands");
        }
        for (const auto& [route, ordinary] : routeIsOrdinary)
            if (ordinary && !bandCounts.count(route))
                report(stages.path, 0, name("route", route) + " has no stage row");
        for (const auto& [route, bands] : bandsByRoute)
            checkBandCover(stages.path, route, bands);
    }

    struct Band {
        int line;
        int low;
        int high;
        std::string text;
    };

    std::optional<Band> checkStageRow(const std::string& path, int line, const MasterRow& row,
                                      const std::map<int, bool>& routeIsOrdinary) {
        int stageId = VelmUtil::getColumnInt(row, 1);
        if (stageId < firstStageId || stageId > lastStageId)
            report(path, line, "stage id " + std::to_string(stageId) + " is not 1-6");
        for (int column : {2, 3}) {
            int route = VelmUtil::getColumnInt(row, column);
            if (!routeIsOrdinary.count(route))
                report(path, line, name("route", route) + " has no route row");
        }
        std::vector<std::string> bounds = VelmUtil::splitString(row[4], "-");
        if (bounds.size() != 2 || !isInteger(bounds[0]) || !isInteger(bounds[1])) {
            report(path, line, "band '" + row[4] + "' is not two numbers 'low-high'");
            return std::nullopt;
        }
        Band band{line, VelmUtil::getIntFromText(bounds[0]), VelmUtil::getIntFromText(bounds[1]), row[4]};
        if (band.low > band.high) {
            report(path, line, "band '" + row[4] + "' has low above high");
            return std::nullopt;
        }
        return band;
    }

    // The warp takes the first band in file order that holds the divergence: a band that overlaps an
    // earlier one loses the shared divergences, and a divergence between two bands (or below the lowest)
    // warps to route 666 without a choice the writer made.
    void checkBandCover(const std::string& path, int route, const std::vector<Band>& bands) {
        for (size_t i = 0; i < bands.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (bands[i].low <= bands[j].high && bands[j].low <= bands[i].high)
                    report(path, bands[i].line,
                           "band '" + bands[i].text + "' overlaps band '" + bands[j].text + "' (line " +
                               std::to_string(bands[j].line) + "): the earlier one takes divergences " +
                               std::to_string(std::max(bands[i].low, bands[j].low)) + "-" +
                               std::to_string(std::min(bands[i].high, bands[j].high)));
        std::vector<Band> sorted = bands;
        std::sort(sorted.begin(), sorted.end(), [](const Band& a, const Band& b) { return a.low < b.low; });
        int covered = -1;
        for (const Band& band : sorted) {
            if (band.low > covered + 1)
                report(path, band.line,
                       "divergences " + std::to_string(covered + 1) + "-" + std::to_string(band.low - 1) +
                           " of " + name("route", route) + " fall in no band: they warp to route 666",
                       false);
            covered = std::max(covered, band.high);
        }
    }

    // Every tutorial and message the game raises needs its row; a row the game never raises never shows.
    void checkTutorials(const MasterFile& tutorials) {
        if (!tutorials.present)
            return;
        std::set<int> ids;
        for (const NumberedRow& numbered : tutorials.rows) {
            int id = VelmUtil::getColumnInt(numbered.row, 0);
            ids.insert(id);
            if (id < firstTutorialId || id > lastTutorialId)
                report(tutorials.path, numbered.line, "the game never raises " + name("tutorial", id), false);
            bool textView = VelmUtil::getColumnInt(numbered.row, 1) != 0;
            std::vector<std::string> layout = VelmUtil::splitString(numbered.row[2], "+");
            if (textView && (layout.empty() || !isInteger(layout[0])))
                report(tutorials.path, numbered.line,
                       "column 2 must start with the window's top, a number: '" + numbered.row[2] + "'");
        }
        for (int id = firstTutorialId; id <= lastTutorialId; ++id)
            if (!ids.count(id))
                report(tutorials.path, 0, name("tutorial", id) + " has no row: the game shows nothing there");
    }

    std::string resourcesDir;
    std::vector<ContentProblem> problems;
};

} // namespace

std::vector<ContentProblem> checkMasterData(const std::string& resourcesDir) {
    return MasterChecker(resourcesDir).run();
}
