#pragma once

#include "framework/AlphaLayer.h"

#include <functional>
#include <string>

namespace engine {
class Menu;
class Node;
} // namespace engine

// The frame the album, the music room and the records share: an opaque backdrop, a title at the top, a
// grid of items paged to the screen's height (as many rows as fit, so a 3:4 screen pages sooner than a
// tall one), the page buttons with "n/m頁" and a close button that Escape presses too. A subclass draws
// each item into its cell. It swallows every touch beneath it; closing removes it. Main thread only.
class ExtrasPageView : public AlphaLayer {
public:
    static constexpr int itemLayerTag = 20000;
    static constexpr int pageLabelTag = 20001;
    static constexpr int closeButtonTag = 20002;
    static constexpr int viewZOrder = 950;
    // The buttons' centre line: above the bottom advertisement, as on the replay list.
    static constexpr float buttonY = 88;

    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    int getItemsPerPage() const { return columns * rowsPerPage; }
    void showPage(int page);
    void close();
    // A button of the long empty button picture, width wide, centred on (x, y) in parent, with the text
    // over it; the button carries the tag. A disabled one cannot be pressed and its text is grey.
    static engine::Menu* addTextButton(engine::Node* parent, const std::string& text,
                                       const std::function<void()>& pressed, float width, float x, float y,
                                       float fontSize = 10, int tag = -1, bool enabled = true);

protected:
    ExtrasPageView() = default;

    struct Grid {
        int itemCount = 0;
        int columns = 1;
        float cellWidth = 320;
        float cellHeight = 40;
    };
    bool setUpFrame(const std::string& title, const Grid& grid);
    // Draws item `index` into the layer, centred on (x, y) in design units.
    virtual void drawItem(engine::Node* layer, int index, float x, float y) = 0;
    // Called once as the view closes.
    virtual void onClose() {}

private:
    void drawPage();

    int columns = 1;
    int rowsPerPage = 1;
    int itemCount = 0;
    float cellWidth = 320;
    float cellHeight = 40;
    float contentTop = 0;
    int currentPage = 0;
    int pageCount = 1;
    bool closed = false;
};
