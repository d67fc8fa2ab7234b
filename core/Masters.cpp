/*
 * Turns the five master tables into typed records and answers lookups on them. Masters::load reads
 * the files and hands the tables to parse, which fills one vector for each master and then calls
 * index. The index maps ids to positions in those vectors, and route ids to lists of pointers into
 * the stage vector. Lookups by id and by branch go through these maps, so the vectors must stay
 * unchanged once index has run. A missing record or branch list is answered with a shared empty
 * object, so callers get a usable reference either way.
 */
#include "core/Masters.h"

#include "core/GameIds.h"
#include "core/ScriptPages.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>

namespace {

constexpr const char* logTag = "Masters";

int readInt(const MasterRow& row, int column) {
    return VelmUtil::getColumnInt(row, column);
}

std::string readText(const MasterRow& row, int column) {
    return VelmUtil::getColumnText(row, column);
}

// A broken text takes two neighbouring columns, the text and then its break position. In a product
// row the name fills columns 1 and 2 and the description 3 and 4, so the plain numbers resume at
// column 5.
BrokenText readBroken(const MasterRow& row, int textColumn) {
    return BrokenText{readText(row, textColumn), readInt(row, textColumn + 1)};
}

Product parseProduct(const MasterRow& row) {
    return Product{readInt(row, 0), readBroken(row, 1), readBroken(row, 3), readInt(row, 5),
                   readInt(row, 6), readInt(row, 7),    readInt(row, 8)};
}

Material parseMaterial(const MasterRow& row) {
    return Material{readInt(row, 0), readBroken(row, 1), readInt(row, 3)};
}

Stage parseStage(const MasterRow& row) {
    // The band stays at its defaults here because it is derived from bandText just below. The
    // choice takes columns 5 and 6.
    Stage stage{readInt(row, 0),   readInt(row, 1), readInt(row, 2), readInt(row, 3), readText(row, 4), {},
                readBroken(row, 5)};
    // "10-25" becomes low 10 and high 25. Text with a single bound such as "30" becomes 30 to 0, a
    // band that contains no divergence.
    std::vector<std::string> bounds = VelmUtil::splitString(stage.bandText, "-");
    stage.band = Band{readInt(bounds, 0), readInt(bounds, 1)};
    return stage;
}

Route parseRoute(const MasterRow& row) {
    return Route{readInt(row, 0), readInt(row, 1), readText(row, 2), readBroken(row, 3), readInt(row, 5)};
}

Tutorial parseTutorial(const MasterRow& row) {
    return Tutorial{readInt(row, 0), readInt(row, 1), readText(row, 2), readText(row, 3)};
}

// Rows in file order; an empty line is no record.
template <typename Record, typename Parse>
std::vector<Record> parseAll(const MasterTable& table, Parse parse) {
    std::vector<Record> records;
    for (const MasterRow& row : table)
        if (!row.empty())
            records.push_back(parse(row));
    return records;
}

// The first of each id, as a lookup in file order finds it.
template <typename Record> std::unordered_map<int, size_t> indexById(const std::vector<Record>& records) {
    std::unordered_map<int, size_t> byId;
    // emplace leaves an existing key alone, which is what makes the first row win: ids 7, 9, 7
    // give 7 at position 0 and 9 at position 1. Assigning through the brackets would let the last
    // row win.
    for (size_t i = 0; i < records.size(); ++i)
        byId.emplace(records[i].id, i);
    return byId;
}

// Null for a negative id, which is no row of any master, and for an id the master does not have.
template <typename Record>
const Record* findById(const std::vector<Record>& records, const std::unordered_map<int, size_t>& byId,
                       int id) {
    auto found = id < 0 ? byId.end() : byId.find(id);
    return found == byId.end() ? nullptr : &records[found->second];
}

template <typename Record> const Record& orEmpty(const Record* record) {
    // One empty record for each record type, static so that the returned reference stays valid
    // after the call.
    static const Record empty;
    return record ? *record : empty;
}

const std::vector<const Stage*>& findBranches(const std::unordered_map<int, std::vector<const Stage*>>& map,
                                              int routeId) {
    // Static for the same reason, as the caller receives a reference. Looking up with find also
    // keeps a query for an unknown route from adding an entry.
    static const std::vector<const Stage*> none;
    auto found = map.find(routeId);
    return found == map.end() ? none : found->second;
}

} // namespace

std::string BrokenText::getShown() const {
    return VelmUtil::createChLineString(text, breakAfter);
}

int Product::getPutCost(bool lastStage) const {
    return lastStage && lastStageSlot != 0 ? lastStageCost : putCost;
}

bool Stage::hasWellFormedBand() const {
    // Works on the raw text because the parsed band cannot tell a missing bound from a written 0:
    // "5-" and "5-0" both read as 5 to 0. Whether the bounds are numbers or in order is not
    // tested.
    std::vector<std::string> bounds = VelmUtil::splitString(bandText, "-");
    return bounds.size() == 2 && !bounds[0].empty() && !bounds[1].empty();
}

const Masters& Masters::shared() {
    return VelmGlobalData::sharedManager()->getMasters();
}

Masters Masters::load() {
    Masters masters =
        parse(VelmUtil::loadSomeCSV(MasterFiles::PRODUCT), VelmUtil::loadSomeCSV(MasterFiles::MATERIAL),
              VelmUtil::loadSomeCSV(MasterFiles::STAGE), VelmUtil::loadSomeCSV(MasterFiles::ROUTE),
              VelmUtil::loadSomeCSV(MasterFiles::TUTORIAL));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = "events/";
    // The listed paths must start with the folder, since its length is cut off blindly:
    // "events/a.txt" is stored under "a.txt", the form getScriptPageCount expects.
    for (const std::string& path : files->listFiles("events"))
        masters.scriptPages[path.substr(folder.size())] = ScriptPages::count(files->getStringFromFile(path));
    return masters;
}

int Masters::getScriptPageCount(const std::string& name) const {
    auto found = scriptPages.find(name);
    return found == scriptPages.end() ? 0 : found->second;
}

Masters Masters::parse(const MasterTable& productRows, const MasterTable& materialRows,
                       const MasterTable& stageRows, const MasterTable& routeRows,
                       const MasterTable& tutorialRows) {
    Masters masters;
    masters.products = parseAll<Product>(productRows, parseProduct);
    masters.materials = parseAll<Material>(materialRows, parseMaterial);
    // A stage row without its route column belongs to no route.
    for (const MasterRow& row : stageRows) {
        // The route id is column 2, so a row needs at least three columns. Without this test a
        // shorter row would read route 0 and become a branch of that route.
        if (row.size() > 2)
            masters.stages.push_back(parseStage(row));
        else if (!row.empty())
            engine::Log::format(logTag, "stage row %s has no route; skipped", readText(row, 0).c_str());
    }
    masters.routes = parseAll<Route>(routeRows, parseRoute);
    masters.tutorials = parseAll<Tutorial>(tutorialRows, parseTutorial);
    // Must follow the last push_back, because a growing stage vector would move its records and
    // leave the branch pointers dangling.
    masters.index();
    return masters;
}

// Meant to run once on a fresh object: the id maps are replaced, but the branch lists are appended
// to, so a second run would list each branch twice.
void Masters::index() {
    productById = indexById(products);
    materialById = indexById(materials);
    routeById = indexById(routes);
    tutorialById = indexById(tutorials);
    for (const Stage& stage : stages) {
        branchesByRoute[stage.routeId].push_back(&stage);
        branchesByDestination[stage.destination].push_back(&stage);
    }
}

const Product& Masters::getProduct(int id) const {
    return orEmpty(findProduct(id));
}

const Product* Masters::findProduct(int id) const {
    return findById(products, productById, id);
}

const Tutorial* Masters::findTutorial(int id) const {
    return findById(tutorials, tutorialById, id);
}

const Material& Masters::getMaterial(int id) const {
    return orEmpty(findById(materials, materialById, id));
}

bool Masters::hasRoute(int id) const {
    // Tests the lookup itself, since the record from getRoute cannot show whether the route is
    // missing or merely holds zeros.
    return findById(routes, routeById, id) != nullptr;
}

const Route& Masters::getRoute(int id) const {
    return orEmpty(findById(routes, routeById, id));
}

const Tutorial& Masters::getTutorial(int id) const {
    return orEmpty(findTutorial(id));
}

const std::vector<const Stage*>& Masters::getBranches(int routeId) const {
    return findBranches(branchesByRoute, routeId);
}

const std::vector<const Stage*>& Masters::getBranchesInto(int routeId) const {
    return findBranches(branchesByDestination, routeId);
}

int Masters::getStageId(int routeId) const {
    const std::vector<const Stage*>& branches = getBranches(routeId);
    return branches.empty() ? 0 : branches.front()->stageId;
}

std::vector<const Route*> Masters::getOrdinaryRoutes() const {
    std::vector<const Route*> ordinary;
    for (const Route& route : routes)
        if (!route.isEnding())
            ordinary.push_back(&route);
    return ordinary;
}

int Masters::findDestination(int routeId, int divergence) const {
    // Where bands overlap, the earlier row wins: with 0-10 before 10-20, divergence 10 takes the
    // first. Malformed bands take part as parsed, unlike in getMaxDivergence.
    for (const Stage* branch : getBranches(routeId))
        if (branch->band.contains(divergence))
            return branch->destination;
    return RouteIds::NO_BAND;
}

bool Masters::leadsTo(int routeId, int destination) const {
    for (const Stage* branch : getBranches(routeId))
        if (branch->destination == destination)
            return true;
    return false;
}

int Masters::findFirstRouteLeadingTo(int destination) const {
    const std::vector<const Stage*>& into = getBranchesInto(destination);
    return into.empty() ? 0 : into.front()->routeId;
}

int Masters::getMaxDivergence(int routeId) const {
    int maximum = 0;
    int bands = 0;
    for (const Stage* branch : getBranches(routeId)) {
        // A malformed band is passed over without using up one of the counted places, so a later
        // well-formed band can still count.
        if (!branch->hasWellFormedBand() || bands == PlayerLimits::MAX_BANDS_PER_ROUTE)
            continue;
        ++bands;
        // The bands need not be in rising order, so the last one counted may not hold the highest
        // bound.
        maximum = std::max(maximum, branch->band.high);
    }
    return maximum;
}

std::vector<const Material*> Masters::getMaterialsOfLevel(int level) const {
    std::vector<const Material*> found;
    for (const Material& material : materials)
        if (material.level == level)
            found.push_back(&material);
    return found;
}
