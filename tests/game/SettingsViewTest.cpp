/*
 * Opens a settings panel in a sandboxed scene, taps its buttons and reads back the store, the
 * labels and the files in the data folder. The fixture shows a new panel for each test and points
 * SaveFileShelf at the sandbox's folder; buttons and labels are then found by tag. An import test
 * exports first, because the exported file supplies what is imported. A confirmed import passes
 * through a pending file, which a second SaveFileShelf::setUp applies to the store.
 */
#include "game/SettingsView.h"

#include "GameViewSandbox.h"
#include "core/SaveFileShelf.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/CommonDialogView.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::Harness;

class SettingsViewTest : public ::testing::Test {
protected:
    // The order matters: the rows are copied after the global state has made its own write and
    // before the panel exists, so any difference found later comes from the panel.
    void SetUp() override {
        // The global state stores its material clock when it is first made; the panel must add nothing.
        VelmGlobalData::sharedManager();
        rowsBeforeOpening = sandbox.core.getStore()->getAllRows();
        view = SettingsView::create();
        ASSERT_NE(view, nullptr);
        sandbox.show(view);
        SaveFileShelf::setUp(sandbox.core.getDataFolder());
    }

    // The handlers are held by SaveFileShelf, outside the fixture, and a test's handlers capture
    // its locals by reference. Clearing them here keeps a later test from calling into locals that
    // have ended.
    void TearDown() override { SaveFileShelf::installPlayerFiles({}); }

    // Taps the middle of the picture of the button with this tag, on the view or a dialog over it.
    void tapButton(engine::Node* owner, int tag) {
        // A missing child and a child of another type both give null here. The ASSERT leaves only
        // this helper, so the calling test still runs on after the failure is recorded.
        auto* menu = dynamic_cast<engine::Menu*>(owner->getChildByTag(tag));
        ASSERT_NE(menu, nullptr) << tag;
        engine::Rect box = Harness::getWorldBoundingBox(menu->getChildren().front());
        sandbox.harness.tap(engine::Vec2(box.getMidX(), box.getMidY()));
        // One frame runs before returning, so callers can check the result of the press at once.
        sandbox.harness.step();
    }

    std::string getText(int tag) {
        // A missing label yields a text that no expectation matches, so the test fails with a
        // readable message instead of reading through null.
        auto* label = dynamic_cast<engine::Label*>(view->getChildByTag(tag));
        return label ? label->getString() : "(no label)";
    }

    // Looks only at the direct children of the panel and returns the first dialog, or null when
    // none is open.
    CommonDialogView* findDialog() {
        for (engine::Node* child : view->getChildren())
            if (auto* dialog = dynamic_cast<CommonDialogView*>(child))
                return dialog;
        return nullptr;
    }

    GameViewSandbox sandbox{{"Images/common", "Images/util"}};
    SettingsView* view = nullptr;
    // The store's content just before the panel was made, to prove that opening it writes nothing.
    std::vector<engine::UserDefault::Row> rowsBeforeOpening;
};

// A press on each row's button writes its key and shows the new value; opening wrote nothing.
TEST_F(SettingsViewTest, EachRowsButtonsWriteTheirKeyAndShowTheNewValue) {
    // Must stay ahead of the taps below, since those change the store.
    EXPECT_EQ(sandbox.core.getStore()->getAllRows(), rowsBeforeOpening);
    using Setting = PlayerSettings::Setting;
    // Both tags are bases to which the setting's index is added. Rows with a value label show the
    // change there; for the others the text is read from the label 1000 above the pressed button's
    // tag.
    struct Case {
        Setting setting;
        int tag;
        const char* key;
        int stored;
        int shownTag;
        const char* shown;
    } cases[] = {
        {Setting::MUSIC_VOLUME, SettingsView::downButtonTag, SavedKeyTable::getText(SavedKey::MUSIC_VOLUME),
         90, SettingsView::valueLabelTag, "90%"},
        {Setting::EFFECTS_VOLUME, SettingsView::downButtonTag,
         SavedKeyTable::getText(SavedKey::EFFECTS_VOLUME), 90, SettingsView::valueLabelTag, "90%"},
        {Setting::TEXT_SPEED, SettingsView::downButtonTag, SavedKeyTable::getText(SavedKey::TEXT_SPEED), 80,
         SettingsView::valueLabelTag, "毎秒80字"},
        {Setting::AUTO_ADVANCE, SettingsView::upButtonTag, SavedKeyTable::getText(SavedKey::AUTO_ADVANCE), 1,
         SettingsView::upButtonTag + 1000, "オン"},
        {Setting::AUTO_ADVANCE_DELAY, SettingsView::upButtonTag,
         SavedKeyTable::getText(SavedKey::AUTO_ADVANCE_DELAY), 2000, SettingsView::valueLabelTag, "2.0秒"},
        {Setting::SKIP_READ_PAGES, SettingsView::upButtonTag,
         SavedKeyTable::getText(SavedKey::SKIP_READ_PAGES), 1, SettingsView::upButtonTag + 1000, "オン"},
        {Setting::TEXT_SIZE, SettingsView::upButtonTag, SavedKeyTable::getText(SavedKey::TEXT_SIZE), 1,
         SettingsView::upButtonTag + 1000, "大きめ"},
        {Setting::HIGH_CONTRAST_WINDOW, SettingsView::upButtonTag,
         SavedKeyTable::getText(SavedKey::HIGH_CONTRAST_WINDOW), 1, SettingsView::upButtonTag + 1000, "オン"},
        {Setting::SOUND, SettingsView::upButtonTag, SavedKeyTable::getText(SavedKey::SOUND_STATE), 0,
         SettingsView::upButtonTag + 1000, "オフ"},
    };
    // The cases share one panel and one store, so each press adds to the earlier ones; that works
    // because every case has a key of its own.
    for (const Case& each : cases) {
        int index = static_cast<int>(each.setting);
        tapButton(view, each.tag + index);
        // The default of -1 tells an unwritten key from a stored 0, which is what the sound row
        // expects after its press.
        EXPECT_EQ(sandbox.core.getStore()->getIntegerForKey(each.key, -1), each.stored) << each.key;
        EXPECT_EQ(getText(each.shownTag + index), each.shown) << each.key;
    }
}

TEST_F(SettingsViewTest, ExportWritesIntoTheDataFolderAndSaysWhere) {
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 321);
    tapButton(view, SettingsView::exportButtonTag);
    const std::string path = sandbox.core.getDataFolder() + "/" + SaveFileShelf::exportFileName;
    EXPECT_TRUE(std::filesystem::exists(path));
    // The status line must contain the full path, whatever words stand around it.
    EXPECT_NE(getText(SettingsView::statusLabelTag).find(path), std::string::npos);
}

// The import is confirmed, then queued for the next start; the running store is left as it is until
// then, and a refused file queues nothing.
TEST_F(SettingsViewTest, ConfirmedImportIsQueuedAndAppliedAtTheNextStart) {
    // 321 goes into the exported file and 5 then replaces it in the store, so a later 321 can only
    // have come from the file.
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 321);
    tapButton(view, SettingsView::exportButtonTag);
    sandbox.core.getStore()->setIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), 5);
    const std::string pending = sandbox.core.getDataFolder() + "/" + SaveFileShelf::pendingImportFileName;

    tapButton(view, SettingsView::importButtonTag);
    CommonDialogView* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    sandbox.harness.stepSeconds(1);
    // The yes button belongs to the dialog, so the dialog is the owner to search, not the panel.
    tapButton(dialog, CommonDialogView::yesButtonTag);
    EXPECT_TRUE(std::filesystem::exists(pending));
    EXPECT_EQ(getText(SettingsView::statusLabelTag), "次に起動したときに読み込みます。");
    // Confirming must leave the running store alone: it still holds 5 while the file with 321
    // waits.
    EXPECT_EQ(sandbox.core.getStore()->getIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY)), 5);

    // Setting the shelf up again on the same folder plays the next start, which is when a pending
    // file is applied.
    SaveFileShelf::setUp(sandbox.core.getDataFolder());
    EXPECT_EQ(sandbox.core.getStore()->getIntegerForKey(SavedKeyTable::getText(SavedKey::CURRENT_MONEY)),
              321);
    // The pending file is used up, so a further start would not load the same save over newer
    // progress.
    EXPECT_FALSE(std::filesystem::exists(pending));
}

TEST_F(SettingsViewTest, ADamagedFileOnTheShelfIsRefusedAndQueuesNothing) {
    tapButton(view, SettingsView::exportButtonTag);
    const std::string path = sandbox.core.getDataFolder() + "/" + SaveFileShelf::exportFileName;
    // Cutting the last three bytes leaves a file that exists but is incomplete, so the refusal
    // comes from its content and not from its absence.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
    tapButton(view, SettingsView::importButtonTag);
    CommonDialogView* dialog = findDialog();
    // The confirmation opens even for a damaged file; the refusal shows only after the yes.
    ASSERT_NE(dialog, nullptr);
    sandbox.harness.stepSeconds(1);
    tapButton(dialog, CommonDialogView::yesButtonTag);
    EXPECT_FALSE(
        std::filesystem::exists(sandbox.core.getDataFolder() + "/" + SaveFileShelf::pendingImportFileName));
    EXPECT_NE(getText(SettingsView::statusLabelTag).find("読み込めません"), std::string::npos);
}

// In the browser (the shelf's hands installed) the texts speak of a download and of the page's next
// opening; the picked file's answer comes after the press, and one that comes after the panel closed
// reaches nothing.
TEST_F(SettingsViewTest, InTheBrowserTheFilesGoThroughThePlayersHands) {
    // Filled in by the handlers below: the name the download was offered under, and the path where
    // the picked file is expected.
    std::string offeredName;
    std::string pickPath;
    SaveFileShelf::installPlayerFiles(
        {[&](const std::string&, const std::string& name) { offeredName = name; },
         [&](const std::string& path) { pickPath = path; }});
    tapButton(view, SettingsView::exportButtonTag);
    EXPECT_EQ(getText(SettingsView::statusLabelTag), "セーブをダウンロードしました: " + offeredName);

    tapButton(view, SettingsView::importButtonTag);
    CommonDialogView* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    sandbox.harness.stepSeconds(1);
    tapButton(dialog, CommonDialogView::yesButtonTag);
    // Stops here if no pick was requested, because the copy below needs a real target path.
    ASSERT_FALSE(pickPath.empty());
    // The yes alone changes no text: the status still tells of the export until the pick is
    // answered.
    EXPECT_EQ(getText(SettingsView::statusLabelTag), "セーブをダウンロードしました: " + offeredName);
    // Plays the player's choice by putting the exported save where the pick expects it.
    std::filesystem::copy_file(SaveFileShelf::getExportPath(), pickPath);
    SaveFileShelf::answerPick(true);
    EXPECT_EQ(getText(SettingsView::statusLabelTag), "次にページを開いたときに読み込みます。");

    tapButton(view, SettingsView::closeButtonTag);
    sandbox.harness.step();
    // copy_file without options fails when its target exists, so this second copy also shows that
    // the first answer took the file away.
    std::filesystem::copy_file(SaveFileShelf::getExportPath(), pickPath);
    SaveFileShelf::answerPick(true);
    // The late answer still clears the picked file from its path. Only the file is checked, since
    // the panel has left the scene.
    EXPECT_FALSE(std::filesystem::exists(pickPath));
}

TEST_F(SettingsViewTest, CloseRemovesThePanel) {
    tapButton(view, SettingsView::closeButtonTag);
    for (engine::Node* child : sandbox.harness.getScene()->getChildren())
        EXPECT_EQ(dynamic_cast<SettingsView*>(child), nullptr);
}

TEST_F(SettingsViewTest, EscapePressesTheCloseButton) {
    // The dispatcher's true means that something took the key; the loop below then shows that the
    // panel closed.
    EXPECT_TRUE(engine::Director::getInstance()->getEventDispatcher()->dispatchKeyPressed(
        engine::KeyEvent{engine::KeyEvent::Key::ESCAPE}));
    sandbox.harness.step();
    for (engine::Node* child : sandbox.harness.getScene()->getChildren())
        EXPECT_EQ(dynamic_cast<SettingsView*>(child), nullptr);
}

} // namespace
