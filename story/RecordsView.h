#pragma once

#include "story/ExtrasPageView.h"

#include <string>
#include <vector>

// The records: the endings, routes, scripts, mementos, amplifier and modules reached out of what the
// masters and the packaged scripts hold, the fuel gathered and the time played, then every achievement
// (PlayerRecords) with what earns it, the earned ones lit.
class RecordsView : public ExtrasPageView {
public:
    struct Row {
        std::string title;
        std::string value;
        // Achievements: what earns it, and whether it is earned.
        std::string description;
        bool lit = true;
    };

    static RecordsView* create();

    const std::vector<Row>& getRows() const { return rows; }
    // "1時間05分" for 3900 seconds; "0分" for less than a minute.
    static std::string formatDuration(int seconds);

protected:
    RecordsView() = default;
    bool setUp();
    void drawItem(engine::Node* layer, int index, float x, float y) override;

private:
    std::vector<Row> rows;
};
