#include "platform/VelmTweet.h"

#include "platform/HostActivity.h"

void VelmTweet::execSpecialTweet(const char* message, const char* image, const char* url, int value) {
    // The share has no log words of its own: a host that cannot share simply never reports a post.
    HostActivity* activity = HostActivity::getJavaActivity();
    if (activity)
        activity->execOpenSpecialTweet(message ? message : "", image ? image : "", url ? url : "", value);
}
