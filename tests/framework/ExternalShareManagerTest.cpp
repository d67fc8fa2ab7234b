/*
 * Checks two lookups of ExternalShareManager: message texts by id with numbers filled in, and fuel
 * and cost by level. Ids and levels outside the tables have to give a fixed fallback.
 */
#include "framework/ExternalShareManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SystemMessageTextTest, FillsPlaceholdersFromTheArgumentsAndGivesAPlaceholderForUnknownIds) {
    VariantList year{Variant(2016)};
    VariantList cost{Variant(1800)};
    const struct {
        int id;
        // Null where the text has no number to fill in.
        const VariantList* args;
        const char* expected;
    } cases[] = {
        {8, &year, "2016年に転移しますか？"},
        {6, &cost,
         "強化すると、ファンの声援が\n更にアツイ物になって\n燃料の収集量が増えます。\n※強化の為に燃料1800を消"
         "費します。"},
        {4, &cost, "搭載の為に燃料を1800消費します。\n※搭載すると、新たな言霊を\n放出可能になります。"},
        {2, nullptr, "未搭載のモジュールは\n\u3000\u3000現在ありません。"},
        {10, nullptr, "加速装置を使用しますか？"},
        {11, nullptr, "装置を使用すると、\n数秒間たくさんの燃料が\n収穫可能になります。"},
        {1, nullptr, "retVal"},
        {12, &year, "retVal"},
        {-8, nullptr, "retVal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ExternalShareManager::getSystemMessageText(c.id, c.args), c.expected);
    }
}

TEST(SystemMessageTextTest, AMissingArgumentFillsInZeroWithALogLine) {
    testing_support::LogCapture log;
    VariantList none;
    EXPECT_EQ(ExternalShareManager::getSystemMessageText(8, nullptr), "0年に転移しますか？");
    // rfind starting at 0 can only match at the very beginning, so a result of 0 means the text
    // starts with this line.
    EXPECT_EQ(
        ExternalShareManager::getSystemMessageText(4, &none).rfind("搭載の為に燃料を0消費します。\n", 0), 0u);
    // One line for the null list and one for the empty list.
    EXPECT_EQ(log.getLines().size(), 2u);
}

TEST(LevelTableTest, LevelsGiveTheirFuelAndCostAndUnknownLevelsZero) {
    // Level 10 still gives 250 fuel but costs 0. Level 0, levels from 11 up and negative ones give
    // 0 for both.
    const struct {
        int level;
        int fuel;
        int amplifierCost;
    } cases[] = {
        {0, 0, 0},      {1, 20, 100}, {3, 60, 500}, {4, 80, 800}, {7, 140, 1400}, {8, 180, 1800},
        {9, 200, 2000}, {10, 250, 0}, {11, 0, 0},   {12, 0, 0},   {13, 0, 0},     {-1, 0, 0},
    };
    ExternalShareManager* manager = ExternalShareManager::sharedManager();
    // Repeated calls have to return the same object.
    EXPECT_EQ(manager, ExternalShareManager::sharedManager());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(manager->getLevelValue(c.level), c.fuel);
        EXPECT_EQ(manager->getAmplifierCost(c.level), c.amplifierCost);
    }
}

} // namespace
