/*
 * Lists the pictures once, at set-up, and shows each as a cell of the frame that the base class
 * provides. A picture's index in that list ties the steps together: drawItem adds it to the
 * button's tag, the tap takes it back out, and openPicture checks it again before it shows
 * anything. Whether a picture is open is not stored in a member; it is read from the children, by
 * the tag of the whole-screen layer.
 */
#include "story/AlbumView.h"

#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "core/VelmSoundManager.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/StoryFiles.h"

#include <cstdio>

namespace {

constexpr int systemFontType = 1;
constexpr engine::Color3B silhouetteTint{14, 16, 26};
// A frame behind each picture, so a dark one still reads as a picture.
constexpr engine::Color3B frameTint{70, 80, 110};
constexpr float frameWidth = 2;
constexpr engine::Color3B lockMarkColour{120, 130, 160};
constexpr engine::Color3B wholeScreenBackdrop{0, 0, 0};
constexpr float albumCellWidth = 76;
constexpr float albumCellHeight = 116;
constexpr float pictureHeight = 104;
// The pictures' shapes: a screen (9:16) and a standing member (1:2).
constexpr float screenAspect = 9.0f / 16.0f;
constexpr float bustAspect = 0.5f;
constexpr float wholeScreenBustHeight = 440;

// An index is a position in this list and not a route id: an ending whose card is not packaged is
// skipped, and the pictures after it move up by one.
std::vector<AlbumView::Picture> listPictures() {
    std::vector<AlbumView::Picture> pictures;
    for (const Route& route : Masters::shared().getRoutes()) {
        if (!route.isEnding())
            continue;
        char path[64];
        // The path doubles as the key under which PlayerRecords knows the picture. EndingEventView
        // builds it from the same format and the route id when it marks a card as seen, so the two
        // must go on giving the same text.
        std::snprintf(path, sizeof path, StoryFiles::ENDING_PICTURE_FORMAT, route.id);
        if (engine::FileUtils::getInstance()->isFileExist(path))
            pictures.push_back({path, false});
    }
    for (const std::string& path : engine::FileUtils::getInstance()->listFiles(StoryFiles::BACKGROUND_FOLDER))
        pictures.push_back({path, false});
    for (const std::string& path : engine::FileUtils::getInstance()->listFiles(StoryFiles::BUST_UP_FOLDER))
        pictures.push_back({path, true});
    return pictures;
}

} // namespace

AlbumView* AlbumView::create() {
    auto* view = new AlbumView();
    return ViewFactory::finishCreation(view, view->setUp());
}

bool AlbumView::setUp() {
    // Filled before setUpFrame, which is given the count, and before any drawItem, which indexes
    // the list without a check.
    pictures = listPictures();
    return setUpFrame("アルバム", {int(pictures.size()), 4, albumCellWidth, albumCellHeight});
}

void AlbumView::drawItem(engine::Node* layer, int index, float x, float y) {
    const Picture& picture = pictures[size_t(index)];
    const bool seen = PlayerRecords::isPictureSeen(picture.path);
    // The height is fixed and the width follows the shape: 104 * 9 / 16 = 58.5 for a screen, 104 *
    // 0.5 = 52 for a member. With 2 units of frame on each side the wider one comes to 62.5 by
    // 108, inside the 76 by 116 cell.
    const engine::Size size(pictureHeight * (picture.bustUp ? bustAspect : screenAspect), pictureHeight);
    if (engine::Sprite* frame = ViewHelper::createSimpleSprite(
            StoryFiles::WHITE_POLY, engine::Size(size.width + 2 * frameWidth, size.height + 2 * frameWidth),
            engine::Vec2(x, y), true)) {
        frame->setColor(frameTint);
        layer->addChild(frame);
    }
    // The tap reads the index back from its sender's tag: picture 5 carries 1005 and yields 5.
    engine::Menu* button = ViewHelper::createImageButtonAsSingleWithTag(
        picture.path,
        [this](engine::Ref* sender) {
            openPicture(static_cast<engine::Node*>(sender)->getTag() - firstPictureTag);
        },
        firstPictureTag + index, size);
    ViewHelper::setCenter(button, x + size.width / 2, y + size.height / 2);
    layer->addChild(button, 0, firstPictureTag + index);
    if (seen)
        return;
    // The silhouette: the picture itself, darkened to its outline.
    auto* item = static_cast<engine::MenuItemSprite*>(button->getChildren().front());
    // Relies on the helper's menu holding its button as the first child.
    item->getNormalImage()->setColor(silhouetteTint);
    // A disabled button keeps the tap from asking for the picture; openPicture refuses unseen ones
    // as well, since it can also be called directly.
    item->setEnabled(false);
    if (engine::Label* mark = ViewHelper::createTextLabel("？", systemFontType, lockMarkColour, 20)) {
        ViewHelper::setCenter(mark, x, y);
        layer->addChild(mark);
    }
}

bool AlbumView::openPicture(int index) {
    // The range is tested before the list is indexed, and a second picture is refused while one is
    // open, so at most one child carries wholeScreenTag.
    if (index < 0 || index >= int(pictures.size()) || isPictureOpen() ||
        !PlayerRecords::isPictureSeen(pictures[size_t(index)].path))
        return false;
    VelmSoundManager::playCommandButtonSound();
    const Picture& picture = pictures[size_t(index)];
    AlphaLayer* whole = AlphaLayer::create();
    if (engine::Sprite* backdrop = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY)) {
        backdrop->setColor(wholeScreenBackdrop);
        whole->addChild(backdrop);
    }
    const float top = ViewHelper::getVisibleHeight();
    // A member is shown 440 units tall and 440 * 0.5 = 220 wide, in the middle of the visible
    // height; other pictures are left to the screen-sized helper.
    engine::Sprite* shown =
        picture.bustUp
            ? ViewHelper::createSimpleSprite(
                  picture.path, engine::Size(wholeScreenBustHeight * bustAspect, wholeScreenBustHeight),
                  engine::Vec2(160, top / 2), true)
            : ViewHelper::createScreenPicture(picture.path);
    // Without its sprite the layer still opens, and a tap still closes it.
    if (shown)
        whole->addChild(shown);
    // The layer claims the touches, so the cells beneath do not react. Taking it out is all that
    // closing needs, since isPictureOpen then no longer finds the tag.
    whole->setTouchListener(ViewHelper::createSwallowingTouchListener([whole](engine::Touch*) {
        whole->setTouchListener(nullptr);
        whole->removeFromParent();
    }));
    addChild(whole, 10, wholeScreenTag);
    return true;
}

bool AlbumView::isPictureOpen() const {
    return getChildByTag(wholeScreenTag) != nullptr;
}
