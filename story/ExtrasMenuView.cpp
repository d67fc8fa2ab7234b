/*
 * Shows the extras menu as text buttons and opens the chosen page as a child above itself, so the
 * menu stays in place underneath. One index ties a button together: it picks the title, sets the
 * tag and becomes the Choice given to open. The parent is kept only to be handed to the script
 * replay page.
 */
#include "story/ExtrasMenuView.h"

#include "core/VelmSoundManager.h"
#include "engine/base/Log.h"
#include "framework/ViewFactory.h"
#include "story/AlbumView.h"
#include "story/MusicRoomView.h"
#include "story/RecordsView.h"
#include "story/ScriptReplayView.h"

namespace {

constexpr const char* logTag = "ExtrasMenuView";
constexpr float rowWidth = 220;
constexpr float rowHeight = 60;
// The order must match Choice, since a title's position is also the value that open receives.
const char* const titles[ExtrasMenuView::CHOICE_COUNT] = {"アルバム", "音楽室", "記録", "物語をもう一度"};

} // namespace

ExtrasMenuView* ExtrasMenuView::create(VelmCallBack* parent) {
    auto* view = new ExtrasMenuView();
    return ViewFactory::finishCreation(view, view->setUp(parent));
}

bool ExtrasMenuView::setUp(VelmCallBack* answerTo) {
    if (!answerTo) {
        engine::Log::write(logTag, "the extras need a parent; not created");
        return false;
    }
    parent = answerTo;
    return setUpFrame("おまけ", {CHOICE_COUNT, 1, rowWidth, rowHeight});
}

void ExtrasMenuView::drawItem(engine::Node* layer, int index, float x, float y) {
    addTextButton(
        layer, titles[index],
        [this, index] {
            VelmSoundManager::playCommandButtonSound();
            open(Choice(index));
        },
        rowWidth, x, y, 12, firstChoiceTag + index);
}

ExtrasPageView* ExtrasMenuView::open(Choice choice) {
    ExtrasPageView* view = nullptr;
    switch (choice) {
    case ALBUM:
        view = AlbumView::create();
        break;
    case MUSIC_ROOM:
        view = MusicRoomView::create();
        break;
    case RECORDS:
        view = RecordsView::create();
        break;
    // Every value not named above ends here, so a new choice needs its own case or it opens the
    // script list.
    default:
        view = ScriptReplayView::create(parent);
        break;
    }
    if (view)
        addChild(view, viewZOrder);
    return view;
}
