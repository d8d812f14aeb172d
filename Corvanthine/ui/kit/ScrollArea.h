#pragma once

#include <QScrollArea>

// A scroll area of the application's. A control disabled while it has the keyboard passes it on as Tab
// does, and Qt's scroll area then scrolls to where it went; this one leaves that to the application, for
// which such a pass is no arrival of the keyboard: the view stays where the user left it.
class ScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override;
};
