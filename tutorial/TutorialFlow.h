#pragma once

class RootScene;

// How the root scene shows a row of the tutorial master: a tutorial dialog (presentation 0) or a
// text tutorial that slides in from the left. Tutorials ("once") are marked done in the store when they
// are shown; messages ("every time", forced) leave no state. A row that cannot be shown (no such id,
// a text tutorial without pages) shows nothing, marks nothing and plays nothing, so a fixed master
// shows it next time. Main thread only.
class TutorialFlow {
public:
    // Review prompts: the only rows that get yes and no buttons.
    static constexpr int firstReviewPromptId = 17;
    static constexpr int lastReviewPromptId = 19;

    // Adds the dialog or view for row id to root, which hears its answer.
    static void execTutorial(RootScene* root, int id, bool forced);
};
