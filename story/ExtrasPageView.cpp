/*
 * Builds a paged grid screen and redraws it as the player turns pages. A subclass gathers its
 * items, then calls setUpFrame, which works out rows and pages from the visible height, adds the
 * fixed parts and draws the first page. Every redraw goes through drawPage, which empties the
 * tagged item layer and calls the subclass's drawItem for each item of the current page. The item
 * layer and the page label are found again by tag, not held as pointers.
 */
#include "story/ExtrasPageView.h"

#include "core/VelmSoundManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/ButtonKeys.h"
#include "framework/ViewHelper.h"
#include "story/StoryFiles.h"

#include <algorithm>

namespace {

constexpr int systemFontType = 1;
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B grey{128, 128, 128};
constexpr engine::Color3B backdropTint{10, 20, 40};
constexpr float titleBand = 50;
constexpr float buttonHeight = 43;
// The lowest cell's bottom: clear of the buttons and the page number.
constexpr float contentBottom = ExtrasPageView::buttonY + buttonHeight / 2 + 22;

// A one-item image menu of the size with its picture centred on (x, y).
void placeButton(engine::Menu* button, const engine::Size& size, float x, float y) {
    // The menu draws its picture half a size below and left of its position, so the position is
    // moved up and right by as much: a 60 by 43 button meant for (40, 88) is set at (70, 109.5).
    ViewHelper::setCenter(button, x + size.width / 2, y + size.height / 2);
}

} // namespace

bool ExtrasPageView::setUpFrame(const std::string& title, const Grid& grid) {
    setLocalZOrder(viewZOrder);
    columns = std::max(1, grid.columns);
    itemCount = grid.itemCount;
    cellWidth = grid.cellWidth;
    cellHeight = grid.cellHeight;
    const float top = ViewHelper::getVisibleHeight();
    contentTop = top - titleBand;
    // Only whole rows count. With a visible height of 480 the content runs from 430 down to 131.5,
    // so cells 46 high give 298.5 / 46, cut to 6 rows. cellHeight is a divisor and must be above
    // zero.
    rowsPerPage = std::max(1, int((contentTop - contentBottom) / cellHeight));
    // Rounds up: 8 items at 6 a page give (8 + 5) / 6 = 2 pages. An empty list still has one page,
    // which keeps the clamp in showPage valid.
    pageCount = std::max(1, (itemCount + getItemsPerPage() - 1) / getItemsPerPage());

    if (engine::Sprite* backdrop = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY)) {
        backdrop->setColor(backdropTint);
        addChild(backdrop);
    }
    if (engine::Label* heading = ViewHelper::createTextLabel(title, systemFontType, white, 16)) {
        ViewHelper::setCenter(heading, 160, top - titleBand / 2);
        addChild(heading);
    }
    // Must be added before drawPage runs, which uses this layer without a null check.
    addChild(engine::Layer::create(), 0, itemLayerTag);

    ButtonKeys::attachCloseButton(
        this, addTextButton(
                  this, "閉じる", [this] { close(); }, 80, 160, buttonY, 11, closeButtonTag));
    if (pageCount > 1) {
        const engine::Size pageButtonSize(60, buttonHeight);
        // Turning wraps at both ends. Adding pageCount keeps the sum from going negative: back
        // from page 0 of 3 is (0 - 1 + 3) % 3 = 2.
        auto turn = [this](int step) {
            VelmSoundManager::playCommandButtonSound();
            showPage((currentPage + step + pageCount) % pageCount);
        };
        engine::Menu* previous = ViewHelper::createImageButtonAsSingle(
            StoryFiles::BUTTON_PREV, [turn](engine::Ref*) { turn(-1); }, pageButtonSize);
        placeButton(previous, pageButtonSize, 40, buttonY);
        addChild(previous);
        engine::Menu* next = ViewHelper::createImageButtonAsSingle(
            StoryFiles::BUTTON_NEXT, [turn](engine::Ref*) { turn(1); }, pageButtonSize);
        placeButton(next, pageButtonSize, 280, buttonY);
        addChild(next);
        if (engine::Label* pageLabel = ViewHelper::createTextLabel("", systemFontType, white, 10))
            addChild(pageLabel, 0, pageLabelTag);
    }
    // Calls the subclass's drawItem, so whatever that reads must be filled in before setUpFrame is
    // called.
    drawPage();
    setTouchListener(ViewHelper::createSwallowingTouchListener());
    return true;
}

engine::Menu* ExtrasPageView::addTextButton(engine::Node* parent, const std::string& text,
                                            const std::function<void()>& pressed, float width, float x,
                                            float y, float fontSize, int tag, bool enabled) {
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        StoryFiles::BUTTON_EMPTY_LONG, [pressed](engine::Ref*) { pressed(); },
        engine::Size(width, buttonHeight));
    placeButton(button, engine::Size(width, buttonHeight), x, y);
    parent->addChild(button, 0, tag);
    // The menu's first child is its one item, and it is the item, not the menu, that is switched
    // off.
    static_cast<engine::MenuItem*>(button->getChildren().front())->setEnabled(enabled);
    if (engine::Label* label =
            ViewHelper::createTextLabel(text, systemFontType, enabled ? white : grey, fontSize)) {
        ViewHelper::setCenter(label, x, y);
        parent->addChild(label);
    }
    return button;
}

void ExtrasPageView::showPage(int page) {
    // A page out of range goes to the nearest end. The page is redrawn even when the number stays
    // the same, which lets a subclass refresh its items.
    currentPage = std::clamp(page, 0, pageCount - 1);
    drawPage();
}

void ExtrasPageView::drawPage() {
    engine::Node* layer = getChildByTag(itemLayerTag);
    layer->removeAllChildren();
    const int first = currentPage * getItemsPerPage();
    const float left = 160 - cellWidth * float(columns) / 2;
    // Cells fill left to right, then downward. With one column and 6 rows, item 7 falls on page 1
    // as cell 1, the second row from the top.
    for (int i = first; i < std::min(itemCount, first + getItemsPerPage()); ++i) {
        const int cell = i - first;
        const float x = left + cellWidth * (float(cell % columns) + 0.5f);
        const float y = contentTop - cellHeight * (float(cell / columns) + 0.5f);
        drawItem(layer, i, x, y);
    }
    // There is no label when everything fits on one page.
    if (auto* label = static_cast<engine::Label*>(getChildByTag(pageLabelTag))) {
        label->setString(std::to_string(currentPage + 1) + "/" + std::to_string(pageCount) + "頁");
        ViewHelper::setCenter(label, 160, buttonY + buttonHeight / 2 + 9);
    }
}

void ExtrasPageView::close() {
    if (closed)
        return;
    // Set before onClose, so a second close does nothing and the hook runs once.
    closed = true;
    VelmSoundManager::playCommandButtonSound();
    setTouchListener(nullptr);
    onClose();
    // Kept last: leaving the parent may free the view, so no member may be touched after it.
    removeFromParent();
}
