/*
 * Passes shares and spoken words from the game to the page's script. Each share's callback waits
 * in a map under a number that travels with the request; the script's answer brings the number
 * back, which finds the callback and runs it.
 */
#include "app/web/WebHost.h"

#include "engine/runtime/ScreenReader.h"
#include "host/WebHostActivity.h"

#include <emscripten.h>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace {

// The shares the page's script has not answered yet, by number.
std::map<int, std::function<void(bool)>> pendingShares;
int lastShare = 0;

EM_JS(void, offerShare, (const char* text, const char* url, int share), {
    Module.orvantaShare(
        UTF8ToString(text), UTF8ToString(url),
        function(sent) { Module._orvanta_share_answered(share, sent ? 1 : 0); });
});

EM_JS(void, announceOnPage, (const char* words), { Module.orvantaAnnounce(UTF8ToString(words)); });

} // namespace

// Called by the page's script once for each share: whether it went out.
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_share_answered(int share, int sent) {
    auto found = pendingShares.find(share);
    // An unknown or already answered number is ignored, so no callback runs twice.
    if (found == pendingShares.end())
        return;
    // Taken out and erased before it runs, so the callback can itself start another share.
    std::function<void(bool)> answer = std::move(found->second);
    pendingShares.erase(found);
    answer(sent != 0);
}

void WebHost::install() {
    HostActivity::setJavaActivity(std::make_unique<WebHostActivity>(
        [](const std::string& text, const std::string& url, std::function<void(bool)> sent) {
            // Stored before the page is asked, since the script may answer within offerShare; the
            // first share is number 1.
            pendingShares[++lastShare] = std::move(sent);
            offerShare(text.c_str(), url.c_str(), lastShare);
        }));
    engine::ScreenReader::setReader([](const std::string& words) { announceOnPage(words.c_str()); });
}
