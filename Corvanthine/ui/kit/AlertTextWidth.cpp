#include "ui/kit/AlertTextWidth.h"

#include <QLabel>
#include <QMessageBox>
#include <algorithm>

namespace {

// A long message takes two lines rather than five narrow ones, up to this width.
constexpr int widestMessage = 560;
// What wrapping at word boundaries may leave unused at the end of the first line.
constexpr int wrapAllowance = 48;
// Room beside the title where a window manager draws it in a title bar: its icon, the close button and
// the margins.
constexpr int titleBarAllowance = 96;
constexpr int minimumTextWidth = 260;

} // namespace

void fitAlertTextWidth(QMessageBox* alert) {
    QFont titleFont = alert->font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(alert->windowTitle()) + titleBarAllowance;
    const int messageWidth = alert->fontMetrics().horizontalAdvance(alert->informativeText());
    const int twoLines = std::min({messageWidth, messageWidth / 2 + wrapAllowance, widestMessage});
    const int textWidth = std::max({twoLines, titleWidth, minimumTextWidth});
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        if (auto* label = alert->findChild<QLabel*>(QString::fromLatin1(name)))
            label->setMinimumWidth(textWidth);
    }
}
