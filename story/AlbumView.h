#pragma once

#include "story/ExtrasPageView.h"

#include <string>
#include <vector>

// The album: every ending card, background and member bust-up of the story, those the player has seen
// (PlayerRecords) as small pictures, the others as dark silhouettes of themselves that cannot be opened.
// A tap on a seen one shows it on the whole screen; a tap there goes back. The pictures are the packaged
// ones: the endings of the route master that have a card, then the story's backgrounds and bust-ups.
class AlbumView : public ExtrasPageView {
public:
    static constexpr int wholeScreenTag = 20100;
    // Each cell's button carries this plus the picture's index.
    static constexpr int firstPictureTag = 1000;

    struct Picture {
        std::string path;
        bool bustUp = false;
    };

    static AlbumView* create();

    const std::vector<Picture>& getPictures() const { return pictures; }
    // Shows the picture on the whole screen when it has been seen; false otherwise.
    bool openPicture(int index);
    bool isPictureOpen() const;

protected:
    AlbumView() = default;
    bool setUp();
    void drawItem(engine::Node* layer, int index, float x, float y) override;

private:
    std::vector<Picture> pictures;
};
