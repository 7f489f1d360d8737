// The whole flow told step by step: on arriving at a page it saves a numbered picture of the
// window (when a folder is given), lets the step act, then prints one line with what changed on
// the simulated devices meanwhile.
#pragma once

#include "tests/e2e/WizardDriver.h"

#include <QString>

#include <functional>
#include <string>

class StepLog {
public:
    // `shotsFolder` empty: no pictures. `prefix` starts every printed line.
    StepLog(WizardDriver& driver, QString shotsFolder, std::string prefix);

    // One step named `name` ("password", "cameras"); `act` does what a person does on it and
    // returns false when that failed (then the line says so). Returns what `act` returned.
    bool Step(const std::string& name, const std::function<bool()>& act);
    // A picture only (a pop-up over the page), numbered in the same run.
    void Picture(const std::string& name);

    int Steps() const { return number_; }

private:
    WizardDriver& driver_;
    QString folder_;
    std::string prefix_;
    int number_ = 0;
};

// The final state of the devices the run changed (from `start` to `end`), one fact a line: the
// recorder's password, zone, recording, drives and cameras, the cloud registration and bindings.
std::string FinalDeviceState(const nlohmann::json& start, const nlohmann::json& end);
