#pragma once

#include "logic/history/LineDiff.h"

#include <QObject>
#include <memory>

// The merged line comparison of two texts (LineDiff::attributedLineDiff), worked out on another
// thread so a long comparison never holds the event loop. A later start() or the job's end drops
// the comparison under way: its result is never delivered.
class LineDiffJob : public QObject {
    Q_OBJECT

public:
    explicit LineDiffJob(QObject* parent = nullptr);
    ~LineDiffJob() override;

    // Texts with fewer lines than this in all are compared at once by whoever asks: handing them
    // to another thread would cost more than comparing them.
    static constexpr qsizetype quickLineCount = 1000;
    static bool isQuick(const QString& oldText, const QString& newText);

    void start(const QString& oldText, const QString& newText);
    void cancel();
    bool isRunning() const { return bool(m_pending); }

Q_SIGNALS:
    void finished(const QList<DiffLine>& lines);

private:
    struct Pending;
    std::shared_ptr<Pending> m_pending;
};
