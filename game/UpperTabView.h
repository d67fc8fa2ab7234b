#pragma once

#include "core/GameIds.h"
#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <vector>

// The status bar at the top of the main scene: the game date, the fuel, the world-line bar with the
// current route's divergence bands and the experience gauge. It owns the two counters a put product
// grows, experience and divergence, and stores them. It sends no view events.
class UpperTabView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int frameTag = 10002;
    static constexpr int markerTag = 10003;
    static constexpr int expTrackTag = 10004;
    static constexpr int expFillTag = 10005;
    static constexpr int dateLabelTag = 10010;
    static constexpr int divergenceLabelTag = 10011;
    static constexpr int fuelLabelTag = 10012;
    // Products put per route; the warp starts at this experience.
    static constexpr int maxExp = PlayerLimits::MAX_EXP;
    // The world-line bar spans x barLeft to barRight in design units.
    static constexpr float barLeft = 45;
    static constexpr float barRight = 275;

    // One drawn piece of the world-line bar, in design units. band is the band's index (its colour),
    // or leadInBand for the black piece before a first band that does not start at 0.
    struct BarSegment {
        static constexpr int leadInBand = -1;
        int band = leadInBand;
        float x = 0;
        float width = 0;
        // Where the band's "low〜" label is centred; unused for the lead-in.
        float labelX = 0;
    };

    // param is ignored. parent: the main scene, not owned.
    static UpperTabView* createWithParamParent(void* param, VelmCallBack* parent);

    // The bar's pieces for these bands (in file order) and full scale. No piece when the scale is not
    // above 0; widths never drop below 0, and the last band always ends at barRight.
    static std::vector<BarSegment> layoutBar(const std::vector<int>& lows, const std::vector<int>& highs,
                                             int maxDivergence);

    void reDrawFuel();
    void reDrawDate();
    void reDrawWorldLine();
    void reDrawExp();
    // One more product put in this route, at most maxExp (PlayerProgress::addExperience), redrawn.
    void addExp();
    // Divergence + points, never past the bar's end (PlayerProgress::addDivergence), redrawn.
    void addWorldLinePoint(int points);
    bool isExpMax() const;
    // Called after fuel is spent; the bar shows no effect for it.
    void drawAddFuelEffect(int amount);
    // Reads the current route's bands from the stage master; rows that are short, have a band that is
    // not "low-high", or come after the third band are skipped with a log line.
    void parseCurrentRoutDiverGence();
    void eventFromView(const char* eventName, void* param) override;

    int getMaxDivergence() const { return maxDivergence; }
    const std::vector<int>& getBandLows() const { return bandLows; }
    const std::vector<int>& getBandHighs() const { return bandHighs; }
    const std::vector<int>& getBandRouteIds() const { return bandRouteIds; }

protected:
    UpperTabView() = default;
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void addBackground();
    void addBar();
    void addBandPieces(const BarSegment& segment);
    void addLeaderLine(const BarSegment& segment);
    void addLabels();
    void addExpGauge();
    // The marker's centre x for a divergence.
    float getMarkerX(int divergence) const;

    VelmCallBack* parentCallBack = nullptr;
    int maxDivergence = 0;
    bool markerPlaced = false;
    std::vector<int> bandLows;
    std::vector<int> bandHighs;
    std::vector<int> bandRouteIds;
};
