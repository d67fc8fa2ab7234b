#include "app/AutoPlayer.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "game/BottomTabView.h"
#include "game/GameMainScene.h"
#include "game/HuntMaterialView.h"
#include "game/ProductsSideTableView.h"
#include "game/ProductsSideTableViewCell.h"
#include "host/DesktopMovieOverlay.h"
#include "platform/PurchaseItemView.h"
#include "powerup/PowerUpProductView.h"
#include "powerup/PowerUpView.h"
#include "story/EndingEventView.h"
#include "story/EventSelectView.h"
#include "story/TextEventView.h"
#include "timetravel/InfoView.h"
#include "timetravel/TimeLineView.h"
#include "timetravel/TimeTravelEffectView.h"
#include "tutorial/TextTutorialView.h"

#include <algorithm>
#include <climits>

namespace {

// The last stage's own script, which plays only when the stage is entered again after the dawn.
constexpr const char* lastStageAfterDawnEvent = "e60_start.txt";
constexpr int maxPuts = PlayerLimits::MAX_EXP;
// Frames a drag takes, and the frames left for a scroll view to come to rest after it.
constexpr int dragFrames = 6;
constexpr int dragSettleFrames = 40;

// A node's own flag says nothing about its parents, so the whole chain up to the root is checked.
// Null counts as shown, which is why isEnabledButton tests the node itself as well.
bool isShown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

// The last shown node of the type in drawing order: the one a player sees on top.
template <typename View> View* findTop(engine::Node* root) {
    if (!root || !root->isVisible())
        return nullptr;
    // Later matches replace earlier ones: a matching child wins over its parent, and a later
    // sibling over an earlier one. This gives the top view as long as getChildren is in drawing
    // order. A hidden node cuts off its whole subtree.
    View* found = dynamic_cast<View*>(root);
    for (engine::Node* child : root->getChildren())
        if (View* inner = findTop<View>(child))
            found = inner;
    return found;
}

// Hidden nodes too unless shownOnly: the time line hides the columns outside its window, and a
// player scrolls to them.
template <typename View> void findAll(engine::Node* root, std::vector<View*>& found, bool shownOnly = true) {
    // Accepting null lets callers pass the result of getChildByTag straight in and simply get an
    // empty list.
    if (!root || (shownOnly && !root->isVisible()))
        return;
    if (View* view = dynamic_cast<View*>(root))
        found.push_back(view);
    for (engine::Node* child : root->getChildren())
        findAll(child, found, shownOnly);
}

// What a tap on the node presses: the item of a one-item menu, else the node itself.
engine::Node* getPressable(engine::Node* node) {
    if (auto* menu = dynamic_cast<engine::Menu*>(node))
        if (!menu->getChildren().empty())
            return menu->getChildren().front();
    return node;
}

// Null is allowed: both casts then give null and the result is false. For a menu, the menu and its
// first item must both be enabled; a node that is neither menu nor item needs only to be shown.
bool isEnabledButton(engine::Node* node) {
    auto* menu = dynamic_cast<engine::Menu*>(node);
    auto* item = dynamic_cast<engine::MenuItem*>(getPressable(node));
    return node && isShown(node) && (!menu || menu->isEnabled()) && (!item || item->isEnabled());
}

engine::Vec2 getCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

// The part of the design frame the window shows: on a screen of another shape than the frame's, the
// frame reaches past the window's sides (taller) or its top and bottom (wider), where no touch lands.
engine::Rect getVisibleRect() {
    engine::Director* director = engine::Director::getInstance();
    return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

engine::Vec2 getVisibleCentre() {
    engine::Rect visible = getVisibleRect();
    return visible.origin + engine::Vec2(visible.size.width / 2, visible.size.height / 2);
}

// A touch this close to the window's edge is not trusted to land.
constexpr float edgeMargin = 4;

bool isInsideHorizontally(float x) {
    engine::Rect visible = getVisibleRect();
    return x > visible.getMinX() + edgeMargin && x < visible.getMaxX() - edgeMargin;
}

bool isOnScreen(const engine::Vec2& point) {
    engine::Rect visible = getVisibleRect();
    return isInsideHorizontally(point.x) && point.y > visible.getMinY() + edgeMargin &&
           point.y < visible.getMaxY() - edgeMargin;
}

// The menus that are direct children of the view, in the order they were added.
std::vector<engine::Node*> getDirectMenus(engine::Node* view) {
    // Callers pick buttons by position, taking the first, the second or the last menu. A new menu
    // in one of those views, or a hidden one that drops out here, shifts what they press.
    std::vector<engine::Node*> menus;
    for (engine::Node* child : view->getChildren())
        if (dynamic_cast<engine::Menu*>(child) && isShown(child))
            menus.push_back(child);
    return menus;
}

// A found module not bought yet.
bool isBuyable(const Product& product) {
    return PlayerProgress::isProductFound(product.id) && !PlayerProgress::isProductBought(product.id);
}

std::vector<int> getRouteIds() {
    std::vector<int> ids;
    for (const Route& route : Masters::shared().getRoutes())
        ids.push_back(route.id);
    return ids;
}

} // namespace

// getUnreached reads the store and the route table, so both must be ready before a player is
// constructed.
AutoPlayer::AutoPlayer() : unreachedAtLastLook(getUnreached().size()) {}

// Call it once per frame, since delays and waits are counted in calls. A tap decided in frame 0
// sends its press in frame 1 and its release in frame 2; a wait of 12 then fills frames 3 to 14,
// and the next look comes in frame 15.
void AutoPlayer::playFrame(engine::GLView& view) {
    if (!steps.empty()) {
        while (!steps.empty() && steps.front().delay <= 0) {
            // Copied, because pop_front destroys the element a reference would point to.
            const Step step = steps.front();
            steps.pop_front();
            engine::Vec2 pixel = view.convertPointToPixel(step.point);
            if (step.phase == Phase::DOWN)
                view.handleTouchBegin(pixel);
            else if (step.phase == Phase::MOVE)
                view.handleTouchMove(pixel);
            else
                view.handleTouchEnd(pixel);
        }
        // Just the front step counts down, as its delay is relative to the step sent before it.
        // The wait stays untouched until the queue is empty.
        if (!steps.empty())
            --steps.front().delay;
        return;
    }
    if (wait > 0) {
        --wait;
        return;
    }
    unreachedAtLastLook = getUnreached().size();
    engine::Node* root = engine::Director::getInstance()->getRunningScene();
    // Must come before decide, whose choices depend on the events already noted.
    noteEvents(root);
    decide(root);
}

// Hands the seconds out once and clears them, so a single idle decision cannot make the clock skip
// again in the following frames.
double AutoPlayer::takeIdleSeconds() {
    double seconds = idleSeconds;
    idleSeconds = 0;
    return seconds;
}

void AutoPlayer::tapPoint(const engine::Vec2& point) {
    steps.push_back({0, Phase::DOWN, point});
    steps.push_back({1, Phase::UP, point});
    wait = settleFrames;
}

void AutoPlayer::tap(engine::Node* node) {
    tapPoint(getCentre(getPressable(node)));
}

// Moves in equal parts, one per frame. From x 250 to 70 each part is -30, giving 220, 190 and so
// on down to 70, and the release follows one frame later at the end point.
void AutoPlayer::drag(const engine::Vec2& from, const engine::Vec2& to) {
    steps.push_back({0, Phase::DOWN, from});
    for (int i = 1; i <= dragFrames; ++i)
        steps.push_back({1, Phase::MOVE, from + (to - from) * (float(i) / dragFrames)});
    steps.push_back({1, Phase::UP, to});
    wait = dragSettleFrames;
}

void AutoPlayer::reach(engine::Node* node, const engine::Vec2& dragAnchor) {
    engine::Vec2 centre = getCentre(getPressable(node));
    if (isOnScreen(centre)) {
        tap(node);
        return;
    }
    engine::Rect visible = getVisibleRect();
    engine::Vec2 middle = getVisibleCentre();
    // At most a third of the screen a drag, so the scroll view never flings past the target.
    float dx = std::clamp(middle.x - centre.x, -visible.size.width / 3, visible.size.width / 3);
    float dy = std::clamp(middle.y - centre.y, -visible.size.height / 3, visible.size.height / 3);
    bool horizontal = !isInsideHorizontally(centre.x);
    engine::Vec2 delta = horizontal ? engine::Vec2(dx, 0) : engine::Vec2(0, dy);
    drag(dragAnchor, dragAnchor + delta);
}

void AutoPlayer::noteEvents(engine::Node* root) {
    TextEventView* event = findTop<TextEventView>(root);
    // A new view may take the address of the one before it: the file name tells them apart as well.
    if (!event || (event == lastEventView && event->getEventFileName() == lastEventFile))
        return;
    // The pointer is kept for comparison and is not dereferenced, since the view may be gone by
    // the next look.
    lastEventView = event;
    lastEventFile = event->getEventFileName();
    // An event that opens over the replay list is a replay.
    if (findTop<EventSelectView>(root))
        ++replays;
    // The set lets a name into eventsPlayed the first time only, so a replay adds no duplicate. It
    // also tells isLastStageAfterDawnPending whether the last stage's script has run.
    if (seenEvents.insert(event->getEventFileName()).second)
        eventsPlayed.push_back(event->getEventFileName());
}

void AutoPlayer::decide(engine::Node* root) {
    if (findTop<DesktopMovieOverlay>(root)) {
        wait = settleFrames; // the movie is watched to its end
        return;
    }
    if (CommonDialogView* dialog = findTop<CommonDialogView>(root)) {
        engine::Node* yes = dialog->getChildByTag(CommonDialogView::yesButtonTag);
        engine::Node* close = dialog->getChildByTag(CommonDialogView::closeButtonTag);
        // A tutorial-level question is the review prompt: the autoplay never leaves for the store page.
        bool question = dialog->getLocalZOrder() == CommonDialogView::tutorialZOrder && yes && close;
        engine::Node* answer = question || !yes ? close : yes;
        if (answer)
            tap(answer);
        else
            wait = settleFrames;
        return;
    }
    // The pages of a tutorial, and below of a story event, turn on a tap anywhere: the middle of the
    // screen, as a player taps.
    if (TextTutorialView* tutorial = findTop<TextTutorialView>(root)) {
        if (tutorial->isBusy())
            wait = 2; // a page is still fading
        else
            tapPoint(getVisibleCentre());
        return;
    }
    if (EndingEventView* ending = findTop<EndingEventView>(root)) {
        if (engine::Node* back = ending->getChildByTag(EndingEventView::backButtonTag))
            tap(back);
        else
            wait = settleFrames;
        return;
    }
    if (findTop<TextEventView>(root)) {
        tapPoint(getVisibleCentre());
        return;
    }
    if (EventSelectView* list = findTop<EventSelectView>(root)) {
        if (!onReplayList(list))
            wait = settleFrames;
        return;
    }
    if (findTop<TimeTravelEffectView>(root)) {
        wait = settleFrames;
        return;
    }
    GameMainScene* main = findTop<GameMainScene>(root);
    if (!main || !onMainScene(root, main))
        wait = settleFrames;
}

bool AutoPlayer::onMainScene(engine::Node* root, GameMainScene* main) {
    if (PurchaseItemView* shop = findTop<PurchaseItemView>(root))
        return onShop(shop);
    if (PowerUpView* panel = findTop<PowerUpView>(root))
        return onPowerUp(panel);
    if (ProductsSideTableView* strip = findTop<ProductsSideTableView>(root))
        return onProducts(strip);
    if (InfoView* info = findTop<InfoView>(root))
        return onInfo(info);

    std::vector<HuntMaterialView*> materials;
    findAll(main, materials);
    for (HuntMaterialView* material : materials) {
        if (!material->isPicked() && isOnScreen(getCentre(material))) {
            tap(material);
            return true;
        }
    }
    BottomTabView* bottom = findTop<BottomTabView>(main);
    if (!bottom)
        return false;
    auto pressButton = [&](int number) {
        engine::Node* button = bottom->getChildByTag(BottomTabView::firstButtonTag + number - 1);
        if (!isEnabledButton(button))
            return false;
        tap(button);
        return true;
    };
    // Done once the last ending has been played through, the last stage entered again after the dawn,
    // and the stage is back.
    if (hasReachedAll() && !isLastStageAfterDawnPending()) {
        finished = true;
        return false;
    }
    // The shop once, when the first steps are behind: a purchase, a movie to its end and a share.
    if (!purchaseTried && PlayerProgress::getTutorialState(1) != 0 && pressButton(5)) {
        boostItemsBeforeShop = PlayerProgress::getBoostItems();
        return true;
    }
    if (wantsPowerUp())
        return pressButton(1);
    // A found module not bought yet: the fuel for it is saved up before more goes on the stage.
    if (isSavingForModule()) {
        idleSeconds = idleStepSeconds;
        return false;
    }
    Pick pick = choosePut();
    if (pick.productId != 0) {
        if (PlayerProgress::hasFuel(pick.cost))
            return pressButton(2);
    } else if (PlayerProgress::getExperience() == 0) {
        travelRoute = chooseTravelRoute();
        if (travelRoute >= 0)
            return pressButton(3);
    }
    // A seen event replayed from the list, once.
    if (!replayStarted && !eventsPlayed.empty() && !replayWanted) {
        replayWanted = true;
        travelRoute = -1;
        return pressButton(3);
    }
    idleSeconds = idleStepSeconds;
    return false;
}

bool AutoPlayer::onShop(engine::Node* shop) {
    engine::Node* buy = shop->getChildByTag(PurchaseItemView::firstBuyButtonTag);
    if (!purchaseTried && buy && isEnabledButton(buy)) {
        purchaseTried = true;
        tap(buy);
        return true;
    }
    if (shop->getChildByTag(PurchaseItemView::purchaseOverlayTag))
        return false;
    auto pressCoolDown = [&](int tag, bool& done) {
        engine::Node* view = shop->getChildByTag(tag);
        std::vector<engine::Menu*> menus;
        findAll(view, menus);
        if (done || menus.empty() || !isEnabledButton(menus.front()))
            return false;
        done = true;
        tap(menus.front());
        return true;
    };
    if (pressCoolDown(PurchaseItemView::movieButtonTag, movieWatched) ||
        pressCoolDown(PurchaseItemView::shareButtonTag, shared))
        return true;
    purchaseTried = true;
    if (boostItemsBeforeShop >= 0 && PlayerProgress::getBoostItems() > boostItemsBeforeShop)
        ++purchases;
    boostItemsBeforeShop = -1;
    // The close button is the shop's last button, after the packs.
    std::vector<engine::Node*> menus = getDirectMenus(shop);
    if (menus.empty())
        return false;
    tap(menus.back());
    return true;
}

bool AutoPlayer::onPowerUp(engine::Node* panel) {
    int level = PlayerProgress::getAmplifierLevel();
    engine::Node* amplifier = panel->getChildByTag(PowerUpView::powerUpButtonTag);
    if (level < PowerUpView::maxLevel && amplifier && isEnabledButton(amplifier) &&
        PlayerProgress::hasFuel(ExternalShareManager::sharedManager()->getAmplifierCost(level))) {
        tap(amplifier);
        return true;
    }
    std::vector<PowerUpProductView*> cards;
    findAll(panel, cards);
    for (PowerUpProductView* card : cards) {
        bool bought = PlayerProgress::isProductBought(card->getProductId());
        std::vector<engine::Menu*> menus;
        findAll(card, menus);
        if (!bought && !menus.empty() && PlayerProgress::hasFuel(card->getPrice())) {
            tap(menus.front());
            return true;
        }
    }
    engine::Node* modules = panel->getChildByTag(PowerUpView::moduleLayerTag);
    engine::Node* next = modules ? modules->getChildByTag(PowerUpView::nextButtonTag) : nullptr;
    // The last page has no next button, so this ends.
    if (next && isEnabledButton(next)) {
        tap(next);
        return true;
    }
    if (engine::Node* close = panel->getChildByTag(PowerUpView::closeButtonTag)) {
        tap(close);
        return true;
    }
    return false;
}

bool AutoPlayer::onProducts(ProductsSideTableView* strip) {
    Pick pick = choosePut();
    if (pick.productId != 0 && PlayerProgress::hasFuel(pick.cost) &&
        PlayerProgress::getExperience() < maxPuts) {
        std::vector<ProductsSideTableViewCell*> cells;
        findAll(strip, cells);
        const std::vector<const Product*>& cards = strip->getProducts();
        for (ProductsSideTableViewCell* cell : cells) {
            ssize_t index = cell->getIdx();
            if (index < 0 || size_t(index) >= cards.size() || cards[size_t(index)]->id != pick.productId)
                continue;
            // Cells have no size of their own: the strip knows it.
            engine::Size size = strip->tableCellSizeForIndex(nullptr, index);
            engine::Vec2 centre = cell->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
            // A card drawn past the strip's box (the strip does not clip) takes no touch there.
            auto* table =
                dynamic_cast<engine::ScrollView*>(strip->getChildByTag(ProductsSideTableView::tableTag));
            bool inStrip = !table || table->getViewRect().containsPoint(centre);
            engine::Vec2 middle = getVisibleCentre();
            float third = getVisibleRect().size.width / 3;
            if (isOnScreen(centre) && inStrip)
                tapPoint(centre);
            else
                drag(engine::Vec2(middle.x, centre.y),
                     engine::Vec2(middle.x + (centre.x < middle.x ? third : -third), centre.y));
            return true;
        }
        // Not drawn yet: drag the strip towards the side where the card lies, past the drawn ones.
        if (engine::Node* tableNode = strip->getChildByTag(ProductsSideTableView::tableTag)) {
            ssize_t firstDrawn = SSIZE_MAX;
            for (ProductsSideTableViewCell* cell : cells)
                firstDrawn = std::min(firstDrawn, cell->getIdx());
            ssize_t wanted = 0;
            while (size_t(wanted) < cards.size() && cards[size_t(wanted)]->id != pick.productId)
                ++wanted;
            engine::Vec2 centre = getCentre(tableNode);
            bool before = wanted < firstDrawn;
            drag(engine::Vec2(before ? 70 : 250, centre.y), engine::Vec2(before ? 250 : 70, centre.y));
            return true;
        }
    }
    // The close button is the strip's last button.
    std::vector<engine::Node*> menus = getDirectMenus(strip);
    if (menus.empty() || !isEnabledButton(menus.back()))
        return false;
    tap(menus.back());
    return true;
}

// Serves two plans, the replay before the travel, and closes the view through its first menu when
// neither is left. The second menu is the way to the replay list.
bool AutoPlayer::onInfo(engine::Node* info) {
    std::vector<engine::Node*> menus = getDirectMenus(info);
    if (replayWanted && !replayStarted && menus.size() >= 2) {
        tap(menus[1]);
        return true;
    }
    if (travelRoute >= 0) {
        std::vector<engine::MenuItem*> items;
        // Hidden items are included, because the wanted route may lie outside the time line's
        // window. Items carry their route id as tag.
        findAll(info->getChildByTag(InfoView::timeLineTag), items, false);
        for (engine::MenuItem* item : items) {
            if (item->getTag() != travelRoute || !item->isEnabled())
                continue;
            // Dragged by the time line's axis, above the travel buttons, which would take the touch.
            engine::Vec2 anchor(160, getCentre(item).y + 140);
            // The travel's confirmation that follows is always answered yes.
            if (isOnScreen(getCentre(item))) {
                // Counted and cleared only when reach is about to tap. While it still has to drag,
                // travelRoute stays set so that the next look carries on with the same target.
                ++timeLineTravels;
                travelRoute = -1;
            }
            reach(item, anchor);
            return true;
        }
        // No enabled item stands for the route, so the plan is dropped and the view closed; the
        // main scene then chooses again.
        travelRoute = -1;
    }
    if (menus.empty())
        return false;
    tap(menus.front());
    return true;
}

// Taps the first row that is enabled and on screen, then closes the list when the player is back
// on it.
bool AutoPlayer::onReplayList(engine::Node* list) {
    if (!replayStarted) {
        std::vector<engine::MenuItem*> items;
        findAll(list->getChildByTag(EventSelectView::rowLayerTag), items);
        for (engine::MenuItem* item : items) {
            if (item->isEnabled() && isOnScreen(getCentre(item))) {
                replayStarted = true;
                tap(item);
                return true;
            }
        }
        // Also set when no row could be tapped, so the replay is given up instead of being sought
        // at each look.
        replayStarted = true;
    }
    std::vector<engine::Node*> menus = getDirectMenus(list);
    if (menus.empty())
        return false;
    tap(menus.back());
    return true;
}

bool AutoPlayer::isLastStageMode() const {
    return PlayerProgress::getRouteId() == RouteIds::LAST_STAGE &&
           PlayerProgress::isProductFound(ProductIds::LAST_STAGE_KEY) &&
           !PlayerProgress::isRouteFound(RouteIds::TRUE_ENDING);
}

std::vector<AutoPlayer::Pick> AutoPlayer::getPuttable() const {
    bool lastStage = isLastStageMode();
    std::vector<Pick> picks;
    for (const Product& product : Masters::shared().getProducts()) {
        if (!PlayerProgress::isProductBought(product.id))
            continue;
        if (lastStage &&
            (product.lastStageSlot == 0 || PlayerProgress::isLastStageSlotPut(product.lastStageSlot)))
            continue;
        picks.push_back(Pick{product.id, product.getPutCost(lastStage), product.alpha});
    }
    return picks;
}

int AutoPlayer::chooseTargetRoute(int routeId, int divergence, int putsLeft) const {
    std::vector<Pick> picks = getPuttable();
    if (picks.empty())
        return -1;
    auto [low, high] = std::minmax_element(picks.begin(), picks.end(),
                                           [](const Pick& a, const Pick& b) { return a.points < b.points; });
    for (const Stage* branch : Masters::shared().getBranches(routeId)) {
        const int destination = branch->destination;
        const Band& band = branch->band;
        bool reachable = divergence + putsLeft * low->points <= band.high &&
                         divergence + putsLeft * high->points >= band.low;
        if (isWanted(destination) && reachable)
            return destination;
    }
    return -1;
}

AutoPlayer::Pick AutoPlayer::choosePut() const {
    int routeId = PlayerProgress::getRouteId();
    int divergence = PlayerProgress::getDivergence();
    int putsLeft = maxPuts - PlayerProgress::getExperience();
    if (putsLeft <= 0)
        return {};
    int target = chooseTargetRoute(routeId, divergence, putsLeft);
    bool midway = putsLeft < maxPuts;
    if (target < 0 && !midway)
        return {};
    // Midway with nothing unseen left in reach: finish the route towards any band.
    Band band{INT_MIN / 4, INT_MAX / 4};
    for (const Stage* branch : Masters::shared().getBranches(routeId))
        if (branch->destination == target)
            band = branch->band;
    std::vector<Pick> picks = getPuttable();
    if (picks.empty())
        return {};
    auto [low, high] = std::minmax_element(picks.begin(), picks.end(),
                                           [](const Pick& a, const Pick& b) { return a.points < b.points; });
    // The cheapest put after which the rest can still land in the band.
    const Pick* best = nullptr;
    for (const Pick& pick : picks) {
        int after = divergence + pick.points;
        int rest = putsLeft - 1;
        bool fits = after + rest * low->points <= band.high && after + rest * high->points >= band.low;
        if (fits && (!best || pick.cost < best->cost))
            best = &pick;
    }
    return best ? *best : *low;
}

bool AutoPlayer::wantsPowerUp() const {
    int level = PlayerProgress::getAmplifierLevel();
    if (level < PowerUpView::maxLevel &&
        PlayerProgress::hasFuel(ExternalShareManager::sharedManager()->getAmplifierCost(level)))
        return true;
    for (const Product& product : Masters::shared().getProducts())
        if (isBuyable(product) && PlayerProgress::hasFuel(product.modulePrice))
            return true;
    return false;
}

int AutoPlayer::chooseTravelRoute() const {
    int current = PlayerProgress::getRouteId();
    for (int id : getRouteIds()) {
        if (id == current || id >= RouteIds::FIRST_ENDING || !PlayerProgress::isRouteFound(id))
            continue;
        if (hasWantedBranch(id) && chooseTargetRoute(id, 0, maxPuts) >= 0)
            return id;
    }
    return -1;
}

bool AutoPlayer::isLastStageAfterDawnPending() const {
    return PlayerProgress::isRouteFound(RouteIds::TRUE_ENDING) && !seenEvents.count(lastStageAfterDawnEvent);
}

bool AutoPlayer::isWanted(int destination) const {
    return !PlayerProgress::isRouteFound(destination) ||
           (destination == RouteIds::LAST_STAGE && isLastStageAfterDawnPending());
}

bool AutoPlayer::hasWantedBranch(int routeId) const {
    for (const Stage* branch : Masters::shared().getBranches(routeId))
        if (isWanted(branch->destination))
            return true;
    return false;
}

bool AutoPlayer::isSavingForModule() const {
    const std::vector<Product>& products = Masters::shared().getProducts();
    return std::any_of(products.begin(), products.end(), isBuyable);
}

bool AutoPlayer::hasReachedAll() const {
    return getUnreached().empty();
}

std::vector<int> AutoPlayer::getUnreached() const {
    std::vector<int> missing;
    for (int id : getRouteIds())
        if (!PlayerProgress::isRouteFound(id))
            missing.push_back(id);
    return missing;
}

AutoPlayReport AutoPlayer::makeReport() const {
    AutoPlayReport report;
    for (int id : getRouteIds()) {
        if (!PlayerProgress::isRouteFound(id))
            continue;
        (id >= RouteIds::FIRST_ENDING ? report.endingsReached : report.routesReached).push_back(id);
    }
    for (const Tutorial& tutorial : Masters::shared().getTutorials())
        if (PlayerProgress::getTutorialState(tutorial.id) != 0)
            report.tutorialsShown.push_back(tutorial.id);
    for (const Product& product : Masters::shared().getProducts())
        if (PlayerProgress::isProductBought(product.id))
            ++report.modulesBought;
    report.amplifierLevel = PlayerProgress::getAmplifierLevel();
    report.eventsPlayed = eventsPlayed;
    report.timeLineTravels = timeLineTravels;
    report.replays = replays;
    report.purchases = purchases;
    return report;
}
