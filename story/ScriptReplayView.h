#pragma once

#include "story/ExtrasPageView.h"

#include <string>
#include <vector>

class Masters;
class VelmCallBack;

// The replay list's every script: each packaged script in the route master's order (the arrival, then
// what is shown before the stage, then the stage's own words), named by its year and its route's title as
// the time line names them; a script not read yet shows "？？？？？" and cannot be chosen. Picking one asks
// the parent to play that one script ("onViewScriptSelected", a string Variant: the file name).
class ScriptReplayView : public ExtrasPageView {
public:
    static constexpr int firstScriptTag = 1000;

    struct Script {
        std::string fileName;
        std::string title;
    };

    // parent must not be null (then null comes back); not owned, it must outlive the view.
    static ScriptReplayView* create(VelmCallBack* parent);

    // The packaged scripts in the list's order, with the names the list gives them.
    static std::vector<Script> listScripts(const Masters& masters);
    const std::vector<Script>& getScripts() const { return scripts; }
    // Asks the parent to play script i when it has been read; false otherwise.
    bool choose(int index);

protected:
    ScriptReplayView() = default;
    bool setUp(VelmCallBack* parent);
    void drawItem(engine::Node* layer, int index, float x, float y) override;

private:
    VelmCallBack* parent = nullptr;
    std::vector<Script> scripts;
};
