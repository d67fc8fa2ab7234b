#include "app/PlayableContent.h"

#include "core/ContentProblem.h"
#include "core/MasterDataCheck.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "story/EventScriptCheck.h"
#include "tools/check/RouteEventFiles.h"

#include <vector>

std::string PlayableContent::findWhyUnplayable() {
    // The loaders' own lines (the font they chose) are the game's start, not the check's: the check
    // says what it found in its one line.
    engine::Log::Sink previous = engine::Log::setSink([](const std::string&, const std::string&) {});
    std::string why = findFirstError();
    engine::Log::setSink(previous);
    // The check runs before the first frame, whose end would let go of what it autoreleased (the glyph
    // atlases of the fonts it measured with): let go of it here, so a start that stops now leaks nothing.
    engine::AutoreleasePool::getInstance().clear();
    return why;
}

std::string PlayableContent::findFirstError() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<ContentProblem> errors;
    auto keepErrors = [&](const std::vector<ContentProblem>& problems) {
        for (const ContentProblem& problem : problems)
            if (problem.isError)
                errors.push_back(problem);
    };
    keepErrors(checkMasterData(files->getResourceRoot()));
    const std::string eventFolder = "events/";
    for (const RouteEventFiles::Need& need : RouteEventFiles::listNeeded(
             VelmUtil::loadSomeCSV("csv/stage_master.csv"), VelmUtil::loadSomeCSV("csv/route_master.csv")))
        if (!files->isFileExist(eventFolder + need.fileName))
            errors.push_back({eventFolder + need.fileName, 0, true, "missing: " + need.reason});
    EventScriptCheck scripts;
    for (const std::string& path : files->listFiles("events"))
        keepErrors(scripts.checkFile(path.substr(eventFolder.size()), path));
    if (errors.empty())
        return "";
    return "the content has " + std::to_string(errors.size()) + " error(s), the first " +
           errors.front().toString();
}
