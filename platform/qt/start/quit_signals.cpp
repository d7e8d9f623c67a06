// SIGTERM (a log-out), SIGINT and SIGHUP end the game as its close box and Quit item do.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"
#include "platform/qt/window/message_pump.h"
#include "platform/window.h"

namespace platform::qt {
namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Once the game waits for the player, the handler only notes the request and wakes the event
// wait through the pipe; the game acts on it outside the handler, in its own loop.
std::atomic<bool> quit_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);
int wake_pipe[2] = {-1, -1};

// Until then nothing would act on a note: a start-up that waits inside the toolkit (on a
// service that never answers, say) would never reach the loop. There the handler ends the
// process itself. The game has nothing to save, and what it wrote to standard error is
// already out, unbuffered.
std::atomic<bool> loop_running{false};

void OnQuitSignal(int) {
    if (!loop_running.load()) _exit(0);
    const int saved_errno = errno;
    quit_requested.store(true);
    const char byte = 1;
    if (wake_pipe[1] >= 0) {
        // A full pipe already holds a wake-up, so a write that fails loses nothing.
        [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
    }
    errno = saved_errno;
}

void DrainWakePipe() {
    char bytes[64];
    while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

void CatchQuitSignals() {
    if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : QuitSignals) {
        struct sigaction before = {};
        sigaction(signal, nullptr, &before);
        // A signal the game was started with ignored (nohup, a background job) stays ignored.
        if (before.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

void DeliverQuitSignals() {
    if (wake_pipe[0] < 0 || !ToolkitRunning()) return;
    auto* notifier =
        new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        DrainWakePipe();
        PushMessage({.code = EventCode::CloseEvent});
        // The start-up error box waits in a loop of its own: it closes, and the program then
        // ends as it does after the box.
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
}

void QuitSignalsToLoop() { loop_running.store(true); }

bool QuitRequested() { return quit_requested.load(); }

}  // namespace platform::qt
