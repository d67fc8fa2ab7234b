#pragma once

#include "core/Masters.h"
#include "core/VelmTypes.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <map>
#include <string>

class VelmCallBack;

// The game's one global state: the screen-scale values every view lays itself out with, the five master
// tables, the root scene, and the boost-item billing information from the host activity. Its static
// operations wrap the saved-state store for the game's counters and flags; none caches a counter.
// Main thread only.
class VelmGlobalData : public engine::Ref {
public:
    // The one instance, created and set up on the first call; it lives for the process.
    static VelmGlobalData* sharedManager();
    // Drops the instance so the next sharedManager() builds it afresh (tests, shutdown).
    static void destroyInstance();

    float getScreenScale() const { return screenScale; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    const engine::Vec2& getVisibleOrigin() const { return visibleOrigin; }
    const engine::Vec2& getWinOffset() const { return winOffset; }
    // The root scene registers itself here when it is set up; not owned. It must unregister (null)
    // before it goes away.
    void setRootScene(VelmCallBack* scene) { rootScene = scene; }
    VelmCallBack* getRootScene() const { return rootScene; }

    const MasterTable& getProductTable() const { return productTable; }
    const MasterTable& getMaterialTable() const { return materialTable; }
    const MasterTable& getStageTable() const { return stageTable; }
    const MasterTable& getRouteTable() const { return routeTable; }
    const MasterTable& getTutorialTable() const { return tutorialTable; }
    // The same five masters as typed records.
    const Masters& getMasters() const { return masters; }
    // Loads the five masters: product, material, stage, route, tutorial.
    void initData();

    // The engine's window size in design units.
    static engine::Size getWinSize();

    static int getMoney();
    // Stores fuel + delta without a lower bound; callers check checkIsEnoughMoney before spending.
    static void addMoney(int delta);
    static bool checkIsEnoughMoney(int amount);
    static int getCurrentPurchaseItemValue();
    // Boost items never drop below 0.
    static void addPurchaseItemValue(int delta);
    static int checkArchive(int slot);
    static void setArchive(int slot, int value);
    // A done tutorial holds its own id, so tutorial 0 always reads as not done.
    static int getTutorialState(int id);
    static void setTutorialState(int id);
    static bool checkRoute(int id);
    static void setRoute(int id);
    static int getCurrentStageId();
    // Column 1 of the first stage row of the route; 0 when the route has none.
    static int calcCurrentStageIdFromRouteId(int routeId);
    // The route's year; 0 when the route is not in the master.
    static int getGameDateYearFromRouteId(int routeId);
    // kind 1: "e<id>_start.txt", any other kind: "e<id>_enter.txt".
    static std::string createEventFileName(int id, int kind);
    // Replaces the event the next scene plays at its start.
    static void saveEventInfoForCrossScene(int invokeScene, int eventType, const std::string& fileName);
    // Seconds after a share's grant before the next share can earn an item.
    static constexpr uint32_t shareCoolDownSeconds = 900;
    // Grants the boost item of a share the host reported; true when one was granted. A report within the
    // cool-down of the last grant (a second answer to a burst of asks) is cleared without an item.
    static bool pollingShareBoost();

    // Boost count → displayed price: the host's answer, or the default prices before any answer.
    static std::map<int, std::string> getPurchaseBillingItemInfo();
    // Boost count → store product id: 5 → boost_5, 11 → boost_11, 18 → boost_18.
    static std::map<int, std::string> getPurchaseItemIds();
    // The store product ids joined by "@": boost_5@boost_11@boost_18.
    static std::string getPurchaseItemIdsAsString();
    // Takes the host's item list: entries joined by "@", fields "productId#any#price".
    static void setPurchaseBillingItemInfo(const std::string& info);

    // Rows by id; a negative id gives the empty row at once.
    static MasterRow getProductInfoFromId(int id);
    static MasterRow getMaterialInfoFromId(int id);
    static MasterRow getRouteInfoFromId(int id);
    static MasterRow getTutorialInfo(int id);

protected:
    VelmGlobalData() = default;
    ~VelmGlobalData() override = default;
    // Run once by sharedManager right after construction: screen values, pending share, masters.
    virtual bool setUp();

private:
    VelmCallBack* rootScene = nullptr;
    float screenScale = 1;
    MasterTable materialTable;
    MasterTable productTable;
    MasterTable stageTable;
    MasterTable routeTable;
    MasterTable tutorialTable;
    Masters masters;
    std::map<int, std::string> billingItemPrices;
    std::map<int, std::string> billingItemIds;
    float scaleX = 1;
    float scaleY = 1;
    engine::Vec2 visibleOrigin;
    engine::Vec2 winOffset;
};
