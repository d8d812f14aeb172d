#include "logic/history/LineDiffJob.h"

#include <QThreadPool>
#include <mutex>

// What the worker needs to hand its result back: the job while it still wants it.
struct LineDiffJob::Pending {
    std::mutex mutex;
    LineDiffJob* job = nullptr; // null once the job has dropped this comparison
};

LineDiffJob::LineDiffJob(QObject* parent)
    : QObject(parent) {}

LineDiffJob::~LineDiffJob() {
    cancel();
}

bool LineDiffJob::isQuick(const QString& oldText, const QString& newText) {
    // Every line break (of any kind) is counted; a rough count is enough here.
    const auto lines = [](const QString& text) {
        qsizetype count = 1;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            count += (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
        }
        return count;
    };
    return lines(oldText) + lines(newText) < quickLineCount;
}

void LineDiffJob::cancel() {
    if (!m_pending)
        return;
    std::lock_guard lock(m_pending->mutex);
    m_pending->job = nullptr;
    m_pending.reset();
}

void LineDiffJob::start(const QString& oldText, const QString& newText) {
    cancel();
    auto pending = std::make_shared<Pending>();
    pending->job = this;
    m_pending = pending;
    QThreadPool::globalInstance()->start([pending, oldText, newText] {
        QList<DiffLine> lines = LineDiff::attributedLineDiff(oldText, newText);
        std::lock_guard lock(pending->mutex);
        if (!pending->job)
            return;
        QMetaObject::invokeMethod(
            pending->job,
            [job = pending->job, pending, lines = std::move(lines)] {
                if (job->m_pending != pending)
                    return;
                job->m_pending.reset();
                Q_EMIT job->finished(lines);
            },
            Qt::QueuedConnection);
    });
}
