/*
 * Collects the player's tallies and achievements as rows of text and draws them as a list. setUp
 * fills rows once, before the frame draws its first page, so the values stay as they were when the
 * screen opened, and turning a page only reads them. An empty description is what tells a tally
 * row from an achievement in drawItem.
 */
#include "story/RecordsView.h"

#include "core/Masters.h"
#include "core/PlayerRecords.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/StoryFiles.h"

#include <cstdio>

namespace {

constexpr int systemFontType = 1;
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B litColour{255, 220, 120};
constexpr engine::Color3B dimColour{130, 136, 150};
constexpr engine::Color3B rowTint{30, 44, 70};
constexpr float rowWidth = 290;
constexpr float rowHeight = 34;

std::string formatTally(const PlayerRecords::Tally& tally) {
    return std::to_string(tally.reached) + "/" + std::to_string(tally.total);
}

// Digits in groups of three: "123,456".
std::string formatCount(int count) {
    std::string digits = std::to_string(count);
    // Works from the right, so the places still to come don't shift: 1234567 gets a comma at 4,
    // giving 1234,567, then at 1, giving 1,234,567.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(size_t(at), ",");
    return digits;
}

void addLabel(engine::Node* layer, const std::string& text, const engine::Color3B& colour, float size,
              float x, float y, float anchorX) {
    if (engine::Label* label = ViewHelper::createTextLabel(text, systemFontType, colour, size)) {
        ViewHelper::setCenter(label, x, y);
        // The anchor decides which side of the text sits at x: 0 starts it there, 1 ends it there,
        // which lines up values of different lengths on the right.
        label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
        layer->addChild(label);
    }
}

} // namespace

RecordsView* RecordsView::create() {
    auto* view = new RecordsView();
    return ViewFactory::finishCreation(view, view->setUp());
}

std::string RecordsView::formatDuration(int seconds) {
    // Left-over seconds are dropped: 45299 seconds are 754 minutes, shown as 12 hours 34 minutes.
    // The minutes are padded to two digits only after an hour.
    const int minutes = seconds / 60;
    char text[32];
    if (minutes < 60)
        std::snprintf(text, sizeof text, "%d分", minutes);
    else
        std::snprintf(text, sizeof text, "%d時間%02d分", minutes / 60, minutes % 60);
    return text;
}

bool RecordsView::setUp() {
    const Masters& masters = Masters::shared();
    const PlayerRecords::Tally amplifier = PlayerRecords::countAmplifier();
    rows = {
        {"たどり着いた結末", formatTally(PlayerRecords::countEndings(masters))},
        {"訪れた時代", formatTally(PlayerRecords::countRoutes(masters))},
        {"読んだ物語", formatTally(PlayerRecords::countScriptsRead())},
        {"取り戻した思い出", formatTally(PlayerRecords::countMementos(masters))},
        {"感情アンプ", "Lv." + std::to_string(amplifier.reached) + "/" + std::to_string(amplifier.total)},
        {"手に入れたモジュール", formatTally(PlayerRecords::countModules(masters))},
        {"集めた燃料", formatCount(PlayerRecords::getFuelGathered())},
        {"遊んだ時間", formatDuration(PlayerRecords::getPlaySeconds())},
    };
    for (const PlayerRecords::Achievement& achievement : PlayerRecords::getAchievements()) {
        // Decides both the word shown and the colours drawItem picks.
        const bool earned = PlayerRecords::isEarned(achievement);
        rows.push_back({achievement.title, earned ? "達成" : "未達成", achievement.description, earned});
    }
    // The row count is taken here, so every row must already be in place.
    return setUpFrame("記録", {int(rows.size()), 1, rowWidth, rowHeight});
}

void RecordsView::drawItem(engine::Node* layer, int index, float x, float y) {
    const Row& row = rows[size_t(index)];
    // Added before the labels so that they lie over it. It is 4 units lower than the cell, which
    // leaves a gap between neighbouring rows.
    if (engine::Sprite* band = ViewHelper::createSimpleSprite(
            StoryFiles::WHITE_POLY, engine::Size(rowWidth, rowHeight - 4), engine::Vec2(x, y), true)) {
        band->setColor(rowTint);
        layer->addChild(band);
    }
    // With x at 160 the texts run from 25 to 295, 10 units inside the band on either side.
    const float left = x - rowWidth / 2 + 10;
    const float right = x + rowWidth / 2 - 10;
    // A tally's value is white; an achievement's is gold once earned and dim before that.
    const engine::Color3B& valueColour = row.description.empty() ? white : row.lit ? litColour : dimColour;
    if (row.description.empty()) {
        addLabel(layer, row.title, white, 11, left, y, 0);
    } else {
        // Two lines share the row here, so the title moves up by 6 and the smaller description
        // sits 8 below the middle.
        addLabel(layer, row.title, row.lit ? white : dimColour, 11, left, y + 6, 0);
        addLabel(layer, row.description, dimColour, 8, left, y - 8, 0);
    }
    addLabel(layer, row.value, valueColour, 11, right, y, 1);
}
