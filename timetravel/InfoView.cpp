/*
 * Builds the window that shows where the player stands and carries requests between its child
 * views and the main scene. setUp assembles the time line, the buttons and the header once; from
 * then on control arrives through eventFromView. A travel press opens a confirmation, and a yes is
 * passed up to the parent with the route while this window hides. A choice in the replay list
 * starts a script, and replayQueue holds what follows it: the finish event of one script starts
 * the next until the queue is empty.
 */
#include "timetravel/InfoView.h"

#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SystemMessageIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/ButtonKeys.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "framework/ImageFiles.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/EventScript.h"
#include "story/EventSelectView.h"
#include "story/ExtrasMenuView.h"
#include "story/StoryEvents.h"
#include "story/TextEventView.h"
#include "timetravel/TimeLineView.h"
#include "timetravel/TimeTravelEvents.h"
#include "timetravel/TimeTravelFiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* logTag = "InfoView";
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B bandColours[InfoView::bandColourCount] = {
    {255, 128, 128}, {255, 255, 128}, {128, 128, 255}};
constexpr float fadeDuration = 0.2f;
constexpr int replayEventType = 4;
// A replay of this route takes its follow-ups from lastStageEvent and the dawn check in playEvent,
// not from the usual file alone.
constexpr int lastStageRouteId = 60;
constexpr int dawnRouteId = 202;
constexpr const char* lastStageEvent = "e60_beta.txt";
constexpr int eventListKind = 1;
// The darkest green of the header picture.
constexpr engine::Color3B headerBackingTint{8, 36, 26};
// The header picture's divider between the route and its bands, and the title's left edge before it.
constexpr float headerDividerX = 127;
constexpr float routeTitleX = 14;

// Places the label by its top-left corner. The result is null when no label could be made, and
// nothing is added to the parent then.
engine::Label* addLabel(engine::Node* parent, const std::string& text, const char* font, float size, float x,
                        float y, const engine::Color3B& colour = white) {
    engine::Label* label = ViewHelper::createBMLabel(text, font, colour, size);
    if (label) {
        ViewHelper::setOrigin(label, x, y);
        parent->addChild(label);
    }
    return label;
}

// Accepts a null child, so a view whose creation failed can be passed straight in. The opacity
// drops to 0 before the child joins the tree, so it is not drawn at full strength ahead of the
// fade.
void addFadingIn(engine::Node* parent, engine::Node* child) {
    if (!child)
        return;
    child->setOpacity(0);
    parent->addChild(child);
    ViewHelper::viewFade(child, fadeDuration, true);
}

} // namespace

InfoView* InfoView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new InfoView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

InfoView::InfoView() = default;

// The parent is stored first and the children then get this window, not the parent, as their
// listener; eventFromView decides what travels further up.
bool InfoView::setUp(void*, VelmCallBack* parent) {
    parentCallBack = parent;
    // The cast to int drops any fraction, so the header's rows are laid out from a whole design
    // unit.
    const float top = float(int(VelmUtil::convert480HeightToScreenHeight(480)));
    if (TimeLineView* timeLine = TimeLineView::createWithParamParent(nullptr, this))
        addChild(timeLine, 0, timeLineTag);

    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_CLOSE, [this](engine::Ref* sender) { onClose(sender); }, engine::Size(80, 43));
    ViewHelper::setOrigin(close, 80, 120);
    addChild(close);
    ButtonKeys::attachCloseButton(this, close);
    engine::Menu* events = ViewHelper::createImageButtonAsSingle(
        TimeTravelFiles::EVENT_LIST_BUTTON, [this](engine::Ref* sender) { onEvent(sender); },
        engine::Size(80, 43));
    ViewHelper::setOrigin(events, 240, 120);
    addChild(events);
    // Between the two, as low as they stand.
    ExtrasPageView::addTextButton(
        this, "おまけ",
        [this] {
            VelmSoundManager::playCommandButtonSound();
            addFadingIn(this, ExtrasMenuView::create(this));
        },
        64, 160, 79, 12, extrasButtonTag);
    addHeader(top);
    return true;
}

// Works downwards from top, the upper edge of the header. The backing is added ahead of the route
// picture because it has to lie beneath it. The route is read here once, so the header shows the
// one that was current when the window opened.
void InfoView::addHeader(float top) {
    // The header's picture is see-through; an opaque backing keeps the status bar from showing under it.
    if (engine::Sprite* backing = ViewHelper::createSimpleSprite(
            ImageFiles::SIMPLE_WHITE_POLY, engine::Size(320, 60), engine::Vec2(0, top), false)) {
        backing->setColor(headerBackingTint);
        addChild(backing);
    }
    if (engine::Sprite* window = ViewHelper::createSimpleSprite(
            TimeTravelFiles::ROUTE_WINDOW, engine::Size(320, 60), engine::Vec2(0, top), false))
        addChild(window);
    addLabel(this, "現在の選択", TimeTravelFiles::TM_FONT, 0.55f, 10, top - 11);
    const int routeId = PlayerProgress::getRouteId();
    const Masters& masters = Masters::shared();
    // A long title is drawn narrower rather than across the divider.
    ViewHelper::fitLabelWidth(addLabel(this, masters.getRoute(routeId).title.text, TimeTravelFiles::TM_FONT,
                                       1.0f, routeTitleX, top - 26),
                              headerDividerX - routeTitleX - 4);

    // The header has room, and colours, for three bands.
    const std::vector<const Stage*>& bands = masters.getBranches(routeId);
    // Rows are 14 units apart: bands 0, 1 and 2 stand at top - 10, top - 24 and top - 38. The
    // limit also keeps i inside bandColours, so raising the number of rows means adding colours as
    // well.
    for (size_t i = 0; i < bands.size() && i < size_t(bandColourCount); ++i) {
        const float y = top - 14 * float(i) - 10;
        // Room to spare: in UTF-8 the two signs take 5 bytes, an int at most 11 and the terminator
        // 1, so 17 in all.
        char low[32];
        std::snprintf(low, sizeof low, "α%d〜", bands[i]->band.low);
        addLabel(this, low, TimeTravelFiles::PRODUCT_FONT, 0.7f, 135, y, bandColours[i]);
        addLabel(this, bands[i]->choice.text, TimeTravelFiles::TM_FONT, 0.7f, 195, y);
    }
}

// The parent hears of the closing while the window is still in the tree. Removal comes last
// because it can release the window, so no member may be touched after it.
void InfoView::onClose(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    if (parentCallBack)
        parentCallBack->eventFromView(TimeTravelEvents::CLOSE_INFO_VIEW, nullptr);
    removeFromParent();
}

void InfoView::onEvent(engine::Ref*) {
    VelmSoundManager::playCommandButtonSound();
    openEventList(eventListKind);
}

// The kind is handed over by the address of a local, which is valid only during the create call.
void InfoView::openEventList(int kind) {
    Variant param(kind);
    addFadingIn(this, EventSelectView::createWithParamParent(&param, this));
}

// The route's year goes into both the title and the message. The route id travels with the dialog,
// so the window keeps no note of which journey is being asked about; eventFromView takes it from
// the answer.
void InfoView::openTravelDialog(int routeId) {
    VariantList year{Variant(VelmGlobalData::getGameDateYearFromRouteId(routeId))};
    if (CommonDialogView* dialog = CommonDialogView::createConfirmation(
            travelDialogId, routeId,
            ExternalShareManager::getSystemMessageText(SystemMessageIds::TRAVEL_TITLE, &year),
            ExternalShareManager::getSystemMessageText(SystemMessageIds::TRAVEL_MESSAGE, &year), this))
        addChild(dialog);
}

// For kind 0 just the script numbered 1 plays. For other kinds the script numbered 2 plays first
// and the queue supplies the rest: event 12 gives (12, 2), then (12, 1) if that file exists. Event
// 60 gives (60, 2), then lastStageEvent, then (60, 1) once the dawn route is found.
void InfoView::playEvent(int kind, int eventNumber) {
    // Scripts left over from an earlier replay would otherwise play after this one.
    replayQueue.clear();
    if (kind != 0) {
        // A route's replay goes on with the words its stage had on arrival; the last stage's are its own
        // event, and after the dawn the ones of the return.
        std::vector<std::string> followUps = {VelmGlobalData::createEventFileName(eventNumber, 1)};
        // The new list is built in full before it replaces the old one, so followUps[0] still
        // names the arrival script here. An empty string marks a follow-up that does not apply,
        // and the loop below skips it.
        if (eventNumber == lastStageRouteId)
            followUps = {lastStageEvent, VelmGlobalData::checkRoute(dawnRouteId) ? followUps[0] : ""};
        for (const std::string& name : followUps)
            if (!name.empty() &&
                engine::FileUtils::getInstance()->isFileExist(EventScript::createEventPath(name)))
                replayQueue.push_back(name);
    }
    // The queue has to be filled before this call, since the finish event of this script is what
    // draws on it.
    playScript(VelmGlobalData::createEventFileName(eventNumber, kind != 0 ? 2 : 1));
}

// Starts one script and leaves replayQueue alone, so callers that begin something new clear or
// refill the queue themselves.
void InfoView::playScript(const std::string& name) {
    Variant eventType(replayEventType);
    Variant fileName(name);
    Variant touchWaitTime(0.3);
    Variant isRemoveByParent(false);
    // The map holds addresses of the four locals above, so it must not be used once this function
    // has returned.
    ViewParamMap params{{"eventType", &eventType},
                        {"eventFileName", &fileName},
                        {"touchWaitTime", &touchWaitTime},
                        {"isRemoveByParent", &isRemoveByParent}};
    if (TextEventView* event = TextEventView::createWithParamParent(&params, this))
        addChild(event);
}

// Names are compared by content, and an event that matches no branch is ignored. The type behind
// param depends on the name, so each branch reads it in its own way; a sender that changes its
// payload must be changed together with its branch.
void InfoView::eventFromView(const char* eventName, void* param) {
    int id = 0;
    if (std::strcmp(eventName, TimeTravelEvents::TRAVEL_BUTTON) == 0) {
        if (ViewEventParam::readInt(eventName, param, &id))
            openTravelDialog(id);
    } else if (std::strcmp(eventName, ViewEvents::COMMON_DIALOG_DONE_WITH_YES) == 0) {
        const VariantList* answer = ViewEventParam::readList(eventName, param);
        if (!answer)
            return;
        // The route is the second item of the answer, so a shorter list cannot be used and the
        // window stays open.
        if (answer->size() < 2) {
            engine::Log::write(logTag, "travel answer without a route; ignored");
            return;
        }
        Variant routeId((*answer)[1].asInt());
        if (parentCallBack)
            parentCallBack->eventFromView(TimeTravelEvents::EXEC_TIME_TRAVEL, &routeId);
        // The window is hidden rather than removed, and only after the parent has been given the
        // route.
        setVisible(false);
    } else if (std::strcmp(eventName, StoryEvents::VIEW_EVENT_SELECTED) == 0) {
        // [kind, route] from the replay list.
        const auto* selection = static_cast<const std::vector<int>*>(param);
        // The vector is read by position, so a null or a list of another length is logged and
        // dropped.
        if (selection && selection->size() == 2)
            playEvent((*selection)[0], (*selection)[1]);
        else
            engine::Log::write(logTag, "a replay choice without its kind and route; ignored");
    } else if (std::strcmp(eventName, StoryEvents::VIEW_SCRIPT_SELECTED) == 0) {
        if (const auto* fileName = static_cast<const Variant*>(param)) {
            // A script picked by itself has no follow-ups; without this, those of an interrupted
            // replay would come after it.
            replayQueue.clear();
            playScript(fileName->asString());
        }
    } else if (std::strcmp(eventName, StoryEvents::TEXT_EVENT_FINISH) == 0) {
        if (!replayQueue.empty()) {
            // Copied before pop_front, which destroys the element that front refers to. Taking it
            // out first also means the next finish event moves on to the following script instead
            // of repeating this one.
            std::string next = replayQueue.front();
            replayQueue.pop_front();
            playScript(next);
        }
    } else if (std::strcmp(eventName, TimeTravelEvents::EVENT_BUTTON) == 0) {
        if (ViewEventParam::readInt(eventName, param, &id))
            openEventList(id);
    }
}
