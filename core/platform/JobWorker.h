// A Worker whose job returns a value. The value is handed over by Finish(), after the join, so a
// caller can never read it while the job may still write it.
#pragma once

#include "core/platform/Worker.h"

#include <optional>
#include <utility>

template <class Result>
class JobWorker {
public:
    // Stops and joins a previous job; `job` is called as job(std::stop_token) -> Result.
    template <class F>
    void Start(F job, Worker::Done onDone = {}) {
        worker_.Stop();
        result_.reset();
        worker_.Start([this, job = std::move(job)](std::stop_token token) mutable {
            result_.emplace(job(token));
        },
                      std::move(onDone));
    }

    bool Running() const { return worker_.Running(); }
    bool Started() const { return worker_.Started(); }
    void RequestStop() { worker_.RequestStop(); }

    // Asks a job still running to stop, joins it, and returns what it returned. Only after a
    // Start; a second Finish for the same job returns a moved-from value.
    Result Finish() {
        worker_.Stop();
        return std::move(*result_);
    }

private:
    Worker worker_;
    std::optional<Result> result_; // written by the job's thread, read after the join
};
