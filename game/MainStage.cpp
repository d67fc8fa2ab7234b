#include "game/MainStage.h"

#include "core/VelmTypes.h"
#include "engine/scene/Sprite.h"
#include "framework/ViewHelper.h"
#include "game/IdleView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr const char* floorPicture = "Images/game/stage/s%d_floor.png";
constexpr const char* pedestalPicture = "Images/game/stage/s%d_daiza.png";

// The pedestal's wall stands this far under the top of a 9:16 screen.
constexpr int wallBelowTop = 65;
constexpr float pedestalHeight = 370;

// Banner centres by place, relative to the stage line.
const engine::Vec2 bannerOffsets[] = {{160, -180}, {130, -170}, {200, -185},
                                      {160, -190}, {180, -210}, {140, -193}};

std::string formatPath(const char* format, int value) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The pedestal's wall stands below the screen's top (more so where the stage line sinks on a screen
// taller than 9:16): it goes on above the picture to the top, so that when the status bar is gone (a
// story event on the stage, the warp) no band of nothing shows above the wall.
void addWallAbovePedestal(engine::Node* scene, const std::string& pedestalPath, int baseY) {
    float wallTop = std::ceil(ViewHelper::getVisibleHeight());
    if (wallTop <= float(baseY))
        return;
    engine::Sprite* wall = engine::Sprite::create(pedestalPath);
    if (!wall)
        return;
    // The picture's top row, one point high, stretched up: the wall goes on as it begins.
    engine::Rect whole = wall->getTextureRect();
    wall->setTextureRect(engine::Rect(whole.origin.x, whole.origin.y, whole.size.width, 1));
    ViewHelper::setScale(wall, 320, wallTop - float(baseY));
    ViewHelper::setOrigin(wall, 0, wallTop);
    scene->addChild(wall);
}

} // namespace

int MainStage::calcBaseY(float screenHeight) {
    double h = screenHeight;
    double wholeHeight = std::trunc(h);
    int sunk = int(std::trunc((wholeHeight - wallBelowTop) + (568 - h) * 0.8));
    // On a screen taller than 9:16 the stage sinks towards the bottom tab, but its wall must still reach
    // 8 under the status bar (120 tall), or a band of nothing opens between them.
    return std::max(sunk, int(wholeHeight) - 112);
}

// The order matters, because ids are paired with columns from left to right: stage 1 on route 1
// gives 1, 2, 3, 6, 5, 4. The result has four to six ids, so getCurrentMemberPos has a row for it.
std::vector<int> MainStage::getMemberIds(int stage, int routeId) {
    std::vector<int> ids = {1, 2, 3};
    if (stage <= 3 && routeId != 2)
        ids.push_back(6);
    if (routeId != 5)
        ids.push_back(5);
    if (routeId != 6)
        ids.push_back(4);
    return ids;
}

std::vector<engine::Vec2> MainStage::getCurrentMemberPos(const std::vector<int>& ids, int y) {
    static const std::vector<std::vector<float>> columns = {{160},
                                                            {80, 240},
                                                            {80, 160, 240},
                                                            {55, 125, 195, 265},
                                                            {42, 102, 162, 222, 282},
                                                            {38, 88, 138, 188, 238, 288}};
    std::vector<engine::Vec2> positions;
    // The number of ids picks the row below, so none or more than six must be turned away before
    // indexing.
    if (ids.empty() || ids.size() > columns.size())
        return positions;
    const std::vector<float>& xs = columns[ids.size() - 1];
    for (size_t i = 0; i < xs.size(); ++i) {
        // Six members stand in a zigzag.
        int zigzag = ids.size() == 6 ? (i % 2 == 0 ? 10 : -10) : 0;
        positions.emplace_back(xs[i], float(y + zigzag));
    }
    return positions;
}

engine::Vec2 MainStage::getBannerPos(size_t place, int baseY) {
    // Places past the sixth start over: place 7 uses the offsets of place 1, which for a baseY of
    // 503 gives (130, 333).
    const engine::Vec2& offset = bannerOffsets[place % std::size(bannerOffsets)];
    return engine::Vec2(offset.x, float(baseY) + offset.y);
}

void MainStage::addStage(engine::Node* scene, int stageId, int baseY) {
    if (engine::Sprite* floor =
            ViewHelper::createSimpleSprite(formatPath(floorPicture, stageId), engine::Size(320, 300),
                                           engine::Vec2(0, float(baseY - 285)), false))
        scene->addChild(floor);
    const std::string pedestalPath = formatPath(pedestalPicture, stageId);
    addWallAbovePedestal(scene, pedestalPath, baseY);
    if (engine::Sprite* pedestal = ViewHelper::createSimpleSprite(
            pedestalPath, engine::Size(320, pedestalHeight), engine::Vec2(0, float(baseY)), false))
        scene->addChild(pedestal);
}

void MainStage::addMembers(engine::Node* layer, engine::Node* scene, int stageId, int routeId, int baseY,
                           bool lastStage) {
    std::vector<int> ids = getMemberIds(stageId, routeId);
    std::vector<engine::Vec2> positions = getCurrentMemberPos(ids, baseY - 180);
    for (size_t i = 0; i < ids.size() && i < positions.size(); ++i) {
        // params holds only the address of this local, which must live through the create call.
        // The view stores the id as its own int, so nothing points here afterwards.
        Variant memberId(ids[i]);
        ViewParamMap params = {{"parent", scene}, {"memberId", &memberId}};
        IdleView* member = IdleView::createWithParam(&params);
        // A member that could not be made leaves its place empty; the others keep theirs.
        if (!member)
            continue;
        layer->addChild(member);
        member->setPos(positions[i]);
        // This has to follow creation, since the view's set-up clears the silhouette flag.
        if (lastStage)
            member->setLastStageMode();
    }
}
