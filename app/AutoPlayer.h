#pragma once

#include "app/AutoPlayReport.h"
#include "engine/base/Geometry.h"

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace engine {
class GLView;
class Node;
} // namespace engine

class GameMainScene;
class ProductsSideTableView;

// Plays the whole game as a player would: before each frame it looks at the running scene's node tree
// (dialogs, tutorials, story events, panels, the materials on the stage), decides one touch and sends
// it through the view's touch entry points, as the touch replay does. It never calls a scene's handler;
// it reads the store and the masters only to decide. The plan comes from the masters: which band of
// which route is still unseen, which products sum into it, where on the time line to travel back to.
// Main thread only; one per run.
class AutoPlayer {
public:
    // Frames between two decisions, so fades and slides have begun before the next look.
    static constexpr int settleFrames = 12;
    // Seconds the clock skips while the stage waits for its next material.
    static constexpr double idleStepSeconds = 20;
    // Frames without a new route or ending after which a run is taken as stuck.
    static constexpr int stallFrames = 150'000;

    AutoPlayer();

    // Sends this frame's touches, deciding the next ones when none are due; call before the frame.
    void playFrame(engine::GLView& view);
    // The seconds the clock may skip before the next frame (0 unless the game is only waiting).
    double takeIdleSeconds();
    // Every route and ending of the route master is in the store.
    bool hasReachedAll() const;
    // Everything reached, the last stage entered again after the dawn, and the stage shown again.
    bool isFinished() const { return finished; }
    // The routes and endings of the route master the store has not seen, in master order.
    std::vector<int> getUnreached() const;
    // How many of them were unseen at the player's last look at the game: the run's progress, without
    // reading the store in the frames between two looks, where nothing is decided.
    size_t getUnreachedAtLastLook() const { return unreachedAtLastLook; }
    // The report, its store-backed fields read now.
    AutoPlayReport makeReport() const;

private:
    enum class Phase { DOWN, MOVE, UP };
    // One touch event, sent `delay` frames after the one before it.
    struct Step {
        int delay;
        Phase phase;
        engine::Vec2 point;
    };
    struct Pick {
        int productId = 0;
        int cost = 0;
        int points = 0;
    };

    void decide(engine::Node* root);
    void noteEvents(engine::Node* root);
    bool onMainScene(engine::Node* root, GameMainScene* main);
    bool onPowerUp(engine::Node* panel);
    bool onProducts(ProductsSideTableView* strip);
    bool onInfo(engine::Node* info);
    bool onShop(engine::Node* shop);
    bool onReplayList(engine::Node* list);

    void tap(engine::Node* node);
    void tapPoint(const engine::Vec2& point);
    void drag(const engine::Vec2& from, const engine::Vec2& to);
    // Taps it when it is on screen, else drags its scroll view towards it.
    void reach(engine::Node* node, const engine::Vec2& dragAnchor);

    // What the next put should be on this route, or productId 0 when no band can be steered into.
    Pick choosePut() const;
    // The unseen destination of this route whose band is still reachable, or -1.
    int chooseTargetRoute(int routeId, int divergence, int putsLeft) const;
    std::vector<Pick> getPuttable() const;
    bool wantsPowerUp() const;
    // A seen route, other than the current, whose branches still lead somewhere unseen; -1 for none.
    int chooseTravelRoute() const;
    bool isLastStageMode() const;
    // The dawn is reached but the last stage has not been entered again after it (its own script unplayed).
    bool isLastStageAfterDawnPending() const;
    // A destination still to steer into: an unseen route, or the last stage again after the dawn.
    bool isWanted(int destination) const;
    bool hasWantedBranch(int routeId) const;
    // A found product whose module is not bought yet.
    bool isSavingForModule() const;

    std::deque<Step> steps;
    int wait = 0;
    double idleSeconds = 0;
    engine::Node* lastEventView = nullptr;
    std::string lastEventFile;
    std::set<std::string> seenEvents;
    std::vector<std::string> eventsPlayed;
    int timeLineTravels = 0;
    int replays = 0;
    int purchases = 0;
    int boostItemsBeforeShop = -1;
    bool movieWatched = false;
    bool shared = false;
    bool purchaseTried = false;
    bool replayWanted = false;
    bool replayStarted = false;
    int travelRoute = -1;
    bool finished = false;
    size_t unreachedAtLastLook = 0;
};
