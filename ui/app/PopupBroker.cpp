/*
 * Keeps standing answers per pop-up kind and a log of requests in function-local statics. Both
 * last for the whole process and are shared by every caller until cleared.
 */
#include "ui/app/PopupBroker.h"

#include "ui/app/ModalRun.h"

std::map<int, PopupAnswer>& PopupBroker::Answers() {
    static std::map<int, PopupAnswer> answers;
    return answers;
}

std::vector<PopupBroker::Request>& PopupBroker::Log() {
    static std::vector<Request> log;
    return log;
}

void PopupBroker::SetAnswer(int kind, PopupAnswer answer) { Answers()[kind] = std::move(answer); }
void PopupBroker::ClearAnswers() { Answers().clear(); }

std::optional<PopupAnswer> PopupBroker::AnswerFor(int kind) {
    auto it = Answers().find(kind);
    if (it == Answers().end())
        return std::nullopt;
    return it->second;
}

const std::vector<PopupBroker::Request>& PopupBroker::Requests() { return Log(); }
void PopupBroker::Record(int kind, const PopupParams& params) {
    // Each entry also records how many modal runs were open at the time of the call.
    Log().push_back({kind, params, ModalRun::Depth()});
}
void PopupBroker::ClearRequests() { Log().clear(); }
