#pragma once

#include <QObject>
#include <memory>
#include <qwindowdefs.h>

// The display server's own reports of where the keyboard focus goes, read in the order they
// arrive. Qt tells the application that it lost the focus only after a short grace period, so
// that notice can speak of a loss that a window shown again in the meantime has already made
// good; these reports say what holds now.
class KeyboardFocusReports : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The reports of this session's display server; nullptr where they cannot be read (they are
    // read on X11 only), and then Qt's own notices are all there is.
    static std::unique_ptr<KeyboardFocusReports> forThisSession(QObject* parent = nullptr);

    // The native window of this application that the latest report left the keyboard focus in;
    // 0 when it went outside the application.
    virtual WId focusedWindow() const = 0;

Q_SIGNALS:
    // The display server gave the keyboard focus to this native window of the application.
    void windowFocused(WId window);
};
