// The page host's login probe: does the chosen recorder still accept "admin" with an empty
// password? Runs on the host's probe thread; the caller publishes the outcome.
#pragma once

#include <chrono>
#include <stop_token>
#include <string>

class CDeviceSearch;
class CommandChannel;

struct LoginProbeOutcome {
    int blankAccepted = 0;
    int blankRejected = 1;
    bool reportError = false; // the recorder could not be asked or did not answer
};

struct LoginProbeTiming {
    std::chrono::milliseconds pollInterval{50};
    int maxPolls = 128;
    int port = 62976;
};

// Opens the channel on the adapter through which the search saw `address` and sends VerifyAccount
// ("admin", ""); then polls the channel until a stop is requested on `stop`. A probe that cannot be sent, or is
// not answered in time, counts as "blank accepted" with an error to show; a stop or any
// refusal counts as "blank rejected".
LoginProbeOutcome RunLoginProbe(const std::string& address, const std::string& mac,
                                const CDeviceSearch& search, CommandChannel& channel,
                                std::stop_token stop, LoginProbeTiming timing = {});
