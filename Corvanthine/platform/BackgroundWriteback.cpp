#include "platform/BackgroundWriteback.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Often enough that the disk is kept busy while the file grows by some tens of megabytes a second.
constexpr std::chrono::milliseconds interval{25};

} // namespace

BackgroundWriteback::BackgroundWriteback(const QString& filePath)
    : m_file(::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_CLOEXEC)) {
    if (m_file >= 0)
        m_thread = std::thread([this] { run(); });
}

BackgroundWriteback::~BackgroundWriteback() {
    {
        std::lock_guard locked(m_lock);
        m_stop = true;
    }
    m_stopping.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    if (m_file >= 0)
        ::close(m_file);
}

void BackgroundWriteback::run() {
    std::unique_lock locked(m_lock);
    while (!m_stopping.wait_for(locked, interval, [this] { return m_stop; })) {
        locked.unlock();
        // Starts the writing of the pages not yet being written, without waiting for any of it.
        ::sync_file_range(m_file, 0, 0, SYNC_FILE_RANGE_WRITE);
        locked.lock();
    }
}
