// The sixth product's put and the warp it starts survive a kill at any moment between them: a child
// process puts the sixth product over and over on the real main scene and is killed with SIGKILL at a
// random moment; every time, the store it leaves is either the one before the put or the one after the
// warp's start, never six stars without a warp.
#include "MainSceneSandbox.h"
#include "core/RouteMaster.h"
#include "engine/io/UserDefault.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int putProduct = 1;

struct RouteBeforeThePut {
    int money = 0;
    int divergence = 0;
};

// Five products put on route 0, as one group, so that only the put and the warp can be caught half-way.
void storeFiveStars(const RouteBeforeThePut& before) {
    engine::UserDefault::ScopedTransaction group;
    MainSceneSandbox::storeInt(SavedKeys::CURRENT_ROUTE_ID, 0);
    MainSceneSandbox::storeInt(SavedKeys::CURRENT_MONEY, before.money);
    MainSceneSandbox::storeInt(SavedKeys::CURRENT_DIVERGENCE, before.divergence);
    MainSceneSandbox::storeInt(SavedKeys::CURRENT_EXP, 5);
}

// Puts the sixth product until killed, acknowledging each put on the pipe. Never returns.
[[noreturn]] void runPuts(MainSceneSandbox& sandbox, int acknowledgements, const RouteBeforeThePut& before) {
    storeFiveStars(before);
    GameMainScene* scene = sandbox.start();
    for (;;) {
        storeFiveStars(before);
        scene->execPutProduct(putProduct);
        char done = 1;
        if (write(acknowledgements, &done, 1) != 1)
            _exit(2);
    }
}

void expectBeforeThePutOrAfterTheWarp(const RouteBeforeThePut& before, int round) {
    SCOPED_TRACE("round " + std::to_string(round));
    MasterRow product = VelmGlobalData::getProductInfoFromId(putProduct);
    const int cost = VelmUtil::getColumnInt(product, 7);
    const int points = VelmUtil::getColumnInt(product, 6);
    const int route = MainSceneSandbox::readInt(SavedKeys::CURRENT_ROUTE_ID);
    const int exp = MainSceneSandbox::readInt(SavedKeys::CURRENT_EXP);
    const int money = MainSceneSandbox::readInt(SavedKeys::CURRENT_MONEY);
    const int divergence = MainSceneSandbox::readInt(SavedKeys::CURRENT_DIVERGENCE);
    const bool beforeThePut =
        route == 0 && exp == 5 && money == before.money && divergence == before.divergence;
    const bool afterTheWarp = route == RouteMaster::findDestination(0, before.divergence + points) &&
                              exp == 0 && money == before.money - cost && divergence == 0 &&
                              VelmGlobalData::checkRoute(route);
    EXPECT_TRUE(beforeThePut || afterTheWarp)
        << "route " << route << ", exp " << exp << ", fuel " << money << ", divergence " << divergence;
}

TEST(PutKillTest, KilledBetweenTheSixthPutAndTheWarpTheStoreIsBeforeOrAfterBoth) {
    MainSceneSandbox sandbox;
    std::mt19937 random(std::random_device{}());
    const int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        const RouteBeforeThePut before{std::uniform_int_distribution<int>(200, 5000)(random),
                                       std::uniform_int_distribution<int>(0, 60)(random)};
        // The child opens a connection of its own; the parent's must not be shared across the fork.
        sandbox.sandbox.core.restart();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            runPuts(sandbox, pipeEnds[1], before);
        }
        close(pipeEnds[1]);
        // Killed somewhere in the puts after this many; the moment inside the next one is the chance's.
        const int putsBeforeKill = std::uniform_int_distribution<int>(2, 6)(random);
        char done = 0;
        int puts = 0;
        auto firstPutEnd = std::chrono::steady_clock::now();
        while (puts < putsBeforeKill && read(pipeEnds[0], &done, 1) == 1)
            if (++puts == 1)
                firstPutEnd = std::chrono::steady_clock::now();
        const auto putLength = (std::chrono::steady_clock::now() - firstPutEnd) / std::max(1, puts - 1);
        const long nanoseconds = std::uniform_int_distribution<long>(
            0, long(std::chrono::duration_cast<std::chrono::nanoseconds>(putLength).count()))(random);
        pollfd next{pipeEnds[0], POLLIN, 0};
        const timespec moment{nanoseconds / 1000000000, nanoseconds % 1000000000};
        ppoll(&next, 1, &moment, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        ASSERT_EQ(puts, putsBeforeKill);

        sandbox.sandbox.core.restart();
        expectBeforeThePutOrAfterTheWarp(before, round);
    }
}

} // namespace
