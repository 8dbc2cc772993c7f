// The end of the desktop session with the main window open.
#include "SessionEnd.h"

#include "frmMain.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array kEndingSignals{SIGTERM, SIGHUP};

// The signal handler may do next to nothing: it writes one byte to this pair of sockets, and the
// event loop reads it as any other event.
int signalSockets[2] = {-1, -1};

void noteSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

SessionEnd::SessionEnd(frmMain& window) : m_window(window) {
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { m_window.controller().sessionEnding(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_signals = std::make_unique<QSocketNotifier>(signalSockets[1], QSocketNotifier::Read);
    connect(m_signals.get(), &QSocketNotifier::activated, this, &SessionEnd::terminate);
    setHandler(noteSignal);
}

SessionEnd::~SessionEnd() {
    if (!m_signals)
        return;
    setHandler(SIG_DFL);
    m_signals.reset();
    for (int& socket : signalSockets)
        ::close(std::exchange(socket, -1));
}

// The window closes as when the user closes it, which saves; every event loop ends, a dialog's
// too.
void SessionEnd::terminate() {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalSockets[1], &byte, 1);
    m_window.close();
    QCoreApplication::quit();
}
