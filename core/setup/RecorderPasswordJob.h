// The password page's exchange with the recorder, run on the page's worker thread: verify the
// existing password (enter mode) or set a new one on a blank recorder (create mode).
#pragma once

#include <chrono>
#include <stop_token>
#include <string>

class CDeviceSearch;
class CommandChannel;

enum class PasswordMode { Create, Enter };

enum class PasswordJobError {
    None,
    Unreachable,      // the recorder could not be addressed: the page stays without a message
    IncorrectPassword, // enter mode: "Error" + the incorrect-password text
    SetFailed,        // create mode: the setting-failed text alone
};

struct PasswordJobResult {
    int outcome = 0; // 0 success, 1 verification failed, 2 setting failed
    PasswordJobError error = PasswordJobError::None;
};

struct PasswordJobTiming {
    std::chrono::milliseconds settle{500};
    std::chrono::milliseconds pollInterval{25};
    int maxPolls = 240;
    int port = 62976;
};

// `password` is the entered password (enter mode) or the new one (create mode). On a successful
// set the channel keeps the new password for the commands that follow. A stop requested on
// `stop` ends the waits early; the outcome is then judged from what the channel has so far.
PasswordJobResult RunPasswordJob(PasswordMode mode, const std::string& address,
                                 const std::string& mac, const std::string& user,
                                 const std::string& password, const CDeviceSearch& search,
                                 CommandChannel& channel, std::stop_token stop,
                                 PasswordJobTiming timing = {});
