#pragma once

// Whether see-through window areas really show what lies below. On X11 that takes a compositing
// manager; without one the transparent parts of a window are drawn black. Other sessions
// (Wayland, offscreen) always composite.
namespace WindowTranslucency {

bool isAvailable();

} // namespace WindowTranslucency
