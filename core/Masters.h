#pragma once

#include "core/VelmTypes.h"

#include <string>
#include <unordered_map>
#include <vector>

// The five master files as typed records, parsed once when the global state is set up, and the questions
// the game asks of them (which branches lead on from a route, where a divergence leads). A record a
// lookup does not find reads as the empty record: every number 0, every text "", as a missing master row
// always has. Records live as long as the masters.

// A line break after as many characters as the master says (0: none), for the texts views show.
struct BrokenText {
    std::string text;
    int breakAfter = 0;
    // The text with its line break.
    std::string getShown() const;
};

struct Product {
    int id = 0;
    BrokenText name;
    BrokenText description;
    // Fuel to buy the product as a module on the power-up screen.
    int modulePrice = 0;
    // The world-line points one put adds; also the product list's sort key.
    int alpha = 0;
    // Fuel to put the product on stage (the last stage's rule: getPutCost).
    int putCost = 0;
    // 1–6 for a product of the last stage's six slots, 0 for none.
    int lastStageSlot = 0;

    // What one put costs: a slot product in the last stage costs lastStageCost.
    int getPutCost(bool lastStage) const;
    static constexpr int lastStageCost = 1000;
};

struct Material {
    int id = 0;
    BrokenText name;
    // The emotion amplifier level the material appears at.
    int level = 0;
};

// A divergence band, both bounds inclusive.
struct Band {
    int low = 0;
    int high = 0;
    bool contains(int divergence) const { return low <= divergence && divergence <= high; }
};

// One branch of a route: where it leads when the route ends with a divergence inside its band.
struct Stage {
    int rowId = 0;
    // The stage look (pictures, music) of the route.
    int stageId = 0;
    int routeId = 0;
    int destination = 0;
    // The band as written, "low-high", and as read (a missing bound reads 0).
    std::string bandText;
    Band band;
    BrokenText choice;
    // True when bandText is two non-empty bounds joined by "-".
    bool hasWellFormedBand() const;
};

struct Route {
    int id = 0;
    int year = 0;
    std::string shortName;
    BrokenText title;
    // 0 for an ordinary route; non-zero for an ending.
    int endingNumber = 0;
    bool isEnding() const { return endingNumber != 0; }
};

struct Tutorial {
    int id = 0;
    // 0: a common dialog of title and message; otherwise a text tutorial of this layout kind.
    int presentation = 0;
    // The dialog's title, or the text tutorial's layout values joined by "+".
    std::string title;
    // The dialog's lines joined by "+", or the text tutorial's pages joined by "-".
    std::string message;
};

// The five packaged master files.
namespace MasterFiles {
inline constexpr const char* PRODUCT = "csv/product_master.csv";
inline constexpr const char* MATERIAL = "csv/material_master.csv";
inline constexpr const char* STAGE = "csv/stage_master.csv";
inline constexpr const char* ROUTE = "csv/route_master.csv";
inline constexpr const char* TUTORIAL = "csv/tutorial_master.csv";
} // namespace MasterFiles

class Masters {
public:
    Masters() = default;
    // The indexes point into the records: a move keeps them, a copy would not.
    Masters(const Masters&) = delete;
    Masters& operator=(const Masters&) = delete;
    Masters(Masters&&) = default;
    Masters& operator=(Masters&&) = default;

    // The masters of the running game (VelmGlobalData's).
    static const Masters& shared();
    // The five packaged masters and the event scripts' page counts, read through the resources folder.
    static Masters load();
    // Parses the five tables; rows in file order.
    static Masters parse(const MasterTable& products, const MasterTable& materials, const MasterTable& stages,
                         const MasterTable& routes, const MasterTable& tutorials);

    const std::vector<Product>& getProducts() const { return products; }
    const std::vector<Material>& getMaterials() const { return materials; }
    const std::vector<Stage>& getStages() const { return stages; }
    const std::vector<Route>& getRoutes() const { return routes; }
    const std::vector<Tutorial>& getTutorials() const { return tutorials; }

    // The first record of the id in file order; the empty record when there is none.
    const Product& getProduct(int id) const;
    const Material& getMaterial(int id) const;
    const Route& getRoute(int id) const;
    const Tutorial& getTutorial(int id) const;
    bool hasRoute(int id) const;
    // The record, or null when the master has none of the id.
    const Product* findProduct(int id) const;
    const Tutorial* findTutorial(int id) const;

    // The route's branches in file order.
    const std::vector<const Stage*>& getBranches(int routeId) const;
    // The branches that lead to the route, in file order.
    const std::vector<const Stage*>& getBranchesInto(int routeId) const;
    // The stage look of the route: its first branch's; 0 when it has none.
    int getStageId(int routeId) const;
    // The routes that are not endings, in file order.
    std::vector<const Route*> getOrdinaryRoutes() const;
    // The destination of the route's first branch whose band holds the divergence; noBandDestination when
    // none does.
    int findDestination(int routeId, int divergence) const;
    bool leadsTo(int routeId, int destination) const;
    // The route of the first branch in file order that leads to the destination; 0 when none does.
    int findFirstRouteLeadingTo(int destination) const;
    // The highest bound of the route's first PlayerLimits::MAX_BANDS_PER_ROUTE well-formed bands; 0 when
    // it has none.
    int getMaxDivergence(int routeId) const;
    // The materials that appear at the amplifier level, in file order.
    std::vector<const Material*> getMaterialsOfLevel(int level) const;
    // The pages a player can reach in the packaged script "events/<name>", 1 to this; 0 when the game has
    // no such script (and for masters parsed without scripts).
    int getScriptPageCount(const std::string& name) const;
    void setScriptPageCounts(std::unordered_map<std::string, int> counts) { scriptPages = std::move(counts); }

private:
    void index();

    std::vector<Product> products;
    std::vector<Material> materials;
    std::vector<Stage> stages;
    std::vector<Route> routes;
    std::vector<Tutorial> tutorials;
    std::unordered_map<int, size_t> productById;
    std::unordered_map<int, size_t> materialById;
    std::unordered_map<int, size_t> routeById;
    std::unordered_map<int, size_t> tutorialById;
    std::unordered_map<int, std::vector<const Stage*>> branchesByRoute;
    std::unordered_map<int, std::vector<const Stage*>> branchesByDestination;
    std::unordered_map<std::string, int> scriptPages;
};
