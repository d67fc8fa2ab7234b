#pragma once

#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

// One tutorial's text as a short paged window over the root scene: a light wash, a framed window (or
// the fixed picture window), the guide's bust-up at the window's right end and white text that turns
// a page on every tap with a quick fade. After the last page the window fades out, the parent hears
// "onTextTutorialDonePrepare" and "onTextTutorialDone", and the view removes itself. It swallows every
// touch while it is up.
class TextTutorialView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int windowTag = 10000;
    static constexpr int bustUpTag = 10001;
    static constexpr int textTag = 10003;
    static constexpr int tutorialZOrder = 1500;
    // Layout kind 1 is the framed window; every other kind the fixed picture window.
    static constexpr int framedLayoutKind = 1;

    // param: an integer Variant*, the tutorial id (a row of the tutorial master). parent hears the
    // paged and done events: not owned, must outlive the view. Null, with one log line, when the
    // parent is missing, the row has no pages or its layout column is empty: nothing would be shown.
    static TextTutorialView* createWithParamParent(void* param, VelmCallBack* parent);

    // Ignores every event: the view has no children that report.
    void eventFromView(const char* eventName, void* param) override;

    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    bool isBusy() const { return busy; }

protected:
    TextTutorialView();
    ~TextTutorialView() override;
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    bool readRow(int id);
    void addFramedWindow();
    void addPictureWindow();
    void addText(float fontSize);
    void addBustUp(float bottomY);
    void onPageButton();
    void reDrawMessage();
    void onMessageFadeOutDone();
    void onMessageFadeInDone();
    void onTextTutorialDone();

    VelmCallBack* parent = nullptr;
    int tutorialId = 0;
    std::vector<std::string> pages;
    // The text's top-left corner, design units.
    float textOriginX = 0;
    float textOriginY = 0;
    bool busy = false;
    int layoutKind = 0;
    int windowTop = 0;
    int currentPage = 0;
    int pageCount = 0;
    bool done = false;
    // A child of this view, so owned through the scene graph.
    engine::Label* textLabel = nullptr;
};
