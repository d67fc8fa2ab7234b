#include "framework/AdWebStrip.h"

#include "core/GameSettings.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WebView.h"
#include "framework/ImageFiles.h"
#include "framework/ViewHelper.h"

#include <algorithm>
#include <cctype>

namespace {

struct WebAddress {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a browser reads before it parses: tabs and line breaks anywhere are dropped, control characters
// and spaces at either end are trimmed, and in http and https a backslash is a slash.
std::string cleanAddress(const std::string& url) {
    std::string text;
    for (char c : url)
        if (c != '\t' && c != '\n' && c != '\r')
            text += c == '\\' ? '/' : c;
    auto isBlank = [](unsigned char c) { return c <= ' '; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : "";
}

// "scheme:[//]host[:port][/path][?query][#fragment]" as a browser splits an http or https address
// (any run of slashes after the scheme starts the host). False for other schemes, for user-info (an
// address that names someone "@" a host is never the advertisement page) and for hosts or ports a
// browser would have to decode or normalise first.
bool parseWebAddress(const std::string& url, WebAddress& address) {
    const std::string text = cleanAddress(url);
    const size_t schemeEnd = text.find(':');
    if (schemeEnd == std::string::npos)
        return false;
    address.scheme = lowerCase(text.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https")
        return false;
    const size_t authorityStart = text.find_first_not_of('/', schemeEnd + 1);
    if (authorityStart == std::string::npos)
        return false;
    const size_t authorityEnd = std::min(text.find_first_of("/?#", authorityStart), text.size());
    const std::string authority = text.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.find_first_of("@%[]") != std::string::npos)
        return false;
    const size_t colon = authority.find(':');
    address.host = lowerCase(authority.substr(0, colon));
    address.port = colon == std::string::npos ? "" : authority.substr(colon + 1);
    if (address.port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    address.port.erase(0, std::min(address.port.find_first_not_of('0'), address.port.size()));
    if (address.port.empty())
        address.port = address.scheme == "https" ? "443" : "80";
    const size_t pathEnd = std::min(text.find_first_of("?#", authorityEnd), text.size());
    address.path = text.substr(authorityEnd, pathEnd - authorityEnd);
    if (address.path.empty())
        address.path = "/";
    return !address.host.empty();
}

constexpr float stripWidth = 320;
constexpr float stripHeight = 60;
constexpr float borderWidth = 2;
constexpr int placeholderFontType = 1;
constexpr engine::Color3B borderTint{230, 140, 160};
constexpr engine::Color3B panelTint{18, 44, 34};
constexpr engine::Color3B titleColor{220, 240, 226};
constexpr engine::Color3B noteColor{150, 190, 166};

void addPanel(engine::WebView* strip, float inset, const engine::Color3B& tint) {
    if (engine::Sprite* panel = ViewHelper::createSimpleSprite(
            ImageFiles::SIMPLE_WHITE_POLY, engine::Size(stripWidth - 2 * inset, stripHeight - 2 * inset),
            engine::Vec2(inset, stripHeight - inset), false)) {
        panel->setColor(tint);
        strip->addChild(panel);
    }
}

void addCentredText(engine::WebView* strip, const std::string& text, const engine::Color3B& color, float size,
                    float y) {
    if (engine::Label* label = ViewHelper::createTextLabel(text, placeholderFontType, color, size)) {
        ViewHelper::setCenter(label, stripWidth / 2, y);
        strip->addChild(label);
    }
}

// No page is drawn on the desktop or the web page: a framed banner says where the advertisement would
// be, so the empty strip never reads as a fault.
void addPlaceholderBanner(engine::WebView* strip) {
    addPanel(strip, 0, borderTint);
    addPanel(strip, borderWidth, panelTint);
    addCentredText(strip, "広告スペース", titleColor, 15, 38);
    addCentredText(strip, "この版では広告は表示されません", noteColor, 10, 18);
}

} // namespace

bool AdWebStrip::isAdvertisementPage(const std::string& url, const std::string& adPageUrl) {
    WebAddress candidate;
    WebAddress page;
    if (!parseWebAddress(url, candidate) || !parseWebAddress(adPageUrl, page))
        return false;
    return candidate.scheme == page.scheme && candidate.host == page.host && candidate.port == page.port &&
           candidate.path == page.path;
}

engine::WebView* AdWebStrip::create() {
    engine::WebView* strip = engine::WebView::create();
    const float scale = ViewHelper::getScale();
    const float top = VelmUtil::convert480HeightToScreenHeight(480);
    strip->setFrame(engine::Rect(0, (top - stripHeight) * scale, stripWidth * scale, stripHeight * scale));
    addPlaceholderBanner(strip);
    const std::string adPage = GameSettings::getInstance().powerUpAdPageUrl;
    strip->setOnShouldStartLoading([adPage](engine::WebView*, const std::string& url) {
        if (isAdvertisementPage(url, adPage))
            return true;
        engine::Application::openURL(url);
        return false;
    });
    strip->loadURL(adPage);
    return strip;
}
