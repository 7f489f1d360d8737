/*
 * Start stops any earlier job before launching a jthread. running_ is cleared with release
 * ordering before onDone runs.
 */
#include "core/platform/Worker.h"

void Worker::Start(Job job, Done onDone) {
    Stop();
    running_.store(true, std::memory_order_release);
    thread_ = std::jthread([this, job = std::move(job),
                            onDone = std::move(onDone)](std::stop_token token) {
        job(token);
        running_.store(false, std::memory_order_release);
        if (onDone)
            onDone();
    });
}

void Worker::RequestStop() {
    if (thread_.joinable())
        thread_.request_stop();
}

void Worker::Stop() {
    RequestStop();
    Join();
}

void Worker::Join() {
    if (thread_.joinable())
        thread_.join();
}
