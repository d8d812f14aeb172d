#pragma once

#include <QIcon>

// Corvanthine's icon: the one installed in the desktop's icon theme as "app.Corvanthine", shown by
// the windows and the tray alike.
namespace ApplicationIcon {

inline constexpr const char* themeName = "app.Corvanthine";

QIcon icon();

} // namespace ApplicationIcon
