/*
 * Stands in for a web page: it tracks the address, runs the two hooks and draws a flat quad.
 * loadURL asks the start hook, records the address and schedules finishLoading under one key, so
 * at most one finish is pending. reload goes through loadURL too.
 */
#include "engine/scene/WebView.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"

namespace engine {

namespace {

const std::string finishKey = "WebView.finish";

} // namespace

WebView::WebView() {
    setAnchorPoint({0.5f, 0.5f});
}

WebView* WebView::create() {
    auto* view = new WebView();
    view->autorelease();
    return view;
}

// Position is where the anchor lands: a 200 x 100 frame at (100, 50) with anchor (0.5, 0.5) gives
// (200, 100). When the anchor is ignored, the origin is used as it is.
void WebView::setFrame(const Rect& frame) {
    setContentSize(frame.size);
    Vec2 anchor = isIgnoreAnchorPointForPosition() ? Vec2() : getAnchorPoint();
    setPosition(frame.origin.x + anchor.x * frame.size.width, frame.origin.y + anchor.y * frame.size.height);
}

void WebView::loadURL(const std::string& address) {
    if (address.empty()) {
        Log::write("WebView", "empty address ignored");
        return;
    }
    RefPtr<WebView> keep(this);
    // A refusal returns before any state changes, so an earlier load still pending goes on to
    // finish.
    if (shouldStartLoading) {
        ShouldStartLoading ask = shouldStartLoading;
        if (!ask(this, address))
            return;
    }
    url = address;
    loading = true;
    // Like a real page, the load completes later, never from inside the request; a newer load
    // replaces a pending one.
    if (isScheduled(finishKey))
        unschedule(finishKey);
    scheduleOnce([this](float) { finishLoading(); }, 0, finishKey);
}

void WebView::reload() {
    if (!url.empty())
        loadURL(url);
}

void WebView::finishLoading() {
    // Cleared before the hook runs, so a load started inside the hook leaves the flag set.
    loading = false;
    if (!didFinishLoading)
        return;
    RefPtr<WebView> keep(this);
    LoadingEvent finished = didFinishLoading;
    finished(this, url);
}

void WebView::draw(DrawList& list, const AffineTransform& transform) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    list.addPolygon({transform.apply({0, 0}), transform.apply({size.width, 0}),
                     transform.apply({size.width, size.height}), transform.apply({0, size.height})},
                    PLACEHOLDER_COLOR);
}

} // namespace engine
