#include "framework/AdWebStrip.h"

#include "core/GameSettings.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Application.h"
#include "engine/scene/WebView.h"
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

// Splits "scheme://[user@]host[:port][/path][?query][#fragment]"; false for anything else.
bool parseWebAddress(const std::string& url, WebAddress& address) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos)
        return false;
    address.scheme = lowerCase(url.substr(0, schemeEnd));
    if (address.scheme != "http" && address.scheme != "https")
        return false;
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
    std::string authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    const size_t colon = authority.rfind(':');
    const bool hasPort = colon != std::string::npos && authority.find(']', colon) == std::string::npos;
    address.host = lowerCase(hasPort ? authority.substr(0, colon) : authority);
    address.port = hasPort ? authority.substr(colon + 1) : "";
    if (address.port.empty())
        address.port = address.scheme == "https" ? "443" : "80";
    const size_t pathEnd = std::min(url.find_first_of("?#", authorityEnd), url.size());
    address.path = url.substr(authorityEnd, pathEnd - authorityEnd);
    if (address.path.empty())
        address.path = "/";
    return !address.host.empty();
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
    strip->setFrame(engine::Rect(0, (top - 60) * scale, 320 * scale, 60 * scale));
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
