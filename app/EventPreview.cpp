/*
 * Plays one event script in the event scene and lets the running view read it again. The script's
 * name travels through the global cross-scene data, not through the scene change itself. For a
 * reload the view is looked up afresh from the root scene, so no pointer to it is kept between
 * calls.
 */
#include "app/EventPreview.h"

#include "core/ContentProblem.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "framework/RootScene.h"
#include "story/EventScript.h"
#include "story/EventScriptCheck.h"
#include "story/SessionBacklog.h"
#include "story/TextEventView.h"

#include <cstdio>
#include <vector>

namespace {

constexpr const char* logTag = "EventPreview";
constexpr int endingEventType = 3;

RootScene* getRoot() {
    return dynamic_cast<RootScene*>(VelmGlobalData::sharedManager()->getRootScene());
}

// Null unless the event scene is showing and has a TextEventView among its direct children.
TextEventView* findEventView() {
    RootScene* root = getRoot();
    engine::Node* scene =
        root && root->getCurrentSceneId() == RootScene::eventSceneId ? root->getCurrentChild() : nullptr;
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* view = dynamic_cast<TextEventView*>(child))
            return view;
    return nullptr;
}

} // namespace

bool EventPreview::start(const std::string& eventFileName, int eventType) {
    RootScene* root = getRoot();
    if (!root) {
        engine::Log::write(logTag, "no root scene to play " + eventFileName + " in");
        return false;
    }
    // The ending card names the current route: an ending's script previews its own card. The store is
    // the preview's copy in memory, so the saved game keeps its route.
    int endingRoute = 0;
    // For an ending, e12_enter.txt makes 12 the current route; a name that does not begin with e
    // and a number leaves the route as it was.
    if (eventType == endingEventType &&
        std::sscanf(eventFileName.c_str(), "e%d_enter.txt", &endingRoute) == 1)
        PlayerProgress::setRouteId(endingRoute);
    VelmGlobalData::saveEventInfoForCrossScene(RootScene::mainGameSceneId, eventType, eventFileName);
    // The scene the start opened (a new store's prologue) was never read: the backlog begins here.
    SessionBacklog::clear();
    root->changeScene(RootScene::eventSceneId);
    return true;
}

int EventPreview::reload(const std::string& eventFileName) {
    if (TextEventView* view = findEventView()) {
        view->reloadScript();
        engine::Log::format(logTag, "reloaded %s at page %d", eventFileName.c_str(), view->getCurrentPage());
    } else {
        engine::Log::write(logTag, "the event has ended; nothing to reload");
    }
    // The file is checked even when the event has ended, and with no findings the closing line
    // still prints a count of 0.
    std::vector<ContentProblem> problems = EventScriptCheck::checkOneFile(eventFileName);
    for (const ContentProblem& problem : problems)
        std::fprintf(stderr, "%s\n", problem.toString().c_str());
    std::fprintf(stderr, "%s: %zu finding(s)\n", EventScript::createEventPath(eventFileName).c_str(),
                 problems.size());
    return int(problems.size());
}
