#pragma once

#include "story/ExtrasPageView.h"

class VelmCallBack;

// What the story keeps beside the replays, one button each: the album, the music room, the records and
// the list of every script (whose choice the parent hears, ScriptReplayView). Opened from the replay list
// and the time line's screen.
class ExtrasMenuView : public ExtrasPageView {
public:
    enum Choice { ALBUM, MUSIC_ROOM, RECORDS, SCRIPTS, CHOICE_COUNT };
    static constexpr int firstChoiceTag = 1000;

    // parent must not be null (then null comes back); not owned, it must outlive the view.
    static ExtrasMenuView* create(VelmCallBack* parent);
    // Opens the chosen screen over this menu; null when it could not be made.
    ExtrasPageView* open(Choice choice);

protected:
    ExtrasMenuView() = default;
    bool setUp(VelmCallBack* parent);
    void drawItem(engine::Node* layer, int index, float x, float y) override;

private:
    VelmCallBack* parent = nullptr;
};
