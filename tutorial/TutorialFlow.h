#pragma once

class RootScene;

// How the root scene shows a row of the tutorial master: a tutorial dialog (presentation 0) or a
// text tutorial that slides in from the left; only the review prompts (TutorialIds::REVIEW_PROMPTS) get
// yes and no buttons. Tutorials ("once") are marked done in the store when they are shown; messages
// ("every time", forced) leave no state. A row that cannot be shown (no such id,
// a text tutorial without pages) shows nothing, marks nothing and plays nothing, so a fixed master
// shows it next time. Main thread only.
class TutorialFlow {
public:
    // Adds the dialog or view for row id to root, which hears its answer.
    static void execTutorial(RootScene* root, int id, bool forced);
};
