#pragma once

#include "core/Masters.h"
#include "core/VelmCallBack.h"
#include "engine/base/Geometry.h"
#include "engine/runtime/KeyEvent.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"

#include <vector>

namespace engine {
class Ref;
}

// The horizontal strip of product cards the main scene slides in from the bottom tab: every product
// bought as a module, sorted by world-line points, each with its name, points, fuel cost and whether it
// can be put. A tap on an affordable card reports the product; two sort buttons and a close button sit
// above the cards. On a route's last stage only last-stage products can be put, each once, for 1000.
class ProductsSideTableView : public engine::Layer,
                              public VelmCallBack,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate {
public:
    static constexpr int tableTag = 10000;
    // Sort buttons carry their mode as tag.
    static constexpr int sortHighFirst = 1;
    static constexpr int sortLowFirst = 2;
    // checkProductStateForLastStage results.
    static constexpr int stateCanPut = 0;
    static constexpr int stateShortOfFuel = 1;
    static constexpr int stateInvalid = 2;

    // param: an integer Variant*, 1 on the route's last stage. parent: the main scene, not owned.
    static ProductsSideTableView* createWithParamParent(void* param, VelmCallBack* parent);
    static int checkProductStateForLastStage(int productId);

    // Fills the products from the product master and the stored purchases, in sortMode order.
    void calcData();
    // Rebuilds the products and the table from its first card.
    void reloadTableData();
    // Redraws the cards, keeping the scroll offset.
    void shouldReloadData();
    void onSort(engine::Ref* sender);
    void onCloseProductsSideTableView(engine::Ref* sender);
    // While the strip slides away for the warp it takes no touch: no card, sort or close button.
    void changeTouchableState(bool touchable);

    void scrollViewDidScroll(engine::ScrollView* view) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void eventFromView(const char* eventName, void* param) override;

    // The keys beside Escape: Left and Right move the frame between the cards (the first press frames
    // the first card), Enter puts the framed card as a tap on it would.
    void onKey(const engine::KeyEvent& event);
    // The framed card's index, −1 before an arrow key framed one.
    int getFocusedCard() const { return focusedCard; }
    // The cards in their order; the records are the masters'.
    const std::vector<const Product*>& getProducts() const { return products; }
    int getSortMode() const { return sortMode; }

protected:
    ProductsSideTableView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void addTable();
    void addButtons();
    void reDrawSortButtons();
    engine::TableView* getTable() const;
    // The price a tap on this card would charge, or −1 when it cannot be put at all.
    int getCostToPut(const Product& product) const;
    void chooseCard(ssize_t index);
    void moveFocus(int step);
    // Scrolls the table so the framed card is wholly in view.
    void scrollToFocus();

    int isLastStage = 0;
    int sortMode = sortHighFirst;
    int focusedCard = -1;
    VelmCallBack* parentCallBack = nullptr;
    std::vector<const Product*> products;
    engine::Size cellSize;
};
