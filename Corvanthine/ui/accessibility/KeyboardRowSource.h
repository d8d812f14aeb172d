#pragma once

#include <QModelIndex>

// A list whose keyboard row is a choice it keeps itself rather than Qt's current index (the prompt list's
// selected card): the row the keyboard's arrival brings into sight.
class KeyboardRowSource {
public:
    virtual QModelIndex keyboardRow() const = 0;

protected:
    ~KeyboardRowSource() = default;
};
