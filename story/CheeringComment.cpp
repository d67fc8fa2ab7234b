/*
 * Draws a text, a colour and a height at random and sends the label across the overlay, which
 * holds it from then on, as nothing about a comment is kept here.
 */
#include "story/CheeringComment.h"

#include "core/GameRandom.h"
#include "core/VelmUtil.h"
#include "engine/action/MoveTo.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/ViewHelper.h"

#include <array>
#include <cstdlib>

namespace {

constexpr float startX = 400;
constexpr float endX = -160;
constexpr float lowestY = 270;
// The draw is below this number, so a comment flies 0 to 169 units above the converted lowestY.
constexpr int heightRange = 170;
constexpr float fontSize = 20;
constexpr float moveSeconds = 1.5f;
// The hold and one fade add up to the move, 1.3 + 0.2 = 1.5 seconds; changing one of the three
// breaks that match.
constexpr float holdSeconds = 1.3f;
constexpr float fadeSeconds = 0.2f;

const std::array<const char*, 23> comments = {
    "待ってましたー！",   "応援してるよー", "がんばれー！",
    "ひかりー！",         "しずくちゃーん", "みのりー、こっち見てー",
    "すみれ様ー！",       "ことねー！",     "つむぎちゃん最高",
    "六花ループ最高！",   "新曲待ってた",   "いえーい",
    "きたぁああああ",     "ふぁいと〜〜〜", "見てるううううぅぅう",
    "おぉぉぉぉぉ！！！", "赤いいよ赤",     "青推しです",
    "この瞬間を忘れない", "アンコール！",   "ファイト！",
    "愛してるぅぅぅぅ",   "一生ついていく",
};
const std::array<engine::Color3B, 5> colors = {{
    {255, 0, 0},
    {0, 0, 255},
    {0, 255, 255},
    {0, 255, 0},
    {166, 166, 166},
}};

} // namespace

void CheeringComment::sendTo(engine::Node* overlay) {
    // The draws keep their order (text, colour, height): a seeded run shows the same crowd.
    const char* text = comments[size_t(GameRandom::nextBelow(int(comments.size())))];
    const engine::Color3B& color = colors[size_t(GameRandom::nextBelow(int(colors.size())))];
    float y = VelmUtil::convert480HeightToScreenHeight(lowestY) + float(GameRandom::nextBelow(heightRange));
    AutoFadeLabelView* comment = AutoFadeLabelView::createWithSystemText(text, color, fontSize);
    // All three draws are already made at this point, so a label that fails uses up as many random
    // numbers as one that flies, and a seeded run stays in step.
    if (!comment)
        return;
    ViewHelper::setOrigin(comment, startX, y);
    overlay->addChild(comment);
    comment->initForDraw(255, 0, holdSeconds, fadeSeconds, fadeSeconds,
                         engine::MoveTo::create(moveSeconds, ViewHelper::getScalePos(endX, y)));
}
