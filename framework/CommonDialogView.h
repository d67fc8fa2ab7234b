#pragma once

#include "framework/AlphaLayer.h"

#include <string>
#include <vector>

class VelmCallBack;

// The game's one modal dialog: a dimmed screen, a framed window that opens vertically, a pink title,
// green message lines and either one OK button or Cancel and OK below them. It serves the
// boost, time-travel and power-up confirmations and the tutorial messages. While it exists it swallows every
// touch that reaches it; it answers its parent exactly once and removes itself in the same step.
class CommonDialogView : public AlphaLayer {
public:
    static constexpr int dialogTypeTutorial = 1;
    static constexpr int dialogTypeCommon = 2;
    static constexpr int buttonTypeSingle = 1;
    // Tags of the dialog's children.
    static constexpr int windowTag = 10000;
    static constexpr int closeButtonTag = 10001;
    static constexpr int yesButtonTag = 10002;
    static constexpr int titleTag = 10003;
    // Message line i has the tag firstLineTag + i.
    static constexpr int firstLineTag = 10004;
    // Tutorial dialogs stay above everything else on the root scene.
    static constexpr int tutorialZOrder = 1500;

    // params: a ViewParamMap* of "dialogId", "dialogType" (1 tutorial, 2 common), "buttonType" (1 one
    // OK button, otherwise Cancel and OK), "title", "msg" (lines separated by "+", each may break with "\n")
    // and, optionally, "context" (0 when absent), each pointing at a Variant. parent hears the answer,
    // [dialog id, context] as a VariantList: not owned, must outlive the dialog. Null when parent is null.
    static CommonDialogView* createWithParamParent(void* params, VelmCallBack* parent);
    // A common dialog with Cancel and OK: the parameters above from plain values.
    static CommonDialogView* createConfirmation(int dialogId, int context, const std::string& title,
                                                const std::string& msg, VelmCallBack* parent);
    // A common dialog with one OK button (it answers COMMON_DIALOG_DONE).
    static CommonDialogView* createNotice(int dialogId, const std::string& title, const std::string& msg,
                                          VelmCallBack* parent);

    int getLineCount() const { return lineCount; }
    int getWindowHeight() const { return windowHeight; }

protected:
    CommonDialogView();
    ~CommonDialogView() override;
    virtual bool setUp(void* params, VelmCallBack* parent);

private:
    static CommonDialogView* createCommon(int dialogId, int context, int buttonType, const std::string& title,
                                          const std::string& msg, VelmCallBack* parent);
    // The window's height for the title and the message lines.
    static int getWindowHeightFor(int lineCount);
    void addMessageLabels(const std::string& title, const std::vector<std::string>& lines);
    void addButtons();
    void onDialogFadeDone();
    void onCloseCommonDialogView();
    void onYesCommonDialogView();
    void answer(bool yes);

    VelmCallBack* parent = nullptr;
    int lineCount = 1;
    int dialogId = 0;
    int dialogType = 0;
    int buttonType = 0;
    int context = 0;
    int windowHeight = 0;
    bool answered = false;
};
