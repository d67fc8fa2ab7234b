/*
 * Lists the packaged scripts in story order and tells the parent which one was pressed.
 * listScripts has place turn each file name into a sort key and a title, sorts by the key and
 * keeps only the scripts. setUp stores that list before the frame draws, and from then on each
 * button carries an index into it. An unread script keeps its place but shows no title and can't
 * be chosen.
 */
#include "story/ScriptReplayView.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "core/VelmCallBack.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "engine/base/Log.h"
#include "framework/ViewFactory.h"
#include "story/StoryEvents.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

constexpr const char* logTag = "ScriptReplayView";
constexpr float rowWidth = 290;
constexpr float rowHeight = 46;
const char* const hiddenRow = "？？？？？";

// What a script is to its route: the order within the route, and the words after its title.
struct Part {
    const char* suffix;
    const char* shownAfter;
};
// The position in this table is also the sort order within a route, so moving an entry reorders
// the list.
constexpr Part parts[] = {{"enter", ""}, {"beta", "（開演前）"}, {"start", "（ステージ）"}};

struct Placed {
    size_t routeOrder;
    size_t partOrder;
    ScriptReplayView::Script script;
};

Placed place(const std::string& fileName, const Masters& masters) {
    int routeId = 0;
    char suffix[16] = {};
    const std::vector<Route>& routes = masters.getRoutes();
    const bool named =
        std::sscanf(fileName.c_str(), "e%d_%15[a-z].txt", &routeId, suffix) == 2 && masters.hasRoute(routeId);
    const auto part = std::find_if(std::begin(parts), std::end(parts),
                                   [&](const Part& p) { return std::string(p.suffix) == suffix; });
    if (!named || part == std::end(parts))
        return {routes.size(), 0, {fileName, fileName}};
    const Route& route = masters.getRoute(routeId);
    // The last stage's own words are what it says when the player comes back after the dawn.
    const bool afterDawn = routeId == RouteIds::LAST_STAGE && std::string(part->suffix) == "start";
    std::string title = std::to_string(route.year) + "年 " + route.title.text +
                        (afterDawn ? "（夜明けのあと）" : part->shownAfter);
    // Scripts follow the route's position in the masters' list, not its id.
    const size_t routeOrder =
        size_t(std::find_if(routes.begin(), routes.end(), [&](const Route& r) { return r.id == routeId; }) -
               routes.begin());
    return {routeOrder, size_t(part - std::begin(parts)), {fileName, title}};
}

} // namespace

ScriptReplayView* ScriptReplayView::create(VelmCallBack* parent) {
    auto* view = new ScriptReplayView();
    return ViewFactory::finishCreation(view, view->setUp(parent));
}

std::vector<ScriptReplayView::Script> ScriptReplayView::listScripts(const Masters& masters) {
    std::vector<Placed> placed;
    for (const std::string& name : PlayerRecords::listScripts())
        placed.push_back(place(name, masters));
    // A stable sort keeps entries with equal keys, such as all the names that fit no route, in the
    // order they were listed.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.routeOrder, a.partOrder) < std::tie(b.routeOrder, b.partOrder);
    });
    std::vector<Script> scripts;
    for (Placed& entry : placed)
        scripts.push_back(std::move(entry.script));
    return scripts;
}

bool ScriptReplayView::setUp(VelmCallBack* answerTo) {
    // Checked before anything is built, since choose calls the parent without a check of its own.
    if (!answerTo) {
        engine::Log::write(logTag, "a script list needs a parent; not created");
        return false;
    }
    // Only the pointer is kept, so the parent must still be alive when a row is pressed.
    parent = answerTo;
    scripts = listScripts(Masters::shared());
    return setUpFrame("物語をもう一度", {int(scripts.size()), 1, rowWidth, rowHeight});
}

void ScriptReplayView::drawItem(engine::Node* layer, int index, float x, float y) {
    const Script& script = scripts[size_t(index)];
    // Asked on every draw, so a redrawn page shows a script read in the meantime.
    const bool read = PlayerRecords::isScriptRead(script.fileName);
    addTextButton(
        layer, read ? script.title : hiddenRow, [this, index] { choose(index); }, rowWidth, x, y, 10,
        firstScriptTag + index, read);
}

bool ScriptReplayView::choose(int index) {
    // A bad index or an unread script ends here, with no sound and no event.
    if (index < 0 || index >= int(scripts.size()) ||
        !PlayerRecords::isScriptRead(scripts[size_t(index)].fileName))
        return false;
    VelmSoundManager::playCommandButtonSound();
    // The parent is handed a pointer to this local, which is good only until eventFromView
    // returns.
    Variant fileName(scripts[size_t(index)].fileName);
    parent->eventFromView(StoryEvents::VIEW_SCRIPT_SELECTED, &fileName);
    return true;
}
