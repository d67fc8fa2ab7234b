/*
 * Tests the two halves of the advertisement strip: the rule that decides whether an address is the
 * advertisement page, and what a live strip does with that decision. The first test needs no
 * engine and runs a table of addresses against one fixed page. The second places a strip in a
 * sandbox scene and replaces the application's URL opener with one that records, so an address is
 * seen either to stay in the strip or to leave for the browser.
 */
#include "framework/AdWebStrip.h"

#include "core/GameSettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WebView.h"
#include "framework/FrameworkSandbox.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* url;
    bool isAdPage;
};

TEST(AdWebStripTest, OnlyTheAdvertisementPageItselfCounts) {
    const std::string page = "https://ads.orvanta.example/strip/powerup.html";
    // Scheme, host, port and path must all match as whole parts; a query or fragment after them is
    // ignored. Host letters match in either case, and 443 written out equals the https default,
    // while 8443 or a longer path such as "powerup.html/more" does not count.
    const AddressCase cases[] = {
        {"https://ads.orvanta.example/strip/powerup.html", true},
        {"https://ADS.orvanta.example/strip/powerup.html?slot=2#top", true},
        {"https://ads.orvanta.example:443/strip/powerup.html", true},
        {"https://elsewhere.example/?u=https://ads.orvanta.example/strip/powerup.html", false},
        {"https://ads.orvanta.example.elsewhere.example/strip/powerup.html", false},
        {"https://ads.orvanta.example@elsewhere.example/strip/powerup.html", false},
        {"http://ads.orvanta.example/strip/powerup.html", false},
        {"https://ads.orvanta.example:8443/strip/powerup.html", false},
        {"https://ads.orvanta.example/strip/powerup.html/more", false},
        {"https://ads.orvanta.example/strip/", false},
        {"javascript:alert(1)//https://ads.orvanta.example/strip/powerup.html", false},
        // A browser reads a backslash as a slash: these load elsewhere.example inside the strip.
        {"https://elsewhere.example\\@ads.orvanta.example/strip/powerup.html", false},
        {"https://elsewhere.example\\ads.orvanta.example/strip/powerup.html", false},
        // User-info is never allowed, even naming the right host.
        {"https://someone@ads.orvanta.example/strip/powerup.html", false},
        {"https://ads.orvanta.example:@ads.orvanta.example/strip/powerup.html", false},
        // What a browser reads as the page itself still is.
        {"https:\\\\ads.orvanta.example\\strip\\powerup.html", true},
        {" https://ads.orvanta.example/strip/power\tup.html\n", true},
        {"https:ads.orvanta.example/strip/powerup.html", true},
        {"https://ads.orvanta.example:0443/strip/powerup.html", true},
        {"https://%65lsewhere.example/strip/powerup.html", false},
        {"https://ads.orvanta.example:44x/strip/powerup.html", false},
        {"", false},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(AdWebStrip::isAdvertisementPage(c.url, page), c.isAdPage) << c.url;
}

TEST(AdWebStripTest, StripLoadsThePageAndSendsEveryOtherAddressToTheBrowser) {
    FrameworkSandbox sandbox({320, 480});
    testing_support::TestApplication application;
    std::vector<std::string> opened;
    // The lambda stands in for the system browser, and its true reports the address as opened.
    engine::Application::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string page = GameSettings::getInstance().powerUpAdPageUrl;

    engine::WebView* strip = AdWebStrip::create();
    sandbox.harness.getScene()->addChild(strip);
    EXPECT_EQ(strip->getURL(), page);
    // With y growing upwards, a top of 480 and a height of 60 put the strip along the top edge,
    // from 420 to 480.
    const engine::Rect frame = strip->getFrame();
    EXPECT_FLOAT_EQ(frame.getMinX(), 0);
    EXPECT_FLOAT_EQ(frame.getMaxY(), 480);
    EXPECT_FLOAT_EQ(frame.size.width, 320);
    EXPECT_FLOAT_EQ(frame.size.height, 60);

    // The page's own address sits in the query, so a plain substring search would wrongly keep
    // this one in the strip.
    const std::string elsewhere = "https://elsewhere.example/?u=" + page;
    strip->loadURL(elsewhere);
    EXPECT_EQ(strip->getURL(), page);
    EXPECT_EQ(opened, std::vector<std::string>{elsewhere});

    strip->loadURL(page + "?refresh=1");
    EXPECT_EQ(strip->getURL(), page + "?refresh=1");
    EXPECT_EQ(opened.size(), 1u);
    // The opener is static and holds a reference to the local list, so it must be taken out before
    // the list goes.
    engine::Application::setUrlOpener(nullptr);
}

} // namespace
