/*
 * Checks the strip of bought products from which the player puts one on the stage: its order, its
 * layout, what each card shows and when a tap is accepted. The fixture writes a product table, the
 * purchases and the fuel, then builds the strip on top of them, so these have to be in place
 * before it is created. Taps go through the harness at world positions, as a finger would, and
 * whatever the strip reports is collected in the recording parent. The sounds are counted on a
 * silent audio engine that the fixture installs for the length of a test.
 */
#include "game/ProductsSideTableView.h"

#include "GameViewSandbox.h"
#include "core/SavedKeyTable.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "framework/ViewHelper.h"
#include "game/ProductsSideTableViewCell.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::Harness;

// Names may have ten characters, counted as characters and not bytes, so ten kanji pass just as
// ten letters would. An eleventh cuts the name to nine plus the ellipsis. The break goes in after
// the cut and is not counted: ten characters broken at 4 stay whole although the result holds
// eleven. A break position of 0 means none.
TEST(ProductsSideTableViewCellTest, LongNamesAreCutBeforeTheLineBreakGoesIn) {
    const struct {
        const char* name;
        int lineBreakAt;
        const char* shown;
    } cases[] = {
        {"ペンライト", 0, "ペンライト"},
        {"一二三四五六七八九十", 0, "一二三四五六七八九十"},
        {"一二三四五六七八九十壱", 0, "一二三四五六七八九…"},
        {"一二三四五六七八九十壱", 5, "一二三四五\n六七八九…"},
        {"一二三四五六七八九十", 4, "一二三四\n五六七八九十"},
        {"abcdefghijk", 0, "abcdefghi…"},
        {"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductsSideTableViewCell::createShownName(c.name, c.lineBreakAt), c.shown) << c.name;
}

// Products 1–5 in the master; the test says which are bought. Columns: id, name, line break, text,
// unused, price, points, cost, last-stage slot.
const std::vector<std::string> productRows = {
    "1,ペンライト,0,a,0,0,5,100,0", "2,うちわ,0,b,0,0,5,200,0",       "3,タオル,0,c,0,0,7,300,0",
    "4,花束,0,d,0,0,3,50,2",        "5,ステージ衣装,0,e,0,0,1,400,4", "2,うちわの二行目,0,f,0,0,9,0,0",
};

class ProductsSideTableViewTest : public ::testing::Test {
protected:
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // audio engine owns the object from then on, and player only looks at it.
    ProductsSideTableViewTest() {
        auto engine = std::make_unique<engine::SilentAudioEngine>();
        player = engine.get();
        engine::AudioEngine::setInstance(std::move(engine));
    }
    // Dropping the instance ends the life of the engine behind player, so the sound list cannot be
    // read after this point.
    ~ProductsSideTableViewTest() override { engine::AudioEngine::setInstance(nullptr); }

    // Purchases are only added, never cleared, so a test that builds several strips has to reset
    // the flags itself. The rows must be written before the strip is created, and the closing step
    // gives it a frame to lay itself out before cells are looked up.
    ProductsSideTableView* createStrip(const std::vector<int>& bought, int fuel, int lastStage = 0,
                                       const std::vector<std::string>& rows = productRows) {
        sandbox.writeMaster("product_master.csv", rows);
        for (int id : bought)
            GameViewSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), id), 1);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_MONEY), fuel);
        Variant mode(lastStage);
        ProductsSideTableView* strip = ProductsSideTableView::createWithParamParent(&mode, &parent);
        sandbox.show(strip);
        // Where the main scene leaves it: its top-left corner at the bottom-left of the screen, so the
        // cards cover the bottom 170 units.
        strip->setPosition(0, 0);
        sandbox.harness.step();
        return strip;
    }

    // Gives the ids in the order of the cards, so a list compared with this checks both the
    // selection and the sorting.
    static std::vector<int> getListedIds(ProductsSideTableView* strip) {
        std::vector<int> ids;
        for (const Product* product : strip->getProducts())
            ids.push_back(product->id);
        return ids;
    }

    static engine::TableView* getTable(ProductsSideTableView* strip) {
        return dynamic_cast<engine::TableView*>(strip->getChildByTag(ProductsSideTableView::tableTag));
    }

    // The index is the card's position in the current order, not a product id, and it points to
    // another product after a re-sort.
    static ProductsSideTableViewCell* getCell(ProductsSideTableView* strip, int index) {
        return dynamic_cast<ProductsSideTableViewCell*>(getTable(strip)->cellAtIndex(index));
    }

    // The fallback text keeps a missing label apart from a label that is present but empty.
    static std::string getText(engine::Node* cell, int tag) {
        auto* label = dynamic_cast<engine::Label*>(cell->getChildByTag(tag));
        return label ? label->getString() : "(no label)";
    }

    // The box is measured anew on each call, so the tap still hits the card after the strip has
    // been moved or sorted again.
    void tapCard(ProductsSideTableView* strip, int index) {
        engine::Rect box = Harness::getWorldBoundingBox(
            getCell(strip, index)->getChildByTag(ProductsSideTableViewCell::backgroundTag));
        sandbox.harness.tap(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    // The colour of a sort button's picture: the order in use is drawn in full colour.
    static engine::Color3B getButtonTint(ProductsSideTableView* strip, int index) {
        // Relies on each button having a menu of its own with the item as its first child, and on
        // the menus being found in the order sort high, sort low, close. at() throws if there are
        // fewer.
        std::vector<engine::Node*> menus = Harness::findAll(
            strip, [](engine::Node* node) { return dynamic_cast<engine::Menu*>(node) != nullptr; });
        auto* item = static_cast<engine::MenuItemSprite*>(menus.at(size_t(index))->getChildren().front());
        return item->getNormalImage()->getColor();
    }

    // The strip's buttons in the order sort high, sort low, close.
    void tapButton(ProductsSideTableView* strip, int index) {
        std::vector<engine::Node*> menus = Harness::findAll(
            strip, [](engine::Node* node) { return dynamic_cast<engine::Menu*>(node) != nullptr; });
        // A failed ASSERT leaves only this method, not the test that called it; it keeps the index
        // below from running past the end.
        ASSERT_EQ(menus.size(), 3u);
        engine::Rect box = Harness::getWorldBoundingBox(menus[size_t(index)]->getChildren().front());
        sandbox.harness.tap(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    GameViewSandbox sandbox{{"Images/common", "Images/game/tableview", "app_fonts"}};
    RecordingParent parent;
    engine::SilentAudioEngine* player = nullptr;
};

TEST_F(ProductsSideTableViewTest, BoughtProductsAreListedByWorldLinePointsEachIdOnce) {
    // Product 2 has a second row with 9 points. If that row counted, product 2 would come first;
    // its first row with 5 points is the one that holds.
    ProductsSideTableView* strip = createStrip({1, 2, 3, 5}, 1000);
    // Equal points 5 (1, then 2 in file order) and 7 (3): the exchange sort gives 3, 2, 1.
    EXPECT_EQ(getListedIds(strip), (std::vector<int>{3, 2, 1, 5}));
    EXPECT_EQ(getTable(strip)->getNumberOfCells(), 4);
    EXPECT_EQ(getText(getCell(strip, 1), ProductsSideTableViewCell::nameTag), "うちわ");
    EXPECT_TRUE(sandbox.hasLogLineContaining("product 2 is listed twice"));

    size_t soundsBefore = player->getPlayedEffects().size();
    // Tapping the order already in use still plays the sound but must not change the list.
    tapButton(strip, 0);
    EXPECT_EQ(player->getPlayedEffects().size(), soundsBefore + 1);
    EXPECT_EQ(getListedIds(strip), (std::vector<int>{3, 2, 1, 5}));

    const engine::Color3B full{255, 255, 255};
    EXPECT_EQ(getButtonTint(strip, 0), full);
    EXPECT_NE(getButtonTint(strip, 1), full);
    // Each sort starts again from file order, not from the order on show. Sorting the shown 3, 2,
    // 1, 5 lowest first by the same exchanges would give 5, 1, 2, 3, with 1 before 2, so the list
    // expected below tells the two apart.
    tapButton(strip, 1);
    EXPECT_EQ(player->getPlayedEffects().size(), soundsBefore + 2);
    EXPECT_EQ(strip->getSortMode(), ProductsSideTableView::sortLowFirst);
    EXPECT_NE(getButtonTint(strip, 0), full);
    EXPECT_EQ(getButtonTint(strip, 1), full);
    // Lowest first from file order 1, 2, 3, 5: 5 swaps with 1 first, then 1 with 3, so 2 leads 1.
    EXPECT_EQ(getListedIds(strip), (std::vector<int>{5, 2, 1, 3}));
    EXPECT_EQ(getText(getCell(strip, 0), ProductsSideTableViewCell::nameTag), "ステージ衣装");
}

TEST_F(ProductsSideTableViewTest, TheStripHangsBelowItsTopLeftCornerWithTheButtonsAboveTheCards) {
    ProductsSideTableView* strip = createStrip({1}, 1000);
    ViewHelper::setOrigin(strip, 0, 0);
    engine::Rect table = Harness::getWorldBoundingBox(getTable(strip));
    EXPECT_FLOAT_EQ(table.getMinX(), 5);
    EXPECT_FLOAT_EQ(table.getMaxX(), 315);
    EXPECT_FLOAT_EQ(table.getMinY(), 0);
    EXPECT_FLOAT_EQ(table.getMaxY(), 170);
    // Moved as the main scene moves it, by its top-left corner: everything follows.
    ViewHelper::setOrigin(strip, 0, -500);
    // The top edge of the table was at 170, and 500 lower it is at -330.
    EXPECT_FLOAT_EQ(Harness::getWorldBoundingBox(getTable(strip)).getMaxY(), -330);
    // Back to the first position, since the table box compared with the buttons below was measured
    // there.
    ViewHelper::setOrigin(strip, 0, 0);
    std::vector<engine::Node*> menus = Harness::findAll(
        strip, [](engine::Node* node) { return dynamic_cast<engine::Menu*>(node) != nullptr; });
    for (engine::Node* menu : menus)
        EXPECT_GT(Harness::getWorldBoundingBox(menu->getChildren().front()).getMinY(), table.getMaxY());
}

TEST_F(ProductsSideTableViewTest, NothingBoughtGivesAnEmptyStripWithItsButtons) {
    ProductsSideTableView* strip = createStrip({}, 1000);
    EXPECT_TRUE(strip->getProducts().empty());
    EXPECT_EQ(getTable(strip)->getNumberOfCells(), 0);
    // Sorting an empty list must do nothing harmful, and the parent must not hear of it.
    tapButton(strip, 1);
    EXPECT_TRUE(strip->getProducts().empty());
    EXPECT_TRUE(parent.events.empty());
}

// Each card's icon, cost text and whether a tap takes it, on a strip of that one product.
TEST_F(ProductsSideTableViewTest, EveryCardShowsWhetherItsProductCanBePut) {
    // none means that the icon node exists but is hidden, which is why the test demands the node
    // in every case and then checks its visibility.
    enum Icon { none, shortOfFuel, invalid };
    const struct {
        // Product 3 has no last-stage slot, product 4 has slot 2. In last-stage mode the missing
        // or used slot decides before the fuel does: both cards are invalid even with 5000. A free
        // slot raises the price of product 4 from its own 50 to 1000, so 999 falls one short. Fuel
        // equal to the cost is enough.
        const char* name;
        int productId;
        int fuel;
        int lastStage;
        bool slotUsed;
        Icon icon;
        int shownCost;
        bool taken;
    } cases[] = {
        {"normal: fuel below the cost", 3, 299, 0, false, shortOfFuel, 300, false},
        {"normal: fuel equal to the cost", 3, 300, 0, false, none, 300, true},
        {"normal: a last-stage product at its own cost", 4, 50, 0, false, none, 50, true},
        {"last stage: an ordinary product", 3, 5000, 1, false, invalid, 300, false},
        {"last stage: a slot product costs 1000", 4, 1000, 1, false, none, 1000, true},
        {"last stage: a slot product, fuel below 1000", 4, 999, 1, false, shortOfFuel, 1000, false},
        {"last stage: a slot product already put", 4, 5000, 1, true, invalid, 1000, false},
        {"a mode other than 1 is the normal mode", 4, 60, 2, false, none, 50, true},
    };
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sandbox.core.restart();
        parent.events.clear();
        // Index 2 is the slot of product 4 from the last column of its row, not its id. The flag
        // is written in each case, also as 0, so that a used slot does not carry over to the next.
        GameViewSandbox::storeInt(
            VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::LAST_STAGE_PRODUCT_FLAG), 2),
            c.slotUsed ? 1 : 0);
        ProductsSideTableView* strip = createStrip({c.productId}, c.fuel, c.lastStage);
        ProductsSideTableViewCell* cell = getCell(strip, 0);
        ASSERT_NE(cell, nullptr);
        auto* icon = dynamic_cast<engine::Sprite*>(cell->getChildByTag(ProductsSideTableViewCell::iconTag));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->isVisible(), c.icon != none);
        // The badge lies over the price: 70 × 40 centred at (40, 110) of the card.
        engine::Rect badge = Harness::getWorldBoundingBox(icon);
        // The card's height position is taken from its top edge, 170 units down, so the check does
        // not depend on where the lower edge of the background lies.
        engine::Rect card =
            Harness::getWorldBoundingBox(cell->getChildByTag(ProductsSideTableViewCell::backgroundTag));
        EXPECT_NEAR(badge.getMidX() - card.getMinX(), 40, 1e-3);
        EXPECT_NEAR(badge.getMidY() - (card.getMaxY() - 170), 110, 1e-3);
        EXPECT_NEAR(badge.size.width, 70, 1e-3);
        EXPECT_NEAR(badge.size.height, 40, 1e-3);
        if (c.icon == shortOfFuel) {
            // Compares texture objects, not file names: asking the cache for the same path has to
            // give the very texture the icon uses.
            EXPECT_EQ(icon->getTexture(),
                      cache->addImage("Images/game/tableview/not_enought_material_icon.png"));
        }
        if (c.icon == invalid) {
            EXPECT_EQ(icon->getTexture(), cache->addImage("Images/game/tableview/invalid_product_icon.png"));
        }
        EXPECT_EQ(getText(cell, ProductsSideTableViewCell::costTag),
                  ProductsSideTableViewCell::createCostText(c.shownCost));
        EXPECT_EQ(getText(cell, ProductsSideTableViewCell::pointsTag), c.productId == 3 ? "α = 7" : "α = 3");

        // The tap has to agree with the icon: a card is taken exactly in the cases that show none,
        // and then reports its product id once.
        tapCard(strip, 0);
        if (c.taken) {
            ASSERT_EQ(parent.events.size(), 1u);
            EXPECT_EQ(parent.events[0].first, "onProductsSideTableViewCellSelected");
            EXPECT_EQ(parent.events[0].second, c.productId);
        } else {
            EXPECT_TRUE(parent.events.empty());
        }
        strip->removeFromParent();
        // Clears the purchases for the next case, which would otherwise list this product too and
        // might no longer find its own at index 0.
        for (int id = 1; id <= 5; ++id)
            GameViewSandbox::storeInt(
                VelmUtil::createIndexedKey(SavedKeyTable::getText(SavedKey::PURCHAED_PRODUCT_LIST), id), 0);
    }
}

TEST_F(ProductsSideTableViewTest, ADuplicatedIdIsOfferedAtThePriceItsPutCharges) {
    // The second row of id 2 costs 0; a put of id 2 charges the first row's 200.
    ProductsSideTableView* strip = createStrip({2}, 150);
    // The fuel of 150 lies between the two prices, so the rows give opposite answers: at 0 the tap
    // would be taken, at 200 it must be refused.
    ASSERT_EQ(strip->getProducts().size(), 1u);
    EXPECT_EQ(getText(getCell(strip, 0), ProductsSideTableViewCell::costTag),
              ProductsSideTableViewCell::createCostText(200));
    tapCard(strip, 0);
    EXPECT_TRUE(parent.events.empty());
}

TEST_F(ProductsSideTableViewTest, AChoiceKeepsTheScrollOffsetAndTheStripOpen) {
    std::vector<std::string> rows;
    for (int id = 1; id <= 8; ++id)
        rows.push_back(std::to_string(id) + ",品" + std::to_string(id) + ",0,x,0,0," + std::to_string(id) +
                       ",10,0");
    ProductsSideTableView* strip = createStrip({1, 2, 3, 4, 5, 6, 7, 8}, 1000, 0, rows);
    engine::TableView* table = getTable(strip);
    // Two cards fit into the 160 units, so each takes 80. Eight cards are then 640 wide in a table
    // of 310, which leaves 330 to scroll, and the offset stays within that range.
    table->setContentOffset(engine::Vec2(-160, 0));
    sandbox.harness.step();
    // Card 3 now sits where card 1 was: it is the one under the first card's place.
    engine::Rect box = Harness::getWorldBoundingBox(
        getCell(strip, 3)->getChildByTag(ProductsSideTableViewCell::backgroundTag));
    sandbox.harness.tap(engine::Vec2(box.getMidX(), box.getMidY()));
    ASSERT_EQ(parent.events.size(), 1u);
    // Points equal the ids here, so highest first gives 8, 7, 6, 5 and so on, and index 3 is
    // product 5. Had the tap ignored the scrolling, it would have reported product 7 from index 1.
    EXPECT_EQ(parent.events[0].second, 5);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -160);
    EXPECT_NE(strip->getParent(), nullptr);
}

TEST_F(ProductsSideTableViewTest, TheCloseButtonReportsAndRemovesTheStrip) {
    ProductsSideTableView* strip = createStrip({1}, 1000);
    // Closing takes the strip off its parent, which may have held the last reference. This one
    // keeps it alive so that getParent() can still be asked afterwards.
    engine::RefPtr<ProductsSideTableView> keep(strip);
    tapButton(strip, 2);
    ASSERT_EQ(parent.events.size(), 1u);
    EXPECT_EQ(parent.events[0].first, "onCloseProductsSideTableView");
    // Closing concerns no product, so -1 stands in the place of the id.
    EXPECT_EQ(parent.events[0].second, -1);
    EXPECT_EQ(strip->getParent(), nullptr);
}

TEST_F(ProductsSideTableViewTest, ALockedStripTakesNoCardSortOrClose) {
    ProductsSideTableView* strip = createStrip({1, 3}, 1000);
    strip->changeTouchableState(false);
    // With 1000 fuel both products could be paid for, so only the lock can be what refuses this
    // card.
    tapCard(strip, 0);
    tapButton(strip, 1);
    tapButton(strip, 2);
    EXPECT_TRUE(parent.events.empty());
    // The strip opens sorted highest first; this order and the strip still being attached show
    // that neither button had an effect.
    EXPECT_EQ(strip->getSortMode(), ProductsSideTableView::sortHighFirst);
    EXPECT_NE(strip->getParent(), nullptr);
}

} // namespace
