#pragma once

#include <memory>
#include <string>

// The advertisement module as the game calls it: test mode, spot registration, banner and full-screen
// display. The calls return nothing and report no error; whatever stands behind them (the phone's ad
// SDK, the desktop recorder) must never fail the game. Main thread only.
class AdModule {
public:
    // The installed module; never null: until a program installs one, calls go nowhere.
    static AdModule* getInstance();
    // Installs the module the game calls from now on; null brings back the module that does nothing.
    static void setInstance(std::unique_ptr<AdModule> module);

    virtual ~AdModule() = default;

    // false: live advertisements.
    virtual void setTestMode(bool testMode) = 0;
    virtual void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                    const std::string& spotId) = 0;
    virtual void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                        const std::string& spotId) = 0;
    // A full-screen advertisement over the game; the game does not wait for it.
    virtual void show(const std::string& spotId) = 0;
    // An inline advertisement placed by the module's numeric placement values (the banner: type 1,
    // horizontal 1, vertical 0, flag true, along the bottom of the screen).
    virtual void show(const std::string& spotId, int type, int horizontalAlignment, int verticalAlignment,
                      bool flag) = 0;
};
