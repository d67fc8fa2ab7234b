/*
 * Lists the music loops as rows of buttons and plays the one pressed. A press goes through
 * playLoop, which records the index and schedules a redraw, and drawItem then marks that row. The
 * music path noted at set-up is played again on closing.
 */
#include "story/MusicRoomView.h"

#include "core/MusicFiles.h"
#include "core/PlayerRecords.h"
#include "core/VelmSoundManager.h"
#include "engine/scene/Label.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"

namespace {

constexpr int systemFontType = 1;
constexpr engine::Color3B playingColour{255, 220, 120};
constexpr float rowWidth = 260;
constexpr float rowHeight = 48;
const char* const lockedTitle = "？？？？？";

} // namespace

MusicRoomView* MusicRoomView::create() {
    auto* view = new MusicRoomView();
    return ViewFactory::finishCreation(view, view->setUp());
}

bool MusicRoomView::setUp() {
    // Noted before any row can be pressed, as playLoop replaces the music.
    musicBefore = VelmSoundManager::sharedManager()->getMusicPath();
    return setUpFrame("音楽室", {int(MusicFiles::getLoops().size()), 1, rowWidth, rowHeight});
}

void MusicRoomView::drawItem(engine::Node* layer, int index, float x, float y) {
    const MusicFiles::Loop& loop = MusicFiles::getLoops()[size_t(index)];
    const bool heard = PlayerRecords::isMusicHeard(loop.path);
    // An unheard loop keeps its row and tag, but its button is disabled and its title hidden.
    addTextButton(
        layer, heard ? loop.title : lockedTitle, [this, index] { playLoop(index); }, rowWidth, x, y, 11,
        firstLoopTag + index, heard);
    if (index != playing)
        return;
    if (engine::Label* mark = ViewHelper::createTextLabel("再生中", systemFontType, playingColour, 8)) {
        ViewHelper::setCenter(mark, x + rowWidth / 2 - 24, y);
        layer->addChild(mark);
    }
}

bool MusicRoomView::playLoop(int index) {
    const std::vector<MusicFiles::Loop>& loops = MusicFiles::getLoops();
    // playLoop can also be called without a button, so range and heard state are checked here
    // again.
    if (index < 0 || index >= int(loops.size()) || !PlayerRecords::isMusicHeard(loops[size_t(index)].path))
        return false;
    VelmSoundManager::playCommandButtonSound();
    VelmSoundManager::sharedManager()->playMusic(loops[size_t(index)].path);
    playing = index;
    // The pressed button is one of the redrawn rows: redraw once its press is over.
    scheduleOnce([this](float) { showPage(getCurrentPage()); }, 0, "redraw");
    return true;
}

void MusicRoomView::onClose() {
    // playing is still -1 when no loop was started, and then the music is left alone.
    if (playing >= 0)
        VelmSoundManager::sharedManager()->playMusic(musicBefore);
}
