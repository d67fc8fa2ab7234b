#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Label;
} // namespace engine

// The desktop host's stand-in for a rewarded movie: a dark overlay over the running scene with a
// countdown and two buttons, "スキップ" and "閉じる". It plays for a set time on the scene's clock, so
// the player can watch it to the end, skip it or close it, and it swallows every touch that misses its
// buttons. It reports once how the attempt ended and then removes itself.
class DesktopMovieOverlay : public engine::Layer {
public:
    enum class Result { WATCHED, SKIPPED, CLOSED };
    using FinishCallback = std::function<void(Result)>;

    static constexpr int SKIP_BUTTON_TAG = 10;
    static constexpr int CLOSE_BUTTON_TAG = 11;
    static constexpr int COUNTDOWN_LABEL_TAG = 12;

    // `seconds` is how long the movie plays (at least one frame). `onFinish` runs once, after the
    // overlay has left its parent; it may be empty.
    static DesktopMovieOverlay* create(float seconds, const FinishCallback& onFinish);
    ~DesktopMovieOverlay() override;

    // The host forgets an overlay it no longer waits for (it is going away): no report follows.
    void clearFinishCallback() { onFinish = nullptr; }
    float getRemainingSeconds() const;
    bool isFinished() const { return finished; }

private:
    DesktopMovieOverlay(float seconds, const FinishCallback& onFinish);
    void build();
    void onFrame(float dt);
    void finish(Result result);

    float duration;
    float elapsed = 0;
    bool finished = false;
    FinishCallback onFinish;
    // A child of this overlay, so owned through the scene graph.
    engine::Label* countdownLabel = nullptr;
};
