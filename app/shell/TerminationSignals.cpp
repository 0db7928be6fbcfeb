/*
 * Turns SIGINT and SIGTERM into an event-loop callback through a pipe: the handler writes a byte,
 * and a QSocketNotifier on the read end wakes and calls onSignal, free of signal-handler limits.
 * The application object should exist first, since it owns the notifier.
 */
#include "shell/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace corvane {

namespace {

int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
}

}  // namespace

bool routeTerminationSignals(std::function<void()> onSignal) {
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
        char buffer[16];
        // Empties the pipe, so signals that piled up lead to one onSignal call; the loop ends
        // because the read end is non-blocking.
        while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
        }
        if (onSignal) onSignal();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &action, nullptr) == 0 && sigaction(SIGTERM, &action, nullptr) == 0;
}

}  // namespace corvane
