#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the signals a desktop session or a terminal ends programs with (SIGTERM, SIGINT, SIGHUP)
// into a request on the event loop, so the program can quit as through "Quit": the store is closed
// and its journal folded into the file. The handler itself only writes one byte to a socket pair,
// which is safe inside a signal handler; the GUI thread reads it. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Gives the three signals back their default handling.
    ~TerminationSignals() override;

    // False when the socket pair or a handler could not be set up; the signals then end the
    // program at once, as without this class.
    bool isInstalled() const { return m_installed; }

Q_SIGNALS:
    // Emitted on the owner's thread, once per signal received.
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    bool m_installed = false;
};
