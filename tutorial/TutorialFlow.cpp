/*
 * Picks a row of the tutorial master, builds its view with the root scene as both parent node and
 * event receiver, and starts a short entrance. execTutorial checks the stored state and the row
 * first, then hands over to one of two helpers. Each helper returns false before touching the
 * scene if its view could not be created. That result decides whether the state is written and the
 * sound played, so both must stay after the helper call.
 */
#include "tutorial/TutorialFlow.h"

#include "core/Masters.h"
#include "core/SoundFiles.h"
#include "core/TutorialIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Spawn.h"
#include "engine/base/Log.h"
#include "framework/CommonDialogView.h"
#include "framework/RootScene.h"
#include "framework/ViewHelper.h"
#include "tutorial/TextTutorialView.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

constexpr const char* logTag = "TutorialFlow";

constexpr int dialogPresentation = 0;

constexpr float entranceDuration = 0.2f;
// The text tutorial starts this far left of its place and slides in.
constexpr float slideInFrom = -800;

bool isReviewPrompt(int id) {
    return std::find(std::begin(TutorialIds::REVIEW_PROMPTS), std::end(TutorialIds::REVIEW_PROMPTS), id) !=
           std::end(TutorialIds::REVIEW_PROMPTS);
}

// True when the text tutorial was added.
bool showTextTutorial(RootScene* root, int id) {
    // A local is enough here: the view copies the integer into its own field during creation and
    // does not keep the pointer.
    Variant tutorialId(id);
    TextTutorialView* view = TextTutorialView::createWithParamParent(&tutorialId, root);
    if (!view)
        return false;
    root->addChild(view);
    view->setOpacity(0);
    ViewHelper::setOrigin(view, slideInFrom, 0);
    // Spawn runs both actions together, so the view covers the 800 units to x = 0 in the same 0.2
    // seconds as its fade.
    view->runAction(engine::Spawn::create({engine::FadeTo::create(entranceDuration, 255),
                                           engine::MoveTo::create(entranceDuration, engine::Vec2(0, 0))}));
    return true;
}

// True when the dialog was added.
bool showDialog(RootScene* root, int id, const Tutorial& tutorial) {
    Variant dialogId(id);
    Variant dialogType(CommonDialogView::dialogTypeTutorial);
    Variant title(tutorial.title);
    Variant message(tutorial.message);
    Variant buttonType(isReviewPrompt(id) ? 2 : CommonDialogView::buttonTypeSingle);
    // The map holds pointers to the locals above, so it must not be used after this function
    // returns.
    ViewParamMap params{{"dialogId", &dialogId},
                        {"dialogType", &dialogType},
                        {"title", &title},
                        {"msg", &message},
                        {"buttonType", &buttonType}};
    CommonDialogView* dialog = CommonDialogView::createWithParamParent(&params, root);
    if (!dialog)
        return false;
    root->addChild(dialog);
    dialog->setOpacity(0);
    ViewHelper::viewFade(dialog, entranceDuration, true);
    ViewHelper::setOrigin(dialog, 0, 0);
    // There may be no current child, in which case nobody is notified.
    if (BaseScene* child = root->getCurrentChild())
        child->onFullScreenEvent(true);
    return true;
}

} // namespace

void TutorialFlow::execTutorial(RootScene* root, int id, bool forced) {
    // A forced call skips the store lookup, so a message appears again even if its id is already
    // marked.
    if (!forced && VelmGlobalData::getTutorialState(id) != 0)
        return;
    const Tutorial* tutorial = Masters::shared().findTutorial(id);
    if (!tutorial) {
        engine::Log::format(logTag, "%s %d is not in the tutorial master; nothing shown",
                            forced ? "message" : "tutorial", id);
        return;
    }
    // Any non-zero presentation takes the text path; the view itself then tells 1 (framed) from
    // the rest (picture window).
    bool textTutorial = tutorial->presentation != dialogPresentation;
    bool shown = textTutorial ? showTextTutorial(root, id) : showDialog(root, id, *tutorial);
    if (!shown)
        return;
    if (!forced)
        VelmGlobalData::setTutorialState(id);
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::MOTHER);
}
