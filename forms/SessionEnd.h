// The end of the desktop session with the main window open: its settings are saved as at
// closing, whether the session manager asks the program to save or the session ends it with
// SIGTERM (or SIGHUP, when the terminal that started it goes).
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;
class frmMain;

class SessionEnd : public QObject {
public:
    // Watches the session for the window until destroyed; one at a time.
    explicit SessionEnd(frmMain& window);
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

private:
    void terminate();

    frmMain& m_window;
    std::unique_ptr<QSocketNotifier> m_signals;
};
