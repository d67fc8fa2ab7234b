/*
 * Runs the screen where fuel buys amplifier levels and modules. Both purchases take the same path:
 * a tap checks the fuel, a confirmation opens, and its answer comes back through eventFromView
 * with an id and a context; only a yes reaches the method that spends. That method also refreshes
 * the screen and reports the amount to the parent. Child nodes are found again by tag, so they
 * must be added before the redraw methods run. The module list and page numbers come from the
 * stored progress through initModuleState, which has to precede drawModuleInfo.
 */
#include "powerup/PowerUpView.h"

#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SystemMessageIds.h"
#include "core/TutorialIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WebView.h"
#include "framework/AdWebStrip.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/ButtonKeys.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "framework/ImageFiles.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "powerup/NotEnoughSign.h"
#include "powerup/PowerUpEvents.h"
#include "powerup/PowerUpFiles.h"
#include "powerup/PowerUpProductView.h"
#include "powerup/ProductDetailView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B fanRankColour{255, 200, 200};
// One level uncovers one cell of the gauge picture, so level 7 shows a strip 140 wide and level 10
// one of 200.
constexpr int gaugeCellPixels = 20;
constexpr int gaugePixelHeight = 80;
constexpr float fadeDuration = 0.2f;

// Indexed by level − 1; the two empty entries follow the ten ranks.
const char* const fanRankNames[] = {
    "普通のファン", "濃いめのファン", "熱心なファン", "痛いファン", "重度のオタ", "給料は全額寄付",
    "過激派レベル", "ほぼストーカー", "敬虔な信者",   "真のファン", "",           ""};

// Returns null and adds nothing when the label cannot be made, so callers that style the result
// test it first.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, float x, float y,
                        int tag = engine::Node::INVALID_TAG) {
    engine::Label* label = ViewHelper::createBMLabel(text, PowerUpFiles::TM_FONT, white, size);
    if (!label)
        return nullptr;
    ViewHelper::setCenter(label, x, y);
    parent->addChild(label, 0, tag);
    return label;
}

// The image buttons come as a menu around their item, and it is the item that gets enabled or
// disabled. Gives null for a missing or empty menu.
engine::MenuItem* getFirstItem(engine::Node* menu) {
    return menu && !menu->getChildren().empty() ? static_cast<engine::MenuItem*>(menu->getChildren().front())
                                                : nullptr;
}

} // namespace

PowerUpView* PowerUpView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new PowerUpView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

PowerUpView::PowerUpView() = default;

// Level 1 is index 0 and level 10 is the last named rank. Levels 11 and 12 reach the empty
// entries, and levels outside the table, such as 0 or 13, give the same empty text through the
// range test.
std::string PowerUpView::getFanRankName(int level) {
    const int count = int(std::size(fanRankNames));
    return level >= 1 && level <= count ? fanRankNames[level - 1] : "";
}

// A level of 0 or less fills no cells and one above maxLevel fills the whole gauge, so the cropped
// width cannot turn negative or run past the last cell.
int PowerUpView::getGaugeCells(int level) {
    return std::clamp(level, 0, maxLevel);
}

bool PowerUpView::setUp(void*, VelmCallBack* parent) {
    parentCallBack = parent;
    addLabel(this, "感情増幅器の強さ", 1.0f, 160, 378);
    addAmplifierArea();
    addSoundSwitch();
    addLabel(this, "未搭載の言霊モジュール", 1.0f, 160, 220);
    if (engine::Label* rank = addLabel(this, "", 0.9f, 105, 305, fanRankTag))
        rank->setColor(fanRankColour);

    // This layer holds just the cards, the paging buttons and the no-module text, so
    // drawModuleInfo can empty it without touching the rest of the screen. It must be added before
    // that call, which returns silently when the tag is not found.
    addChild(AlphaLayer::create(), 0, moduleLayerTag);
    currentPage = 0;
    initModuleState();
    drawModuleInfo();

    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_CLOSE, [this](engine::Ref* sender) { onClose(sender); }, engine::Size(80, 43));
    ViewHelper::setOrigin(close, 155, 120);
    addChild(close, 0, closeButtonTag);
    ButtonKeys::attachCloseButton(this, close);
    // Fills in the cost, gauge, rank and button state, which the steps above left blank or at
    // their full extent.
    reDrawEEInfo();

    if (VelmGlobalData::getTutorialState(TutorialIds::POWER_UP) != 0)
        addChild(AdWebStrip::create(), 0, webStripTag);
    return true;
}

void PowerUpView::addAmplifierArea() {
    const engine::Size gaugeSize(150, 30);
    // The same picture is laid down twice in one place: a grey one at full length as the track,
    // then the coloured one, which reDrawEEInfo crops to the level so that the grey shows beyond
    // it.
    if (engine::Sprite* track =
            ViewHelper::createSimpleSprite(PowerUpFiles::LEVELS, gaugeSize, {30, 350}, false)) {
        track->setColor(engine::Color3B{128, 128, 128});
        addChild(track);
    }
    if (engine::Sprite* fill =
            ViewHelper::createSimpleSprite(PowerUpFiles::LEVELS, gaugeSize, {30, 350}, false))
        addChild(fill, 0, gaugeFillTag);

    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        PowerUpFiles::PRODUCT_WINDOW, [this](engine::Ref* sender) { execPowerUpButton(sender); },
        engine::Size(105, 70));
    ViewHelper::setOrigin(button, 253, 396);
    addChild(button, 0, powerUpButtonTag);
    if (engine::Label* cost = addLabel(this, " ", 0.8f, 255, 314, costLabelTag))
        cost->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    addLabel(this, "強化する", 1.0f, 255, 342);
}

void PowerUpView::addSoundSwitch() {
    addLabel(this, "サウンド設定", 1.0f, 120, 258);
    const bool soundOn = VelmSoundManager::sharedManager()->isSoundEnabled();
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        soundOn ? PowerUpFiles::SOUND_ON : PowerUpFiles::SOUND_OFF,
        [this](engine::Ref* sender) { soundButton(sender); }, engine::Size(40, 40));
    ViewHelper::setOrigin(button, 200, 300);
    addChild(button, 0, soundButtonTag);
}

// Reads the level afresh from the stored progress and brings the four tagged nodes in line with
// it. A node that could not be created is skipped.
void PowerUpView::reDrawEEInfo() {
    const int level = PlayerProgress::getAmplifierLevel();
    const int cost = ExternalShareManager::sharedManager()->getAmplifierCost(level);
    if (auto* label = static_cast<engine::Label*>(getChildByTag(costLabelTag))) {
        char text[64];
        std::snprintf(text, sizeof text, "※燃料を\n %d消費", cost);
        label->setString(level < maxLevel ? text : "MAX\n LEVEL");
        // Centred again because the new text can have another size.
        ViewHelper::setCenter(label, 255, 314);
    }
    if (engine::MenuItem* button = getFirstItem(getChildByTag(powerUpButtonTag)))
        button->setEnabled(level < maxLevel);
    // A level outside 1–10 (a first run cut short leaves 0) draws a clamped gauge and an empty rank.
    if (auto* fill = static_cast<engine::Sprite*>(getChildByTag(gaugeFillTag)))
        fill->setTextureRect(ViewHelper::convertTextureSize(
            fill, engine::Rect(0, 0, float(getGaugeCells(level) * gaugeCellPixels), gaugePixelHeight)));
    if (auto* rank = static_cast<engine::Label*>(getChildByTag(fanRankTag))) {
        rank->setString("※現在 = " + getFanRankName(level));
        ViewHelper::setCenter(rank, 105, 305);
    }
}

// Offers the modules that have been found but not yet bought, in the order of the product master.
void PowerUpView::initModuleState() {
    moduleIds.clear();
    for (const Product& product : Masters::shared().getProducts())
        if (PlayerProgress::isProductFound(product.id) && !PlayerProgress::isProductBought(product.id))
            moduleIds.push_back(product.id);
    const int count = int(moduleIds.size());
    // A full last page must not count as one more: 7 modules give 2 - 0 = 2, and 6 give 2 - 1 = 1.
    // An empty list gives -1, and drawModuleInfo returns before it uses the page.
    lastPage = count / modulesPerPage - (count % modulesPerPage == 0 ? 1 : 0);
    // Buying the only module on the last page removes that page: with 4 modules and page 1 open,
    // the list drops to 3, lastPage to 0, and currentPage follows.
    currentPage = std::min(currentPage, lastPage);
}

void PowerUpView::drawModuleInfo() {
    engine::Node* layer = getChildByTag(moduleLayerTag);
    if (!layer)
        return;
    layer->removeAllChildren();
    if (moduleIds.empty()) {
        drawNoModuleLabel();
        return;
    }
    // Page 1 of 5 modules starts at index 3 and draws indexes 3 and 4; the second bound of the
    // loop ends a page that is not full.
    const size_t first = size_t(currentPage) * modulesPerPage;
    for (size_t k = 0; k < modulesPerPage && first + k < moduleIds.size(); ++k) {
        // A local is enough, because the card reads the id during its creation.
        Variant id(moduleIds[first + k]);
        if (PowerUpProductView* card = PowerUpProductView::createWithParamParent(&id, this)) {
            // Cards are 105 wide and stand 106 apart, at 0, 106 and 212.
            ViewHelper::setOrigin(card, 106.0f * float(k), 207);
            layer->addChild(card);
        }
    }
    if (moduleIds.size() > size_t(modulesPerPage))
        addPagingButtons();
}

// Relies on drawModuleInfo having found the module layer already.
void PowerUpView::drawNoModuleLabel() {
    engine::Label* label = ViewHelper::createBMLabel(
        ExternalShareManager::getSystemMessageText(SystemMessageIds::NO_MODULE_LEFT), PowerUpFiles::TM_FONT,
        white, 1.0f);
    if (!label)
        return;
    ViewHelper::setOrigin(label, 80, 170);
    getChildByTag(moduleLayerTag)->addChild(label, 0, noModuleLabelTag);
}

void PowerUpView::addPagingButtons() {
    engine::Node* layer = getChildByTag(moduleLayerTag);
    const struct {
        bool shown;
        const char* path;
        int tag;
        float x;
    } buttons[] = {
        {currentPage != 0, PowerUpFiles::PREV_BUTTON, prevButtonTag, 30},
        {currentPage != lastPage, PowerUpFiles::NEXT_BUTTON, nextButtonTag, 285},
    };
    for (const auto& button : buttons) {
        if (!button.shown)
            continue;
        // The tag is given twice: to the button, since onPageingButton takes the direction from
        // its sender's tag, and below to the menu node in the layer.
        engine::Menu* menu = ViewHelper::createImageButtonAsSingleWithTag(
            button.path, [this](engine::Ref* sender) { onPageingButton(sender); }, button.tag,
            engine::Size(60, 43));
        ViewHelper::setOrigin(menu, button.x, 140);
        layer->addChild(menu, 0, button.tag);
    }
}

// A sender without the previous button's tag counts as forward. A step past either end wraps to
// the other one, although the end pages do not show the button that would lead there.
void PowerUpView::onPageingButton(engine::Ref* sender) {
    const bool back = static_cast<engine::Node*>(sender)->getTag() == prevButtonTag;
    currentPage += back ? -1 : 1;
    if (currentPage < 0)
        currentPage = lastPage;
    else if (currentPage > lastPage)
        currentPage = 0;
    drawModuleInfo();
}

void PowerUpView::execPowerUpButton(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    const int cost =
        ExternalShareManager::sharedManager()->getAmplifierCost(PlayerProgress::getAmplifierLevel());
    // Asks only whether the fuel suffices now. Nothing is spent until the dialog is answered with
    // yes, and execPowerUpEE then works out the cost again.
    if (!VelmGlobalData::checkIsEnoughMoney(cost)) {
        NotEnoughSign::show(this, 250, 320);
        return;
    }
    openDialog(amplifierDialogId, 1, SystemMessageIds::AMPLIFIER_TITLE, SystemMessageIds::AMPLIFIER_MESSAGE,
               cost);
}

// The dialogId tells eventFromView which purchase was confirmed, and the context comes back beside
// it: the product id for a module, a fixed 1 for the amplifier, whose answer does not use it.
void PowerUpView::openDialog(int dialogId, int context, int titleMessage, int message, int cost) {
    VariantList arguments{Variant(cost)};
    // The amplifier's title takes the cost too; the module's takes nothing.
    if (CommonDialogView* dialog = CommonDialogView::createConfirmation(
            dialogId, context, ExternalShareManager::getSystemMessageText(titleMessage, &arguments),
            ExternalShareManager::getSystemMessageText(message, &arguments), this))
        addChild(dialog);
}

void PowerUpView::execPowerUpEE() {
    const int level = PlayerProgress::getAmplifierLevel();
    // The button is off at the top level; a late answer must not raise past it, nor spend fuel that has
    // gone since the dialog opened.
    if (level >= maxLevel)
        return;
    const int cost = ExternalShareManager::sharedManager()->getAmplifierCost(level);
    if (!PlayerProgress::raiseAmplifier(cost))
        return;
    reDrawEEInfo();
    if (AutoFadeLabelView* rising = AutoFadeLabelView::createWithText(
            "Power UP", PowerUpFiles::ARIAL_BOLD_FONT, engine::Color3B{0, 60, 20}, 1.4f)) {
        ViewHelper::setCenter(rising, 110, 340);
        addChild(rising);
        rising->initForDrawWithUpAnim(0, 0, 0.3f, 0.2f, 0.2f);
    }
    // The cost was taken from the level before the raise, so this is the amount paid and not the
    // next one now shown on the button. The Variant is a local, so the parent must read it during
    // the call.
    Variant spent(cost);
    if (parentCallBack)
        parentCallBack->eventFromView(PowerUpEvents::SOME_THING_POWER_UP, &spent);
}

// Buys first, and a refusal leaves the screen as it was. After a purchase the parent hears the
// price, the bought module drops out of the rebuilt list, and the detail window takes the place of
// the hidden screen until it sends its close event.
void PowerUpView::execPurchaseProduct(int productId) {
    const Product& product = Masters::shared().getProduct(productId);
    if (!PlayerProgress::buyModule(product))
        return;
    Variant spent(product.modulePrice);
    if (parentCallBack)
        parentCallBack->eventFromView(PowerUpEvents::SOME_THING_POWER_UP, &spent);
    initModuleState();
    drawModuleInfo();

    // Has to come before the detail window is added: the loop touches every child present and
    // would hide the window too.
    setChildrenVisible(false);
    Variant objId(productId);
    Variant drawType(ProductDetailView::drawTypePurchase);
    ViewParamMap params{{"objId", &objId}, {"drawType", &drawType}};
    ProductDetailView* detail = ProductDetailView::createWithParamParent(&params, this);
    if (!detail) {
        setChildrenVisible(true);
        return;
    }
    // Starts fully transparent, so that the fade brings the window in without a first frame at
    // full strength.
    detail->setOpacity(0);
    addChild(detail, ProductDetailView::zOrder);
    ViewHelper::viewFade(detail, fadeDuration, true);
}

// Changes the direct children only and does not remember their earlier state, so showing them
// again makes each one visible.
void PowerUpView::setChildrenVisible(bool visible) {
    for (engine::Node* child : getChildren())
        child->setVisible(visible);
}

void PowerUpView::soundButton(engine::Ref* sender) {
    auto* item = static_cast<engine::MenuItemSprite*>(sender);
    if (VelmSoundManager::sharedManager()->isSoundEnabled()) {
        ViewHelper::changeButtonImage(item, PowerUpFiles::SOUND_OFF);
        VelmSoundManager::disableSound();
    } else {
        ViewHelper::changeButtonImage(item, PowerUpFiles::SOUND_ON);
        VelmSoundManager::enableSound();
    }
    // Played after the switch, so the click falls under the new setting.
    VelmSoundManager::playCommandButtonSound();
}

void PowerUpView::onClose(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    // The parent is told first, because the removal below can release the screen, and
    // parentCallBack is one of its members.
    if (parentCallBack)
        parentCallBack->eventFromView(PowerUpEvents::CLOSE_POWER_UP_VIEW, nullptr);
    removeFromParent();
}

void PowerUpView::onFrameCallBack(double) {}

// Names are compared by their text, so eventName must not be null, and an unknown name has no
// effect. A dialog answered with no has no branch here and therefore spends nothing.
void PowerUpView::eventFromView(const char* eventName, void* param) {
    if (std::strcmp(eventName, PowerUpEvents::PRODUCT_SELECTED) == 0 && param) {
        // The card sends itself as a void pointer, so the cast must name exactly the type it was
        // sent as. Its id and price are read at once and the card is not kept, which lets a later
        // redraw replace it.
        const auto* card = static_cast<const PowerUpProductView*>(param);
        openDialog(moduleDialogId, card->getProductId(), SystemMessageIds::MODULE_TITLE,
                   SystemMessageIds::MODULE_MESSAGE, card->getPrice());
    } else if (std::strcmp(eventName, ViewEvents::COMMON_DIALOG_DONE_WITH_YES) == 0) {
        const VariantList* answer = ViewEventParam::readList(eventName, param);
        // Both elements are needed, the dialog id first and the context second. A missing or
        // shorter list is dropped, so no purchase starts from half an answer.
        if (!answer || answer->size() < 2)
            return;
        if ((*answer)[0].asInt() == amplifierDialogId)
            execPowerUpEE();
        else if ((*answer)[0].asInt() == moduleDialogId)
            execPurchaseProduct((*answer)[1].asInt());
    } else if (std::strcmp(eventName, PowerUpEvents::CLOSE_PRODUCT_DETAIL_VIEW) == 0) {
        // Undoes the hiding done by execPurchaseProduct, and uncovers the module cards it had
        // already redrawn.
        setChildrenVisible(true);
    }
}
