/*
 * Installs one filter on the application that, as each line edit is polished with no selected
 * text, sets its caret where it already is, so its first caret report is made before the field can
 * be focused.
 */
#include "ui/accessibility/LineEditFirstFocus.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

class CaretPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            // A field with a selection is left alone: setting its caret would clear the selection.
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->hasSelectedText())
                edit->setCursorPosition(edit->cursorPosition());
        }
        return false;
    }
};

} // namespace

namespace LineEditFirstFocus {

void install() {
    const QString name = QStringLiteral("lineEditFirstFocus");
    // The object name marks the filter, so a second call installs none.
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* placer = new CaretPlacer(qApp);
    placer->setObjectName(name);
    qApp->installEventFilter(placer);
}

} // namespace LineEditFirstFocus
