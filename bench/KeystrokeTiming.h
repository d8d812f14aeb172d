#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAbstractItemView;
class QWidget;

// What keys typed into a real search field cost, as a person waits for them. Every key is a key
// press and release sent to the field; from then the event loop runs (asleep while a search runs on
// other threads) until the field and, when the key changed the rows, the list have been drawn
// ("shown"), and on until it has nothing left to do, such as rows laid out after the first paint
// ("interface thread": the processor time the interface thread spent on the key, which leaves out
// the time it slept).
struct KeystrokeTimes {
    QList<double> shownMs;
    QList<double> threadMs;
};

// Types `text` letter by letter into `field` and erases it again with Backspace, `runs` times.
// `isSearching` says whether the rows are not yet those of the text in the field; `list` is the
// view whose model's reset means new rows to draw.
KeystrokeTimes typeAndErase(QWidget* field, QAbstractItemView* list, const std::function<bool()>& isSearching,
                            const QString& text, int runs);

// Runs the event loop until it has had nothing to do for a moment.
void settle();

// "median 1.23 ms, slowest 4.56 ms" for both figures.
void printKeystrokes(const char* label, const KeystrokeTimes& times);
