#pragma once

#include <QScrollArea>

// A scroll area of the application's. A control disabled while it has the keyboard passes it on as Tab
// does, and Qt's scroll area then scrolls to where it went; this one leaves that to the application, which
// keeps the view where it is when the control was disabled by a press of the mouse (a button busy with what
// a click started) and otherwise brings the control that took the keyboard into sight.
class ScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};
