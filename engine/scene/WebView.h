#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

// An embedded web page over part of the screen (the game's notices and help pages). On the desktop
// no page is rendered: the frame shows a light grey placeholder, and a load "finishes" on the next
// frame. Honours its anchor, (0.5, 0.5) by default.
class WebView : public Node {
public:
    // Asked before every load; false cancels it and the current address stays.
    using ShouldStartLoading = std::function<bool(WebView* view, const std::string& url)>;
    using LoadingEvent = std::function<void(WebView* view, const std::string& url)>;

    static constexpr Color4B PLACEHOLDER_COLOR{224, 224, 224, 255};

    static WebView* create();

    // Places the view so that its content covers `frame`, in the parent's coordinates.
    void setFrame(const Rect& frame);
    Rect getFrame() const { return getBoundingBox(); }

    // Both hooks may remove the view: it stays alive until they return.
    void loadURL(const std::string& url);
    // Loads the current address again, asking the hook again.
    void reload();
    // The last address whose load was allowed; empty before the first.
    const std::string& getURL() const { return url; }
    bool isLoading() const { return loading; }
    void setOnShouldStartLoading(const ShouldStartLoading& hook) { shouldStartLoading = hook; }
    void setOnDidFinishLoading(const LoadingEvent& hook) { didFinishLoading = hook; }
    void setScalesPageToFit(bool value) { scalesPageToFit = value; }
    bool isScalesPageToFit() const { return scalesPageToFit; }

    void draw(DrawList& list, const AffineTransform& transform) override;

protected:
    WebView();

private:
    void finishLoading();

    std::string url;
    ShouldStartLoading shouldStartLoading;
    LoadingEvent didFinishLoading;
    bool loading = false;
    bool scalesPageToFit = false;
};

} // namespace engine
