#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

// While it lives, a thread of its own asks the kernel every few tens of milliseconds to start
// writing a file's changed pages to the disk, so that the sync ending a long run of writes finds
// little left to write. It is a hint only: it neither waits for the disk nor stands in for the
// sync, and a file it cannot open is left to the sync alone.
class BackgroundWriteback {
public:
    explicit BackgroundWriteback(const QString& filePath);
    ~BackgroundWriteback();
    BackgroundWriteback(const BackgroundWriteback&) = delete;
    BackgroundWriteback& operator=(const BackgroundWriteback&) = delete;

private:
    void run();

    int m_file = -1;
    std::mutex m_lock;
    std::condition_variable m_stopping;
    bool m_stop = false;
    std::thread m_thread;
};
