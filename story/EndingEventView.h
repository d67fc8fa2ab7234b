#pragma once

#include "framework/AlphaLayer.h"

#include <string>

namespace engine {
class Menu;
}

class VelmCallBack;

// The ending card shown by the event scene after the event of an ending route: "ENDING", "NO." and the
// route's short name, then its title, and a button back to the main game, over the ending's own picture.
// Main thread only.
class EndingEventView : public AlphaLayer {
public:
    static constexpr int titleTag = 10001;
    static constexpr int backButtonTag = 10002;
    static constexpr int backdropTag = 10003;
    static constexpr int viewZOrder = 900;

    // routeIdVariant: a pointer to one integer Variant, the ending route. parent hears
    // "onCloseEndingEventView" (null: nobody is told); not owned, it must outlive the card.
    static EndingEventView* createWithParamParent(void* routeIdVariant, VelmCallBack* parent);

protected:
    EndingEventView();

    bool setUp(void* routeIdVariant, VelmCallBack* parent);

private:
    // The ending's own picture (ENDING_PICTURE_FORMAT), or a dark green page where it has none.
    void addBackdrop();
    void addNumberRow(const std::string& number);
    void onFadeFinish();
    void onCloseEndingEventView();
    void onCloseFadeDone();

    VelmCallBack* parent = nullptr;
    int routeId = 0;
    int numberRowY = 0;
};
