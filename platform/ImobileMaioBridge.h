#pragma once

// The rewarded-movie request of the game, passed to the host activity. It returns at once; the results
// come back later as "AdMovie" native callbacks through NativeCallBacker. Main thread only.
class ImobileMaioBridge {
public:
    // Plays a rewarded movie. Logs "execMovie" once asked, "execMovie_fail" when the host cannot be
    // asked; false then, and the request gets at once the answers of a host without a movie (cannot show,
    // failed), so whoever waits for one is not left waiting.
    static bool exec();

private:
    static void answerAsHostWithoutMovie();
};
