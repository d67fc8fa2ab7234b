#include "core/MasterDataCheck.h"

#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

#include <fstream>
#include <map>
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

// The shape of one master: its file, its column count and which columns hold numbers.
struct MasterShape {
    const char* file;
    size_t columns;
    std::vector<int> numericColumns;
};

const MasterShape productShape{"csv/product_master.csv", 9, {0, 2, 4, 5, 6, 7, 8}};
const MasterShape materialShape{"csv/material_master.csv", 4, {0, 2, 3}};
const MasterShape stageShape{"csv/stage_master.csv", 7, {0, 1, 2, 3, 6}};
const MasterShape routeShape{"csv/route_master.csv", 6, {0, 1, 4, 5}};

constexpr int firstAmplifierLevel = 1;
constexpr int lastAmplifierLevel = 10;
constexpr int firstStageId = 1;
constexpr int lastStageId = 6;
constexpr size_t maxBandsPerRoute = 3;
// Routes from this id up are endings or the last stage, except the last stage itself.
constexpr int firstSpecialRouteId = 50;
constexpr int lastStageRouteId = 60;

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

MasterFile readMaster(const std::string& resourcesDir, const char* file) {
    MasterFile master;
    master.path = file;
    std::ifstream in(resourcesDir + "/" + file, std::ios::binary);
    if (!in)
        return master;
    master.present = true;
    std::ostringstream content;
    content << in.rdbuf();
    // The same splitting the game's loader uses, so line i + 1 of the file is row i.
    int line = 0;
    for (const std::string& text : VelmUtil::splitString(content.str(), "\n"))
        master.rows.push_back({++line, VelmUtil::splitString(text, ",")});
    return master;
}

class MasterChecker {
public:
    explicit MasterChecker(const std::string& resourcesDir) : resourcesDir(resourcesDir) {}

    std::vector<ContentProblem> run() {
        readShaped(productShape);
        MasterFile materials = readShaped(materialShape);
        MasterFile stages = readShaped(stageShape);
        MasterFile routes = readShaped(routeShape);
        checkMaterialLevels(materials);
        checkStages(stages, routes);
        return problems;
    }

private:
    void report(const std::string& path, int line, const std::string& message) {
        problems.push_back({path, line, true, message});
    }

    // Reads a master and checks what every master shares; rows that fail keep out of later checks.
    MasterFile readShaped(const MasterShape& shape) {
        MasterFile master = readMaster(resourcesDir, shape.file);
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

    // True when the row has the shape's columns with numbers where numbers belong.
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
            if (!isInteger(row[size_t(column)])) {
                report(path, line,
                       "column " + std::to_string(column) + " is not a number: '" + row[size_t(column)] +
                           "'");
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
        for (const NumberedRow& numbered : stages.rows) {
            checkStageRow(stages.path, numbered.line, numbered.row, routeIsOrdinary);
            int route = VelmUtil::getColumnInt(numbered.row, 2);
            if (++bandCounts[route] == maxBandsPerRoute + 1)
                report(stages.path, numbered.line,
                       "route " + std::to_string(route) + " has more than three bands");
        }
        for (const auto& [route, ordinary] : routeIsOrdinary)
            if (ordinary && !bandCounts.count(route))
                report(stages.path, 0, "route " + std::to_string(route) + " has no stage row");
    }

    void checkStageRow(const std::string& path, int line, const MasterRow& row,
                       const std::map<int, bool>& routeIsOrdinary) {
        int stageId = VelmUtil::getColumnInt(row, 1);
        if (stageId < firstStageId || stageId > lastStageId)
            report(path, line, "stage id " + std::to_string(stageId) + " is not 1-6");
        for (int column : {2, 3}) {
            int route = VelmUtil::getColumnInt(row, column);
            if (!routeIsOrdinary.count(route))
                report(path, line, "route " + std::to_string(route) + " has no route row");
        }
        std::vector<std::string> bounds = VelmUtil::splitString(row[4], "-");
        if (bounds.size() != 2 || !isInteger(bounds[0]) || !isInteger(bounds[1]))
            report(path, line, "band '" + row[4] + "' is not two numbers 'low-high'");
        else if (VelmUtil::getIntFromText(bounds[0]) > VelmUtil::getIntFromText(bounds[1]))
            report(path, line, "band '" + row[4] + "' has low above high");
    }

    std::string resourcesDir;
    std::vector<ContentProblem> problems;
};

} // namespace

std::vector<ContentProblem> checkMasterData(const std::string& resourcesDir) {
    return MasterChecker(resourcesDir).run();
}
