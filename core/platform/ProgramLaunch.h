// Starting other programs of the desktop (the browser opener, gio) without a shell: the
// arguments go to the program as they are, and no wait on them is unbounded.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// The full path of `program` found in $PATH (or `program` itself when it holds a '/' and is
// executable); empty when there is none.
std::string FindProgram(const std::string& program);

// Runs argv[0] (looked up in $PATH) and waits for it at most `bound`; a program still running
// then is killed. Its exit status, or -1 when it could not be started, was killed or ended by a
// signal. Standard input, output and error are /dev/null (also for LaunchWatched).
int RunAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds bound);

enum class LaunchOutcome {
    Running,  // still running when the watch ended: it took over (a browser in the foreground)
    Finished, // ended with status 0 within the watch
    Failed,   // ended with another status or a signal within the watch
    NotFound, // no such program, or it could not be started
};

// Starts argv[0] (looked up in $PATH) detached from us and watches it for at most `watch`.
// Openers such as xdg-open either hand the work on and end at once with a status, or run the
// browser themselves and stay: both are told apart here without ever killing or waiting for the
// program beyond the watch, and without leaving a zombie (an intermediate process that ends
// after the watch owns it).
LaunchOutcome LaunchWatched(const std::vector<std::string>& argv, std::chrono::milliseconds watch);
