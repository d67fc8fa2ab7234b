/*
 * Draws the bar at the top of the scene: the route's bands with a marker at the current
 * divergence, the date, the fuel and the experience gauge. setUp reads the bands from the stage
 * master, builds the nodes and then fills them through the reDraw methods, which find their nodes
 * by tag and read the values afresh from PlayerProgress or VelmGlobalData. A change of experience
 * or divergence is therefore stored first and drawn afterwards. The band lists and maxDivergence
 * are read once, in setUp, and both the bar and the marker are scaled by them.
 */
#include "game/UpperTabView.h"

#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace {

constexpr const char* logTag = "UpperTabView";
constexpr const char* backgroundImage = "Images/upper_tab/upper_tab_bg.png";
constexpr const char* segmentImage = "Images/upper_tab/sekaisen_rect.png";
constexpr const char* lineImage = "Images/upper_tab/line_sprite.png";
constexpr const char* frameImage = "Images/upper_tab/sekaisen.png";
constexpr const char* markerImage = "Images/upper_tab/sekaisen_icon.png";
constexpr const char* expImage = "Images/upper_tab/exp_icons.png";
constexpr const char* routeDoneImage = "Images/info/route_done_icon.png";
constexpr const char* bandFont = "app_fonts/product_font.fnt";
constexpr const char* labelFont = "app_fonts/tm_font.fnt";

constexpr float viewWidth = 320;
constexpr float viewHeight = 120;
constexpr float barWidth = UpperTabView::barRight - UpperTabView::barLeft;
constexpr float segmentTop = 82;
constexpr float segmentHeight = 18;
// Neighbouring band labels keep at least this distance.
constexpr float labelGap = 55;
constexpr float markerY = 76;
// One 40-pixel cell of the gauge picture per experience point.
constexpr float expCellPixels = 40;
constexpr float moveDuration = 0.2f;

// Stage master columns: the route a row belongs to, the route it leads to, the band "low-high".
// The bar has a colour for each of at most three bands.
const engine::Color3B bandColors[] = {{255, 128, 128}, {255, 255, 128}, {128, 128, 255}};
// Limits both the reading and the layout of bands, so that a band's index always has a colour in
// bandColors.
constexpr size_t maxBands = std::size(bandColors);
const engine::Color3B white{255, 255, 255};
const engine::Color3B black{0, 0, 0};
const engine::Color3B trackTint{80, 80, 80};

engine::Label* createCenteredLabel(const std::string& font, float scale) {
    engine::Label* label = ViewHelper::createBMLabel("0", font, white, scale);
    if (label)
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    return label;
}

void setLabel(engine::Node* node, const std::string& text) {
    // The cast gives null for a missing node as well as for one that is not a label; both are left
    // alone.
    if (auto* label = dynamic_cast<engine::Label*>(node))
        label->setString(text);
}

} // namespace

UpperTabView* UpperTabView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new UpperTabView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

bool UpperTabView::setUp(void*, VelmCallBack* parent) {
    ViewHelper::setContentSize(this, viewWidth, viewHeight);
    // Makes the first reDrawWorldLine put the marker in place at once instead of sliding it there.
    markerPlaced = false;
    parentCallBack = parent;

    addBackground();
    // Has to run before addBar, which lays out the lists filled here. The nodes in turn have to
    // exist before the reDraw calls, which look them up by tag.
    parseCurrentRoutDiverGence();
    addBar();
    addLabels();
    addExpGauge();
    reDrawDate();
    reDrawFuel();
    reDrawWorldLine();
    reDrawExp();
    return true;
}

// Appends to the three band lists without clearing them, so it is meant to run once per view. A
// row is either skipped with a log line or added to all three lists together; index i therefore
// means the same row in each.
void UpperTabView::parseCurrentRoutDiverGence() {
    const int routeId = PlayerProgress::getRouteId();
    for (const Stage* branch : Masters::shared().getBranches(routeId)) {
        if (branch->bandText.empty()) {
            engine::Log::format(logTag, "stage row %d has no band", branch->rowId);
            continue;
        }
        if (!branch->hasWellFormedBand()) {
            engine::Log::format(logTag, "stage row %d: band \"%s\" is not low-high", branch->rowId,
                                branch->bandText.c_str());
            continue;
        }
        if (bandLows.size() == maxBands) {
            engine::Log::format(logTag, "stage row %d: more than %zu bands", branch->rowId, maxBands);
            continue;
        }
        bandLows.push_back(branch->band.low);
        bandHighs.push_back(branch->band.high);
        bandRouteIds.push_back(branch->destination);
    }
    // With zero or less, layoutBar returns no segments and the marker stays at the bar's left
    // edge.
    maxDivergence = Masters::shared().getMaxDivergence(routeId);
    if (maxDivergence <= 0)
        engine::Log::format(logTag, "route %d has no band to draw", routeId);
}

// Works from its arguments and the bar's constants alone. It walks from left to right with x as
// the next free edge: first a piece for the range below the first band, then the bands end to end.
// With lows 20 and 60, highs 60 and 100 and a maximum of 100, the lead-in takes a fifth of the
// bar, the first band two fifths and the last one the rest.
std::vector<UpperTabView::BarSegment>
UpperTabView::layoutBar(const std::vector<int>& lows, const std::vector<int>& highs, int maxDivergence) {
    std::vector<BarSegment> segments;
    // The shortest list decides, so the loop below never reads past the end of either.
    size_t count = std::min({lows.size(), highs.size(), maxBands});
    // Also keeps the division below from dividing by zero and lows[0] from being read in an empty
    // list.
    if (maxDivergence <= 0 || count == 0)
        return segments;
    float scale = barWidth / float(maxDivergence);
    float x = barLeft;
    if (lows[0] != 0) {
        float width = std::max(0.0f, std::trunc(float(lows[0]) * scale));
        segments.push_back({BarSegment::leadInBand, x, width, 0});
        x += width;
    }
    float previousLabelX = 0;
    for (size_t i = 0; i < count; ++i) {
        // The last band takes what is left, so the bar always ends at its right edge.
        float width = i + 1 == count ? barRight - x : float(highs[i] - lows[i]) * scale;
        // A band whose high is below its low, or a last band that starts beyond the right edge,
        // gets no width instead of a negative one, so x never moves back.
        width = std::max(0.0f, width);
        // A label stands over the band's first two fifths unless its neighbour is too near.
        float labelX = x + 0.4f * width;
        if (i > 0) {
            float wanted = std::trunc(labelX);
            // With the previous label at 100, a wanted place of 130 is only 30 away and becomes
            // 155, while 170 stays as it is. The shifted place is then the one the next label is
            // measured from.
            labelX = wanted - previousLabelX < labelGap ? previousLabelX + labelGap : wanted;
        }
        segments.push_back({int(i), x, width, labelX});
        previousLabelX = labelX;
        x += width;
    }
    return segments;
}

void UpperTabView::addBackground() {
    engine::Sprite* background = ViewHelper::createSimpleSprite(
        backgroundImage, engine::Size(viewWidth, viewHeight), engine::Vec2(0, viewHeight), false);
    if (background)
        addChild(background, 0);
}

void UpperTabView::addBar() {
    for (const BarSegment& segment : layoutBar(bandLows, bandHighs, maxDivergence)) {
        // The lead-in has no row in the band lists, so it must not reach addBandPieces, which uses
        // the band as an index. It is drawn as a half-transparent black piece without label or
        // line.
        if (segment.band == BarSegment::leadInBand) {
            engine::Sprite* leadIn =
                ViewHelper::createSimpleSprite(segmentImage, engine::Size(segment.width, segmentHeight),
                                               engine::Vec2(segment.x, segmentTop), false);
            if (leadIn) {
                leadIn->setColor(black);
                leadIn->setOpacity(128);
                addChild(leadIn, 0);
            }
            continue;
        }
        addBandPieces(segment);
    }
    // The frame and then the marker are added after the segments at the same depth, so they lie
    // over them.
    addChild(ViewHelper::createSimpleSprite(frameImage, engine::Size(270, 30), engine::Vec2(160, 70), true),
             0, frameTag);
    addChild(ViewHelper::createSimpleSprite(markerImage, engine::Size(20, 20), engine::Vec2(160, 78), true),
             0, markerTag);
}

void UpperTabView::addBandPieces(const BarSegment& segment) {
    const engine::Color3B& color = bandColors[segment.band];
    // Label, line, segment: the segment covers the line's lower end.
    if (engine::Label* label =
            ViewHelper::createBMLabel(std::to_string(bandLows[segment.band]) + "〜", bandFont, white, 0.4f)) {
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        ViewHelper::setCenter(label, segment.labelX, 92);
        label->setColor(color);
        label->setOpacity(200);
        addChild(label, 0);
    }
    addLeaderLine(segment);
    engine::Sprite* piece = ViewHelper::createSimpleSprite(
        segmentImage, engine::Size(segment.width, segmentHeight), engine::Vec2(segment.x, segmentTop), false);
    if (piece) {
        piece->setColor(color);
        addChild(piece, 0);
    }
    // A route already done gets its icon over the middle of the band that leads to it: a band from
    // x 100 with a width of 60 has it at 130.
    if (VelmGlobalData::checkRoute(bandRouteIds[segment.band])) {
        engine::Sprite* done =
            ViewHelper::createSimpleSprite(routeDoneImage, engine::Size(31.5f, 24.5f),
                                           engine::Vec2(segment.x + 0.5f * segment.width, 75), true);
        if (done)
            addChild(done, 0);
    }
}

// Joins a point one tenth into the band with the band's label, which layoutBar may have pushed
// aside, so the slope differs from band to band. The sprite is as long as the distance between the
// two points, lies on their midpoint and is turned to fit.
void UpperTabView::addLeaderLine(const BarSegment& segment) {
    engine::Vec2 from(segment.x + 0.1f * segment.width, 72);
    engine::Vec2 to(segment.labelX, 85);
    // From x 100 to a label at x 113, dx and dy are both -13: the length is about 18.4 and the
    // angle -135 degrees, which becomes a turn of 135. About its centre, that is the same line as
    // one rising to the right at 45 degrees.
    float dx = from.x - to.x;
    float dy = from.y - to.y;
    float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    engine::Sprite* line = ViewHelper::createSimpleSprite(
        lineImage, engine::Size(length, 2), engine::Vec2((from.x + to.x) / 2, (from.y + to.y) / 2), true);
    if (!line)
        return;
    // The engine turns clockwise; the line's angle is counted counter-clockwise.
    line->setRotation(-std::atan2(dy, dx) * 180 / std::numbers::pi_v<float>);
    line->setColor(bandColors[segment.band]);
    line->setOpacity(200);
    addChild(line, 0);
}

void UpperTabView::addLabels() {
    addChild(createCenteredLabel(labelFont, 0.9f), 0, dateLabelTag);
    addChild(createCenteredLabel(labelFont, 0.7f), 0, divergenceLabelTag);
    addChild(createCenteredLabel(labelFont, 0.85f), 0, fuelLabelTag);
}

// Track and fill use the same picture, size and place. The darkened track stays whole, and the
// fill added after it lies on top and is cut to the experience by reDrawExp.
void UpperTabView::addExpGauge() {
    const engine::Size gaugeSize(100, 20);
    const engine::Vec2 gaugeTopLeft(218, 32);
    engine::Sprite* track = ViewHelper::createSimpleSprite(expImage, gaugeSize, gaugeTopLeft, false);
    if (track)
        track->setColor(trackTint);
    addChild(track, 0, expTrackTag);
    addChild(ViewHelper::createSimpleSprite(expImage, gaugeSize, gaugeTopLeft, false), 0, expFillTag);
}

void UpperTabView::reDrawFuel() {
    engine::Node* label = getChildByTag(fuelLabelTag);
    setLabel(label, "FUEL " + std::to_string(VelmGlobalData::getMoney()));
    // Centred again after each new text, since the number of digits can change the label's width.
    ViewHelper::setCenter(label, 160, 52);
}

void UpperTabView::reDrawDate() {
    int routeId = PlayerProgress::getRouteId();
    engine::Node* label = getChildByTag(dateLabelTag);
    setLabel(label, "西暦 " + std::to_string(VelmGlobalData::getGameDateYearFromRouteId(routeId)) + "年");
    ViewHelper::setCenter(label, 50, 22);
}

// Uses the same scale as layoutBar, so the marker agrees with the drawn bands: half of
// maxDivergence stands at the middle of the bar, cut down to a whole step from its left edge.
float UpperTabView::getMarkerX(int divergence) const {
    if (maxDivergence <= 0)
        return barLeft;
    return barLeft + std::trunc(float(divergence) * (barWidth / float(maxDivergence)));
}

void UpperTabView::reDrawWorldLine() {
    int divergence = PlayerProgress::getDivergence();
    engine::Node* marker = getChildByTag(markerTag);
    float x = getMarkerX(divergence);
    // Later changes slide the marker from where it stands. The move is given a target already
    // passed through getScalePos, while setCenter takes the plain x and markerY.
    if (markerPlaced) {
        engine::Vec2 target = ViewHelper::getScalePos(x, markerY);
        ViewHelper::viewMove(marker, moveDuration, target.x, target.y);
    } else {
        ViewHelper::setCenter(marker, x, markerY);
        markerPlaced = true;
    }
    engine::Node* label = getChildByTag(divergenceLabelTag);
    setLabel(label, "現在値 " + std::to_string(divergence));
    // One line under the gauge, right of the fuel: beside the gauge it ran over the frame's cap.
    ViewHelper::setCenter(label, 265, 52);
}

void UpperTabView::reDrawExp() {
    auto* fill = dynamic_cast<engine::Sprite*>(getChildByTag(expFillTag));
    if (!fill)
        return;
    int exp = PlayerProgress::getExperience();
    // No experience hides the fill altogether, so no empty texture rectangle is ever set; the
    // first point makes it visible again.
    if (exp <= 0) {
        fill->setVisible(false);
        return;
    }
    fill->setVisible(true);
    // 3 points give a piece 120 wide and 40 high from the picture's left edge. Anything above
    // maxExp is drawn as maxExp, which keeps the piece from growing further.
    float pixels = float(std::min(exp, maxExp)) * expCellPixels;
    fill->setTextureRect(ViewHelper::convertTextureSize(fill, engine::Rect(0, 0, pixels, expCellPixels)));
}

void UpperTabView::addExp() {
    // Stored before the redraw, which reads the total back from PlayerProgress.
    PlayerProgress::addExperience();
    reDrawExp();
}

void UpperTabView::addWorldLinePoint(int points) {
    // The marker and the number both follow from the stored total, not from points, so the new
    // value has to be in place before the redraw.
    PlayerProgress::addDivergence(points);
    reDrawWorldLine();
}

bool UpperTabView::isExpMax() const {
    return PlayerProgress::isExperienceFull();
}

void UpperTabView::drawAddFuelEffect(int) {}

void UpperTabView::eventFromView(const char*, void*) {}
