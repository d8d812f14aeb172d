#pragma once

#include <functional>

class QWindow;

// The display server's clock, which stamps requests such as a window activation. On X11 Qt stamps
// them with the time of the latest event the application saw, and the server, or a window manager
// that prevents focus stealing, refuses a focus change older than the latest one. An activation
// asked for from outside the window system (another start of the program) therefore waits until
// the application has heard the server's current time.
namespace DisplayServerTime {

// Runs `then` once the application has heard the server's current time, on a later turn of the
// event loop (on the next turn where the time is not read: outside X11). Nothing runs once
// `window` is gone.
void catchUp(QWindow* window, std::function<void()> then);

} // namespace DisplayServerTime
