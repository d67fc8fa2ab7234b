#pragma once

#include "core/Masters.h"
#include "core/VelmTypes.h"
#include "framework/AlphaLayer.h"

namespace engine {
class Ref;
}

class ExtrasMenuView;
class VelmCallBack;

// The replay list opened from the information view: the prologue and every route choice of the story
// in master order, six to a page, each with its year; choices not reached yet show "？？？？？" and every
// row that cannot be replayed is disabled. Picking a row asks the parent to replay that route's event
// ("onViewEventSelected"); the list stays open until it is closed. A button beside the close button opens
// the extras (ExtrasMenuView: the album, the music room, the records and every script, whose choice the
// parent hears as "onViewScriptSelected"). Main thread only.
class EventSelectView : public AlphaLayer {
public:
    static constexpr int rowLayerTag = 10000;
    static constexpr int pageLabelTag = 10001;
    static constexpr int rowsPerPage = 6;
    static constexpr int viewZOrder = 900;
    // The button opening the extras (ExtrasMenuView).
    static constexpr int extrasButtonTag = 10010;

    // intVariant: a pointer to one integer Variant, read and not used. parent hears the list's events
    // and must not be null (then null comes back, with one log line); not owned, it must outlive the list.
    static EventSelectView* createWithParamParent(void* intVariant, VelmCallBack* parent);

    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    // Opens the extras over the list; null when they could not be made.
    ExtrasMenuView* openExtras();

protected:
    EventSelectView();

    bool setUp(void* intVariant, VelmCallBack* parent);

private:
    void addButtons();
    void addExtrasButton();
    void drawList();
    void drawRow(int index, float y);
    // What row `index` shows once its route has been visited.
    std::string describeRow(int index) const;
    void reDrawPage();
    void onPage(engine::Ref* sender);
    void onButton(engine::Ref* sender);
    void onCloseEventSelectView();

    VelmCallBack* parent = nullptr;
    int currentPage = 0;
    int pageCount = 0;
    // The branches in the masters' order, each a row of the list.
    std::vector<Stage> rows;
};
