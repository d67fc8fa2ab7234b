#pragma once

#include "core/VelmTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct Product;

// The player's progress as the game changes it, kept in the settings store (GameStore, SavedKeyTable):
// fuel, the route and its progress, the amplifier and modules, what was found, the materials on the
// field, boosts and their clocks, the warp, tutorials and the event handed to the next scene. Each
// operation that writes several values writes them as one store group, and says whether it took effect.
// Nothing is cached: the host activity and another process may write the same store. Main thread only.
class PlayerProgress {
public:
    // ---- fuel and boost items ----
    static int getFuel();
    // Without a lower bound: callers check hasFuel before spending.
    static void addFuel(int delta);
    static bool hasFuel(int amount);
    static int getBoostItems();
    // Never below 0.
    static void addBoostItems(int delta);

    // ---- the route and its progress ----
    static int getRouteId();
    static void setRouteId(int routeId);
    // Products put on the route, 0 to PlayerLimits::MAX_EXP.
    static int getExperience();
    static bool isExperienceFull();
    static int getDivergence();
    static bool isRouteFound(int routeId);
    static void markRouteFound(int routeId);
    static bool isLastStageSlotPut(int slot);
    // Whether the last stage takes the product now: only slot products, each slot once, for their cost.
    enum class LastStagePut { CAN_PUT, SHORT_OF_FUEL, INVALID };
    static LastStagePut checkLastStagePut(const Product& product);
    // One experience point more, at most PlayerLimits::MAX_EXP.
    static void addExperience();
    // Adds the points, capped at the route's highest band bound (Masters::getMaxDivergence).
    static void addDivergence(int points);
    // Puts the product on stage: spends its cost, marks its last-stage slot, adds one experience point and
    // its α to the divergence, as one group. False, with nothing written, when the fuel does not suffice.
    // The caller may hold a group of its own around it (the warp a sixth put starts).
    static bool put(const Product& product, bool lastStage);

    // ---- the warp ----
    // WarpKinds::ROUTE_END stores the next route (from the route and its divergence), marks it found and
    // queues its entry event; WarpKinds::TIME_LINE moves to the chosen route. Both then reset the route's
    // progress (divergence, experience, the last-stage slots), all as one group. Any other kind stores
    // nothing and gives false.
    static bool startWarp(int kind, int chosenRoute = 0);
    // The route an ending sends the player back to: the one the warp into it left; for a store from
    // before the warps kept it (or whose route does not lead there), the first route leading to it.
    static int getRouteBeforeEnding(int endingId);

    // ---- the amplifier, products and modules ----
    // Archive slot 1.
    static int getAmplifierLevel();
    // Spends the cost and raises the level by one, as one group; false when the fuel does not suffice.
    static bool raiseAmplifier(int cost);
    static bool isProductFound(int productId);
    // True when the product was not found before.
    static bool markProductFound(int productId);
    static bool isProductBought(int productId);
    // Spends the module's price and marks it bought, as one group; false when it is bought already or the
    // fuel does not suffice.
    static bool buyModule(const Product& product);

    // ---- materials on the field ----
    struct FieldMaterial {
        int materialId = 0;
        int slot = 0;
    };
    // The stored field as written, "materialId_slot" each; callers check each entry.
    static std::vector<std::string> getFieldEntries();
    static void addFieldMaterial(const FieldMaterial& material);
    // The first entry equal to this one leaves the stored field.
    static void removeFieldEntry(const std::string& entry);
    // Takes the material from the stored field and adds its fuel, as one group; false, with nothing
    // changed, when the store refused the writes (a full disk).
    static bool collect(const FieldMaterial& material, int fuel);
    static std::string createFieldEntry(const FieldMaterial& material);
    static uint32_t getLastMaterialTime();
    static bool hasLastMaterialTime();
    static void setLastMaterialTime(uint32_t seconds);

    // ---- boosts ----
    // The end of the running boost (or of the last one) as seen at now. A boost that began later than now
    // began before the clock went back: it begins again now, for no longer than it was to run, and is
    // stored so.
    static uint32_t getBoostFinishTime(uint32_t now);
    // Takes one boost item and runs the boost for seconds from now (or from the end of the running one),
    // as one group; the new finish time, or 0 with nothing written when no item is left.
    static uint32_t startBoost(uint32_t now, uint32_t seconds);
    // When the movie's and the share's cool-downs began, as seen at now: a time later than now (the clock
    // went back) counts as now and is stored so, so that a cool-down is never cut short nor left waiting.
    static uint32_t getLastMovieTime(uint32_t now);
    static void setLastMovieTime(uint32_t seconds);
    static uint32_t getLastShareGrantTime(uint32_t now);
    // The host's report of a posted share (written by the host activity).
    static bool isShareReported();
    // Clears the host's report; with grant, also stores the grant's time and adds one boost item, as one
    // group.
    static void settleShareReport(bool grant, uint32_t now);

    // ---- tutorials, review prompts, the welcome back ----
    // A done tutorial holds its own id, so tutorial 0 always reads as not done.
    static int getTutorialState(int tutorialId);
    static void markTutorialDone(int tutorialId);
    static int getReviewCount();
    static void setReviewCount(int count);
    // When the game last went to the background or quit; taken (removed) by the read.
    static bool takeLastSeenTime(uint32_t* seconds);
    static void setLastSeenTime(uint32_t seconds);

    // ---- the event handed to the next scene ----
    struct QueuedEvent {
        int invokeScene = 0;
        int eventType = 0;
        std::string fileName;
    };
    static QueuedEvent getQueuedEvent();
    static bool hasQueuedEvent();
    static void queueEvent(const QueuedEvent& event);
    static void clearQueuedEvent();

    // ---- the reader ----
    static std::vector<std::string> getReadPages(const std::string& scriptName);
    static void setReadPages(const std::string& scriptName, const std::vector<std::string>& pages);
    // The page a queued event was left on; 0 when none is kept.
    static int getEventPage(const std::string& scriptName);
    static void setEventPage(const std::string& scriptName, int page);
    static void clearEventPage(const std::string& scriptName);
};
