#include "KeyboardFocusReports.h"

#include "X11KeyboardFocusReports.h"
#include "X11Session.h"

std::unique_ptr<KeyboardFocusReports> KeyboardFocusReports::forThisSession(QObject* parent) {
    if (X11Session::liveConnection())
        return std::make_unique<X11KeyboardFocusReports>(parent);
    return nullptr;
}
