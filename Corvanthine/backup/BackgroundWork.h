#pragma once

#include <QObject>
#include <QThread>
#include <memory>
#include <optional>
#include <utility>

// Runs `work` on a thread of its own and hands its result to `done` on the thread of `receiver`
// (the interface thread), so reading or encoding a large backup never freezes the windows. When
// `receiver` is gone by then, `done` is not called. `work` must only touch values it owns.
template <typename Work, typename Done> void runInBackground(QObject* receiver, Work work, Done done) {
    using Result = decltype(work());
    auto result = std::make_shared<std::optional<Result>>();
    QThread* thread = QThread::create([result, work = std::move(work)]() mutable { result->emplace(work()); });
    QObject::connect(thread, &QThread::finished, receiver,
                     [result, done = std::move(done)]() mutable { done(std::move(**result)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}
