// Runs a core job on a worker thread behind the modal waiting panel and returns its result on
// the user-interface thread:
//
//   const PasswordJobResult r = RunBehindWaitingPanel(this, caption, 90, [=](std::stop_token s) {
//       return RunPasswordJob(..., s);
//   });
//
// The panel closes when the job returns, or at `tickLimit` ticks of 100 ms, which asks the job to
// stop; so does a close of the wizard that ends every modal run. Either way the job is joined
// before its result is read, so the caller never sees a value
// still being written. The job must not touch widgets; it gets only copies and the stop token.
#pragma once

#include "core/platform/JobWorker.h"
#include "ui/controls/WaitingPage.h"

#include <functional>
#include <stop_token>
#include <type_traits>

//
// `setUp`, when given, adjusts the panel before it opens (the disk pages hand it the bay and
// progress values their job writes).
template <class Job>
auto RunBehindWaitingPanel(QWidget* owner, const QString& caption, int tickLimit, Job job,
                           const std::function<void(CWaitingPage&)>& setUp = {})
    -> std::invoke_result_t<Job&, std::stop_token> {
    using Result = std::invoke_result_t<Job&, std::stop_token>;
    JobWorker<Result> worker;
    worker.Start(std::move(job));
    CWaitingPage waiting(owner, [&worker] { return worker.Running(); }, tickLimit);
    waiting.SetCaption(caption);
    if (setUp)
        setUp(waiting);
    waiting.Exec();
    // A wizard being closed ends the panel early: the job is asked to stop before the join.
    if (worker.Running())
        worker.RequestStop();
    return worker.Finish();
}
