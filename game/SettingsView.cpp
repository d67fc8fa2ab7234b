/*
 * Lays a modal settings window over the scene and passes each press on to the stores behind it.
 * setUp builds the dimmed ground, the window, a row per setting, three action buttons and a status
 * line; later changes find their label again by tag. The values stay in PlayerSettings and the
 * file work in SaveFileShelf, so the view holds no copy of either. An import runs through a
 * confirmation dialog and eventFromView before anything is queued, and in the browser its outcome
 * arrives later through a listener that the destructor withdraws.
 */
#include "game/SettingsView.h"

#include "core/SaveFileShelf.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ButtonKeys.h"
#include "framework/CommonDialogView.h"
#include "framework/ImageFiles.h"
#include "framework/RectPolygon.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "framework/WhiteFrameWindowView.h"

#include <cstring>

namespace {

const char* const logTag = "SettingsView";

// Layout in design units, y upward; the window is centred on the visible screen.
constexpr int windowHeight = 430;
// The values named BelowTop are distances down from the window's upper edge and are subtracted
// from windowTop.
constexpr float titleBelowTop = 26;
constexpr float firstRowBelowTop = 66;
// Row i lies 66 + 30 · i below the top, so nine rows end at 306. A tenth would lie at 336 and run
// into the action buttons, which are centred at 342 and 28 high.
constexpr float rowSpacing = 30;
constexpr float labelX = 18;
// The value column lies midway between the two step buttons, (170 + 282) / 2 = 226. An on/off
// button is centred there too and covers 180 to 272.
constexpr float downX = 170;
constexpr float valueX = 226;
constexpr float upX = 282;
constexpr float stepButtonWidth = 40;
constexpr float toggleWidth = 92;
constexpr float buttonHeight = 28;
constexpr float actionsBelowTop = 342;
constexpr float statusBelowTop = 378;
constexpr float statusWidth = 296;

constexpr int fontType = 1;
constexpr engine::Color3B titleColor{255, 128, 128};
constexpr engine::Color3B labelColor{235, 245, 235};
constexpr engine::Color3B valueColor{100, 200, 110};
constexpr engine::Color3B buttonTextColor{255, 255, 255};
constexpr engine::Color3B statusColor{255, 230, 160};
constexpr float dimAlpha = 0.6f;

const char* const creditsText = "絵と音は、このゲームのために+"
                                "プログラムで描き起こしました。+"
                                "文字は次のフリーフォントから:+"
                                "Noto Sans CJK JP (SIL OFL 1.1)+"
                                "Liberation Sans (SIL OFL 1.1)+"
                                "DejaVu Sans (DejaVu Fonts License)+"
                                "全文は、同梱の LICENSE ファイルに。";

// A single-button menu draws its picture centred on its position less half the size (ViewHelper).
void centrePicture(engine::Node* menu, float x, float y, const engine::Size& size) {
    // Adds the half size back. A button 96 wide that is wanted at x = 60 has its menu put at 108,
    // and 108 − 48 is 60 again.
    ViewHelper::setCenter(menu, x + size.width / 2, y + size.height / 2);
}

} // namespace

SettingsView::~SettingsView() {
    // The listener captures this view, and the picker may answer after the window was closed.
    // Without this line the answer would call into a destroyed object.
    SaveFileShelf::stopListeningForPick(this);
}

SettingsView* SettingsView::create() {
    auto* view = new SettingsView();
    return ViewFactory::finishCreation(view, view->setUp());
}

engine::Node* SettingsView::createOpenButton(VelmCallBack* scene) {
    AlphaLayer* holder = AlphaLayer::create();
    const engine::Size size(52, 22);
    // The press handler keeps a bare pointer to the scene, so the scene must outlive the button.
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_EMPTY,
        [scene](engine::Ref*) { scene->eventFromView(ViewEvents::OPEN_SETTINGS, nullptr); }, size);
    centrePicture(button, 0, 0, size);
    ViewHelper::extendTouchArea(button);
    holder->addChild(button);
    engine::Label* label = ViewHelper::createCentredTextLabel("設定", fontType, buttonTextColor, 12);
    // The label stays at the holder's origin, where the picture's centre also lies, so the caller
    // places both by moving the holder.
    holder->addChild(label, 1);
    return holder;
}

bool SettingsView::setUp() {
    // Added first, so the dimming lies under the window and everything else at the same order.
    RectPolygon* dim = RectPolygon::create();
    dim->drawFullRect(dimAlpha, engine::Color3B{0, 0, 0});
    addChild(dim);

    const float centreY = ViewHelper::getVisibleHeight() / 2;
    // The rest of the layout hangs from this value, so it is set before any row or button. At a
    // visible height of 480 the centre is 240 and the top 240 + 215 = 455, which puts the first
    // row at 389.
    windowTop = centreY + windowHeight / 2.0f;
    Variant sizeY(windowHeight);
    Variant opacity(1.0f);
    // The map holds pointers to the two locals above, so it may only be used while setUp is
    // running.
    ViewParamMap windowParams{{"sizeY", &sizeY}, {"opacity", &opacity}};
    WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(&windowParams);
    ViewHelper::setCenter(window, 160, centreY);
    addChild(window);

    engine::Label* title = ViewHelper::createCentredTextLabel("設定", fontType, titleColor, 18);
    ViewHelper::setOrigin(title, 160, windowTop - titleBelowTop, true);
    addChild(title);
    // The picture's own proportions (80 × 43), so its word is not squeezed.
    const engine::Size closeSize(56, 30);
    engine::Menu* closeButton = ViewHelper::createImageButtonAsSingleWithTag(
        ImageFiles::BUTTON_CLOSE, [this](engine::Ref*) { close(); }, closeButtonTag, closeSize);
    centrePicture(closeButton, 276, windowTop - titleBelowTop, closeSize);
    ViewHelper::extendTouchArea(closeButton);
    addChild(closeButton, 0, closeButtonTag);
    ButtonKeys::attachCloseButton(this, closeButton);

    for (int i = 0; i < PlayerSettings::settingCount; ++i)
        addRow(i, windowTop - firstRowBelowTop - rowSpacing * float(i));

    const float actionsY = windowTop - actionsBelowTop;
    addTextButton("書き出し", exportButtonTag, 60, actionsY, 96, [this] { onExport(); });
    addTextButton("読み込み", importButtonTag, 160, actionsY, 96, [this] { onImport(); });
    addTextButton("クレジット", creditsButtonTag, 260, actionsY, 96, [this] { onCredits(); });

    engine::Label* status = ViewHelper::createTextLabelWithDimension("", fontType, statusColor, 11,
                                                                     engine::Size(statusWidth, 44));
    // The box starts at 160 − 148 = 12, which centres its 296 units on the window.
    ViewHelper::setOrigin(status, 160 - statusWidth / 2, windowTop - statusBelowTop);
    addChild(status, 0, statusLabelTag);

    // Keeps touches from reaching the scene beneath while the window is open; close takes the
    // listener off again.
    setTouchListener(ViewHelper::createSwallowingTouchListener());
    return true;
}

void SettingsView::addRow(int index, float y) {
    // The row index doubles as the setting's value and as the offset of its tags. Settings
    // therefore have to be numbered from 0 without gaps, and the tag ranges must lie further apart
    // than settingCount.
    auto setting = static_cast<PlayerSettings::Setting>(index);
    engine::Label* label =
        ViewHelper::createTextLabel(PlayerSettings::getLabel(setting), fontType, labelColor, 15);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    ViewHelper::setOrigin(label, labelX, y, true);
    addChild(label);

    const std::string value = PlayerSettings::describeValue(setting);
    // An on/off setting needs no pair of buttons: its one button carries the value as its text,
    // and each press steps it by 1.
    if (PlayerSettings::isOnOff(setting)) {
        addTextButton(value, upButtonTag + index, valueX, y, toggleWidth,
                      [this, setting] { onStep(setting, 1); });
        return;
    }
    addTextButton("－", downButtonTag + index, downX, y, stepButtonWidth,
                  [this, setting] { onStep(setting, -1); });
    addTextButton("＋", upButtonTag + index, upX, y, stepButtonWidth,
                  [this, setting] { onStep(setting, 1); });
    engine::Label* shown = ViewHelper::createCentredTextLabel(value, fontType, valueColor, 14);
    ViewHelper::setOrigin(shown, valueX, y, true);
    addChild(shown, 1, valueLabelTag + index);
}

// An empty button picture with its text on it; the text is the tag + 1000 child, drawn above the button.
void SettingsView::addTextButton(const std::string& text, int tag, float x, float y, float width,
                                 const std::function<void()>& pressed) {
    const engine::Size size(width, buttonHeight);
    // The handler captures pressed by value, since the reference passed in ends with this call
    // while the button lives on.
    engine::Menu* button = ViewHelper::createImageButtonAsSingleWithTag(
        ImageFiles::BUTTON_EMPTY, [pressed](engine::Ref*) { pressed(); }, tag, size);
    centrePicture(button, x, y, size);
    addChild(button, 0, tag);
    engine::Label* label = ViewHelper::createCentredTextLabel(text, fontType, buttonTextColor, 13);
    ViewHelper::setOrigin(label, x, y, true);
    addChild(label, 1, tag + 1000);
}

void SettingsView::onStep(PlayerSettings::Setting setting, int direction) {
    // Comes first, because the text written below is read back from PlayerSettings and must be the
    // new value.
    PlayerSettings::step(setting, direction);
    VelmSoundManager::playCommandButtonSound();
    int index = static_cast<int>(setting);
    // An on/off value is the text on its own button, which addTextButton tags 1000 above the
    // button; other values have a label of their own. Changing the offset in one place only would
    // leave the old text on the screen.
    int tag = PlayerSettings::isOnOff(setting) ? upButtonTag + index + 1000 : valueLabelTag + index;
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(tag)))
        label->setString(PlayerSettings::describeValue(setting));
}

void SettingsView::onExport() {
    VelmSoundManager::playCommandButtonSound();
    SaveTransfer::Outcome outcome = SaveFileShelf::exportForPlayer();
    // The shelf's message goes to the log alone. The player gets a fixed text, which names the
    // download in the browser and the path elsewhere.
    engine::Log::write(logTag, outcome.message);
    if (!outcome.succeeded)
        showStatus("セーブを書き出せませんでした。");
    else if (SaveFileShelf::handsFilesToPlayer())
        showStatus("セーブをダウンロードしました: " + SaveFileShelf::getOfferedName());
    else
        showStatus("セーブを書き出しました: " + SaveFileShelf::getExportPath());
}

void SettingsView::onImport() {
    VelmSoundManager::playCommandButtonSound();
    // Both texts speak of the next opening or start, because a confirmed import is only queued
    // here and does not change the running game.
    const std::string what = SaveFileShelf::handsFilesToPlayer()
                                 ? "選んだセーブファイルを+次にページを開いたときに読み込みます。+"
                                 : "データフォルダの " + std::string(SaveFileShelf::exportFileName) +
                                       " を+次に起動したときに読み込みます。+";
    CommonDialogView* dialog = CommonDialogView::createConfirmation(
        importDialogId, 0, "セーブの読み込み", what + "今のセーブは別名で残します。", this);
    // Order 10 puts the dialog above the window's own children, which use 0 and 1.
    if (dialog)
        addChild(dialog, 10);
}

void SettingsView::onCredits() {
    VelmSoundManager::playCommandButtonSound();
    if (CommonDialogView* dialog =
            CommonDialogView::createNotice(creditsDialogId, "クレジット", creditsText, this))
        addChild(dialog, 10);
}

void SettingsView::eventFromView(const char* eventName, void* param) {
    // The name is compared before the cast below, since only this event is taken to carry a
    // VariantList.
    if (!eventName || std::strcmp(eventName, ViewEvents::COMMON_DIALOG_DONE_WITH_YES) != 0 || !param)
        return;
    const VariantList& answer = *static_cast<VariantList*>(param);
    // The credits notice has this view as its receiver too, so the id must match before an import
    // may start.
    if (answer.empty() || answer[0].asInt() != importDialogId)
        return;
    onImportConfirmed();
}

// In the browser the player's file comes from the picker, later; the shelf logs its outcome then.
void SettingsView::onImportConfirmed() {
    if (SaveFileShelf::handsFilesToPlayer()) {
        // Registered before the player is asked, so that even an immediate answer finds its
        // listener.
        SaveFileShelf::listenForPick(
            this, [this](const SaveTransfer::Outcome& outcome) { showImportOutcome(outcome); });
        SaveFileShelf::askPlayerForImport();
        return;
    }
    // Outside the browser the outcome is known at once, so it is logged and shown in the same
    // call.
    SaveTransfer::Outcome outcome = SaveFileShelf::queueImportForPlayer();
    engine::Log::write(logTag, outcome.message);
    showImportOutcome(outcome);
}

void SettingsView::showImportOutcome(const SaveTransfer::Outcome& outcome) {
    if (!outcome.succeeded)
        showStatus("読み込めません。ファイルが無いか、壊れているか、このゲームのものではありません。");
    else if (SaveFileShelf::handsFilesToPlayer())
        showStatus("次にページを開いたときに読み込みます。");
    else
        showStatus("次に起動したときに読み込みます。");
}

void SettingsView::showStatus(const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(statusLabelTag)))
        label->setString(text);
}

void SettingsView::close() {
    VelmSoundManager::playCommandButtonSound();
    // Taken off before the removal, so the closing window stops holding back touches meant for the
    // scene.
    setTouchListener(nullptr);
    // This node stays alive until the press that closed it returns.
    removeFromParent();
    // Called last, so its receiver finds the window already off the scene.
    if (closedCallback)
        closedCallback();
}
