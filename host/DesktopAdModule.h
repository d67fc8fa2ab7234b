#pragma once

#include "platform/AdModule.h"

#include <string>
#include <vector>

// The advertisement module on the desktop: there is no ad service, so every call is recorded and
// written to the log, and none ever fails. Tests read the record to see what the game asked for.
class DesktopAdModule : public AdModule {
public:
    enum class SpotKind { INLINE, FULL_SCREEN };

    struct Registration {
        SpotKind kind;
        std::string publisherId;
        std::string mediaId;
        std::string spotId;
    };

    struct Show {
        std::string spotId;
        // False for a full-screen show, whose placement values stay 0.
        bool isInline;
        int type;
        int horizontalAlignment;
        int verticalAlignment;
        bool flag;
        // Whether the spot had been registered when it was shown.
        bool isRegistered;
    };

    void setTestMode(bool testMode) override;
    void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                            const std::string& spotId) override;
    void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                const std::string& spotId) override;
    void show(const std::string& spotId) override;
    void show(const std::string& spotId, int type, int horizontalAlignment, int verticalAlignment,
              bool flag) override;

    // True until the game switches test mode off.
    bool isTestMode() const { return testMode; }
    const std::vector<Registration>& getRegistrations() const { return registrations; }
    const std::vector<Show>& getShows() const { return shows; }

private:
    void registerSpot(SpotKind kind, const std::string& publisherId, const std::string& mediaId,
                      const std::string& spotId);
    bool isRegistered(const std::string& spotId, SpotKind kind) const;

    bool testMode = true;
    std::vector<Registration> registrations;
    std::vector<Show> shows;
};
