/*
 * Swaps the shared AdModule instance several times and checks which module answers the calls made
 * through getInstance. Passing null to setInstance brings back a fallback, so callers get a usable
 * module even when none is installed. The steps build on one another in order, and the last one
 * returns to the fallback so that the test's own modules do not stay installed.
 */
#include "platform/AdModule.h"

#include "host/DesktopAdModule.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Another module behind the interface, as the phone build installs its own.
class CountingAdModule : public AdModule {
public:
    explicit CountingAdModule(std::vector<std::string>* calls) : calls(calls) {}
    void setTestMode(bool testMode) override { calls->push_back(testMode ? "test on" : "test off"); }
    void registerSpotInline(const std::string&, const std::string&, const std::string& spot) override {
        calls->push_back("inline " + spot);
    }
    void registerSpotFullScreen(const std::string&, const std::string&, const std::string& spot) override {
        calls->push_back("full " + spot);
    }
    void show(const std::string& spot) override { calls->push_back("show " + spot); }
    void show(const std::string& spot, int, int, int, bool) override { calls->push_back("banner " + spot); }

private:
    // Not owned: the vector belongs to the test and must outlive the installed module.
    std::vector<std::string>* calls;
};

TEST(AdModuleTest, TheGameAlwaysHasAModuleToCall) {
    // The platform layer installs no desktop module of its own: the program does.
    AdModule::setInstance(nullptr);
    ASSERT_NE(AdModule::getInstance(), nullptr);
    EXPECT_EQ(dynamic_cast<DesktopAdModule*>(AdModule::getInstance()), nullptr);
    // The fallback has to accept a show; returning from the call is all that is checked.
    AdModule::getInstance()->show("560011");

    auto installedDesktop = std::make_unique<DesktopAdModule>();
    // Taken before the move, since setInstance receives the ownership. Use it just until another
    // module replaces this one.
    DesktopAdModule* desktop = installedDesktop.get();
    AdModule::setInstance(std::move(installedDesktop));
    AdModule::getInstance()->show("560011");
    EXPECT_EQ(desktop->getShows().size(), 1u);

    std::vector<std::string> calls;
    AdModule::setInstance(std::make_unique<CountingAdModule>(&calls));
    AdModule::getInstance()->setTestMode(false);
    AdModule::getInstance()->registerSpotInline("31210", "222010", "560010");
    // The extra arguments select the second show overload, which records "banner" instead of
    // "show".
    AdModule::getInstance()->show("560010", 1, 1, 0, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"test off", "inline 560010", "banner 560010"}));

    AdModule::setInstance(nullptr);
    EXPECT_EQ(dynamic_cast<DesktopAdModule*>(AdModule::getInstance()), nullptr);
}

} // namespace
