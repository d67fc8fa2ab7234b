#include "story/SessionBacklog.h"

#include "core/Masters.h"

#include <cstdio>

namespace {

std::deque<SessionBacklog::Event>& events() {
    static std::deque<SessionBacklog::Event> shared;
    return shared;
}

} // namespace

void SessionBacklog::startEvent(const std::string& scriptName) {
    events().push_back({describeScript(scriptName), {}});
    while (events().size() > maxEvents)
        events().pop_front();
}

void SessionBacklog::addLine(const Line& line) {
    if (events().empty())
        events().push_back({});
    events().back().lines.push_back(line);
}

const std::deque<SessionBacklog::Event>& SessionBacklog::getEvents() {
    return events();
}

void SessionBacklog::clear() {
    events().clear();
}

std::string SessionBacklog::describeScript(const std::string& scriptName) {
    int routeId = 0;
    int consumed = 0;
    const Masters& masters = Masters::shared();
    if (std::sscanf(scriptName.c_str(), "e%d_%n", &routeId, &consumed) != 1 || consumed == 0 ||
        !masters.hasRoute(routeId))
        return scriptName.substr(0, scriptName.rfind(".txt"));
    const Route& route = masters.getRoute(routeId);
    return std::to_string(route.year) + "年 " + route.title.text;
}
