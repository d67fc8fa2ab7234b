/*
 * Turns the player's bought products into a scrolling row of cards and reports the chosen one to
 * the parent. calcData fills the products vector, and the table asks for its count and cells by
 * index into that vector, so a change to the vector has to be followed by a reload of the table.
 * Taps and the Enter key meet in chooseCard, which checks the price before it sends the product
 * id. The frame of the arrow keys is an index into the same vector and is drawn when a cell is
 * filled.
 */
#include "game/ProductsSideTableView.h"

#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ButtonKeys.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "game/GameViewEvents.h"
#include "game/ProductsSideTableViewCell.h"

#include <algorithm>
#include <set>

namespace {

constexpr const char* logTag = "ProductsSideTableView";
constexpr const char* sortImages[] = {"Images/game/tableview/sort_button_high_wl.png",
                                      "Images/game/tableview/sort_button_low_wl.png"};
constexpr const char* closeImage = "Images/common/buttons/small_close_button.png";
constexpr float stripWidth = 320;
constexpr float stripHeight = 170;
constexpr float cellWidth = 80;
// Sort and close buttons are the strip's first children after the table; they carry these tags.
constexpr int firstButtonTag = 10001;
// Two sort buttons and the close button, tagged 10001 to 10003. changeTouchableState walks exactly
// this range, so another button needs the next tag and a higher count.
constexpr int buttonCount = 3;
const engine::Color3B activeSortTint{255, 255, 255};
const engine::Color3B idleSortTint{110, 110, 110};

} // namespace

ProductsSideTableView::ProductsSideTableView() {
    // The main scene places the strip by its top-left corner, so the anchor must count.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0, 1));
    setCascadeOpacityEnabled(true);
}

ProductsSideTableView* ProductsSideTableView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new ProductsSideTableView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

bool ProductsSideTableView::setUp(void* param, VelmCallBack* parent) {
    // An int because readInt writes into it. The checks compare it with 1, so other values count
    // as an ordinary stage.
    isLastStage = 0;
    if (param)
        ViewEventParam::readInt(logTag, param, &isLastStage);
    parentCallBack = parent;
    float s = ViewHelper::getScale();
    cellSize = engine::Size(cellWidth * s, stripHeight * s);
    calcData();
    addTable();
    addButtons();
    return true;
}

void ProductsSideTableView::calcData() {
    products.clear();
    // A product id listed twice in the master is offered once, as the row a put of that id charges.
    std::set<int> seen;
    for (const Product& product : Masters::shared().getProducts()) {
        if (!PlayerProgress::isProductBought(product.id))
            continue;
        if (!seen.insert(product.id).second) {
            engine::Log::format(logTag, "product %d is listed twice; the first row counts", product.id);
            continue;
        }
        // Stores the address of the master's own row, which is why the loop variable is a
        // reference: with a copy, the pointers would dangle after each turn. They hold only as
        // long as the master keeps its list in place.
        products.push_back(&product);
    }
    // The sort key is alpha, the number the card shows as its points. The flag is true for low
    // first and false for high first; without either mode the master's order would stay.
    if (sortMode == sortHighFirst || sortMode == sortLowFirst)
        VelmUtil::exchangeSort(products, sortMode == sortLowFirst,
                               [](const Product* product) { return product->alpha; });
}

void ProductsSideTableView::addTable() {
    float s = ViewHelper::getScale();
    // The strip is as large as its table, five points in from either side of the screen.
    engine::Size size(stripWidth * s - 10, stripHeight * s);
    setContentSize(size);
    engine::TableView* table = engine::TableView::create(this, size);
    table->setDirection(engine::ScrollView::Direction::Horizontal);
    table->setCascadeOpacityEnabled(true);
    // Cards that reach past the table's edge are drawn on into the margins instead of being cut
    // off there.
    table->setClippingToBounds(false);
    table->setDelegate(this);
    // Just above the strip's own box, which hangs below its top-left anchor.
    table->setPosition(5, stripHeight * s);
    addChild(table, 0, tableTag);
    // The load calls back into this object for the count, the cell size and the cells, so products
    // and cellSize must be set before addTable runs.
    table->reloadData();
}

void ProductsSideTableView::addButtons() {
    for (int i = 0; i < 2; ++i) {
        // The item's tag i + 1 is 1 or 2, the values of sortHighFirst and sortLowFirst, so onSort
        // can take it as the mode directly. The menu around it gets 10001 or 10002, by which
        // reDrawSortButtons finds it again.
        engine::Menu* sort = ViewHelper::createImageButtonAsSingleWithTag(
            sortImages[i], [this](engine::Ref* sender) { onSort(sender); }, i + 1, engine::Size(80, 45));
        ViewHelper::setOrigin(sort, 100.0f * float(i) + 120, 410);
        addChild(sort, 0, firstButtonTag + i);
    }
    reDrawSortButtons();
    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        closeImage, [this](engine::Ref* sender) { onCloseProductsSideTableView(sender); },
        engine::Size(45, 45));
    ViewHelper::setOrigin(close, 34, 410);
    addChild(close, 0, firstButtonTag + 2);
    ButtonKeys::attachCloseButton(this, close, [this](const engine::KeyEvent& event) { onKey(event); });
}

engine::TableView* ProductsSideTableView::getTable() const {
    return dynamic_cast<engine::TableView*>(getChildByTag(tableTag));
}

void ProductsSideTableView::reloadTableData() {
    calcData();
    if (engine::TableView* table = getTable())
        table->reloadDataAndResetOffset();
}

void ProductsSideTableView::shouldReloadData() {
    engine::TableView* table = getTable();
    if (!table)
        return;
    // Read before the reload and put back after it without animation, so a redraw does not move
    // the row under the player's finger.
    engine::Vec2 offset = table->getContentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
}

void ProductsSideTableView::onSort(engine::Ref* sender) {
    VelmSoundManager::sharedManager()->playCommonCategoryChangeSound();
    auto* item = dynamic_cast<engine::Node*>(sender);
    // Pressing the order already in use still plays the sound but leaves the list and its scroll
    // position alone.
    if (!item || item->getTag() == sortMode)
        return;
    // Set before the two calls below, since the tinting and calcData both read sortMode.
    sortMode = item->getTag();
    reDrawSortButtons();
    reloadTableData();
}

void ProductsSideTableView::reDrawSortButtons() {
    // The order in use is drawn in full colour; the other is dimmed, as a choice not taken.
    for (int i = 0; i < 2; ++i) {
        // Menu i stands for mode i + 1: with sortMode 2, the second button is drawn in full white
        // and the first is tinted to 110. The tint goes to the picture of the item, which is the
        // menu's first child.
        auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(firstButtonTag + i));
        if (!menu || menu->getChildren().empty())
            continue;
        auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().front());
        if (item && item->getNormalImage())
            item->getNormalImage()->setColor(i + 1 == sortMode ? activeSortTint : idleSortTint);
    }
}

void ProductsSideTableView::onCloseProductsSideTableView(engine::Ref*) {
    VelmSoundManager::sharedManager()->playCommandButtonSound();
    if (parentCallBack)
        parentCallBack->eventFromView(GameViewEvents::CLOSE_PRODUCTS_SIDE_TABLE, nullptr);
    // Comes after the report to the parent, because the removal may release this object and no
    // member may be used after it.
    removeFromParent();
}

void ProductsSideTableView::changeTouchableState(bool value) {
    if (engine::TableView* table = getTable())
        table->setTouchEnabled(value);
    for (int tag = firstButtonTag; tag < firstButtonTag + buttonCount; ++tag)
        if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag)))
            menu->setEnabled(value);
}

int ProductsSideTableView::checkProductStateForLastStage(int productId) {
    switch (PlayerProgress::checkLastStagePut(Masters::shared().getProduct(productId))) {
    case PlayerProgress::LastStagePut::CAN_PUT:
        return stateCanPut;
    case PlayerProgress::LastStagePut::SHORT_OF_FUEL:
        return stateShortOfFuel;
    // Whatever is neither of the two named results counts as a product that cannot be put here.
    default:
        return stateInvalid;
    }
}

// The −1 works as a refusal because chooseCard tests for a negative cost before it looks at the
// fuel. On an ordinary stage no product is refused here, so the fuel alone decides.
int ProductsSideTableView::getCostToPut(const Product& product) const {
    if (isLastStage == 1 && checkProductStateForLastStage(product.id) != stateCanPut)
        return -1;
    return product.getPutCost(isLastStage == 1);
}

void ProductsSideTableView::scrollViewDidScroll(engine::ScrollView*) {}

void ProductsSideTableView::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (cell)
        chooseCard(cell->getIdx());
}

void ProductsSideTableView::onKey(const engine::KeyEvent& event) {
    using Key = engine::KeyEvent::Key;
    engine::TableView* table = getTable();
    // While the strip slides away for the warp it takes no key, as it takes no touch.
    if (!table || !table->isTouchEnabled())
        return;
    if (event.key == Key::LEFT || event.key == Key::RIGHT)
        moveFocus(event.key == Key::LEFT ? -1 : 1);
    else if (event.key == Key::ENTER && focusedCard >= 0)
        chooseCard(focusedCard);
}

void ProductsSideTableView::moveFocus(int step) {
    // An empty list must leave here: the clamp below would get −1 as its upper bound, which
    // std::clamp does not allow.
    if (products.empty())
        return;
    // The index stops at both ends and does not wrap: with five cards, a step right from 4 stays
    // at 4 and a step left from 0 stays at 0.
    focusedCard = focusedCard < 0 ? 0 : std::clamp(focusedCard + step, 0, int(products.size()) - 1);
    VelmSoundManager::sharedManager()->playCommonCategoryChangeSound();
    // Scrolling comes first because shouldReloadData keeps the offset it finds. The reload then
    // moves the frame, as tableCellAtIndex sets it for each cell it fills.
    scrollToFocus();
    shouldReloadData();
}

void ProductsSideTableView::scrollToFocus() {
    // Used without a test: onKey, where the focus movement starts, has already returned if there
    // is no table.
    engine::TableView* table = getTable();
    const float cardLeft = float(focusedCard) * cellSize.width;
    const float viewWidth = table->getViewSize().width;
    // The offset is the content's shift: −x shows the content from x on.
    float shown = -table->getContentOffset().x;
    // Moves the view no further than needed. At scale 1 the view is 310 wide and a card 80, so for
    // card 4 the bounds are 320 + 80 − 310 = 90 and 320: a view starting at 0 moves to 90, one
    // starting at 200 stays. The bounds are in order only while a card is no wider than the view.
    shown = std::clamp(shown, cardLeft + cellSize.width - viewWidth, cardLeft);
    table->setContentOffset(engine::Vec2(-shown, table->getContentOffset().y), false);
}

void ProductsSideTableView::chooseCard(ssize_t idx) {
    if (!parentCallBack || idx < 0 || size_t(idx) >= products.size())
        return;
    const Product& product = *products[size_t(idx)];
    int cost = getCostToPut(product);
    // An unaffordable card is simply not taken; its icon tells why.
    if (cost < 0 || !PlayerProgress::hasFuel(cost))
        return;
    Variant id(product.id);
    // The id lives on this stack frame, so the parent has to read it during the call and must not
    // keep the pointer.
    parentCallBack->eventFromView(GameViewEvents::PRODUCT_CELL_SELECTED, &id);
    // The parent may have spent fuel during the call, so the visible cards are filled again to
    // bring their icons up to date.
    shouldReloadData();
}

engine::Size ProductsSideTableView::tableCellSizeForIndex(engine::TableView*, ssize_t) {
    return cellSize;
}

engine::TableViewCell* ProductsSideTableView::tableCellAtIndex(engine::TableView* table, ssize_t idx) {
    // A recycled cell already has its children. Only a new one goes through initCell, which must
    // come before its first reDrawCell.
    auto* cell = dynamic_cast<ProductsSideTableViewCell*>(table->dequeueCell());
    if (!cell) {
        cell = ProductsSideTableViewCell::create();
        cell->initCell();
    }
    // An index outside the list is drawn from this default-made row, so the vector is not read
    // past its end.
    static const Product empty;
    bool inRange = idx >= 0 && size_t(idx) < products.size();
    cell->reDrawCell(inRange ? *products[size_t(idx)] : empty, cellSize, isLastStage == 1);
    // Follows reDrawCell because the frame is drawn round the background that call places. It runs
    // for unframed cells too, since a recycled one may still show its old frame.
    cell->setFocused(idx == focusedCard);
    return cell;
}

ssize_t ProductsSideTableView::numberOfCellsInTableView(engine::TableView*) {
    return ssize_t(products.size());
}

void ProductsSideTableView::eventFromView(const char*, void*) {}
