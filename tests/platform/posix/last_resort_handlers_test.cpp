/*
 * Checks that the handlers are installed only where a signal still had its default action, and
 * that this action comes back when the object goes out of scope. The tests read and set the
 * process's real signal table through two small helpers. A raised signal must still end the
 * process as that signal, which is tried in a child process.
 */
#include "platform/posix/last_resort_handlers.hpp"

#include <gtest/gtest.h>

namespace tasvenko {
namespace {

using Handler = void (*)(int);

Handler actionOf(int signal) {
    struct sigaction now = {};
    // With a null new action, sigaction only reports the current one.
    sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

void setAction(int signal, Handler handler) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

extern "C" void someonesHandler(int) {}

TEST(LastResortHandlers, OnlySignalsWithTheDefaultActionAreCaughtAndGivenItBack) {
    // SIGUSR1 as the program usually finds it; SIGUSR2 ignored by whoever
    // started it; SIGPROF with a profiler's handler.
    setAction(SIGUSR1, SIG_DFL);
    setAction(SIGUSR2, SIG_IGN);
    setAction(SIGPROF, someonesHandler);
    {
        LastResortHandlers handlers;
        EXPECT_NE(SIG_DFL, actionOf(SIGUSR1));
        EXPECT_NE(SIG_IGN, actionOf(SIGUSR1));
        EXPECT_EQ(SIG_IGN, actionOf(SIGUSR2));
        EXPECT_EQ(someonesHandler, actionOf(SIGPROF));
        EXPECT_EQ(SIG_DFL, actionOf(SIGINT)) << "answered through the signal pipe, not here";
    }
    EXPECT_EQ(SIG_DFL, actionOf(SIGUSR1));
    EXPECT_EQ(SIG_IGN, actionOf(SIGUSR2));
    EXPECT_EQ(someonesHandler, actionOf(SIGPROF));
    // Signal actions belong to the whole process, so later tests would inherit these.
    setAction(SIGUSR2, SIG_DFL);
    setAction(SIGPROF, SIG_DFL);
}

TEST(LastResortHandlers, TheSignalStillEndsTheProcessByItself) {
    EXPECT_EXIT(
        {
            LastResortHandlers handlers;
            ::raise(SIGUSR1);
        },
        ::testing::KilledBySignal(SIGUSR1), "");
}

}  // namespace
}  // namespace tasvenko
