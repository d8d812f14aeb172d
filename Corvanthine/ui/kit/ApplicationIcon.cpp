/*
 * Loads the application icon from a Qt resource path.
 */
#include "ui/kit/ApplicationIcon.h"

namespace ApplicationIcon {

QIcon icon() {
    return QIcon(QStringLiteral(":/icons/app.Corvanthine.png"));
}

} // namespace ApplicationIcon
