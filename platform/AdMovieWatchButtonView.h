#pragma once

#include "platform/CoolDownButtonView.h"

class VelmCallBack;

// The shop's rewarded-movie button: pressed while ready it asks the shop for a movie
// ("onStartAdMovieEvent"); after a watched movie it waits 9 minutes, counted from the watch time the
// shop stores under "SAVED_KEY_LAST_AD_MOVIE_DATE".
class AdMovieWatchButtonView : public CoolDownButtonView {
public:
    static constexpr uint32_t coolDownSeconds = 540;

    // params is ignored; parent is the shop: not owned, must outlive the view.
    static AdMovieWatchButtonView* createWithParamParent(void* params, VelmCallBack* parent);

    // The shop has stored the watch time: the next frame starts the cool-down, with the reward sound.
    void onWatchedEvent() { watchedPending = true; }
    void onFrameCallBack() override;

protected:
    AdMovieWatchButtonView() = default;
    virtual bool setUp(void* params, VelmCallBack* parent);
    void onReadyPressed() override;

private:
    bool watchedPending = false;
};
