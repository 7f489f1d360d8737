/*
 * Narrates a scripted run: each step takes a numbered picture, snapshots the simulator state, runs
 * its action, then prints what DescribeChanges finds between the two snapshots. FinalDeviceState
 * sums up what the run left on each changed device.
 */
#include "tests/e2e/StepLog.h"

#include "tests/e2e/DeviceChanges.h"

#include <QDir>

#include <cstdio>
#include <set>

StepLog::StepLog(WizardDriver& driver, QString shotsFolder, std::string prefix)
    : driver_(driver), folder_(std::move(shotsFolder)), prefix_(std::move(prefix)) {
    if (!folder_.isEmpty())
        QDir().mkpath(folder_);
}

void StepLog::Picture(const std::string& name) {
    // Counted even when no picture is saved, so steps and pop-up pictures share one numbering;
    // files are named like "03-password.png".
    ++number_;
    if (folder_.isEmpty() || driver_.Failed())
        return;
    const QString file = QStringLiteral("%1/%2-%3.png")
                             .arg(folder_)
                             .arg(number_, 2, 10, QLatin1Char('0'))
                             .arg(QString::fromStdString(name));
    if (!driver_.Shot().save(file))
        std::fprintf(stderr, "%scannot write %s\n", prefix_.c_str(), file.toLocal8Bit().constData());
}

bool StepLog::Step(const std::string& name, const std::function<bool()>& act) {
    // After a failure, later steps neither number nor print.
    if (driver_.Failed())
        return false;
    Picture(name);
    // Kept before `act`, which may call Picture for pop-ups and raise number_.
    const int number = number_;
    const nlohmann::json before = WizardDriver::SimState();
    const bool ok = act() && !driver_.Failed();
    const std::vector<std::string> changes = DescribeChanges(before, WizardDriver::SimState());
    std::string line;
    for (const std::string& c : changes)
        line += (line.empty() ? "" : "; ") + c;
    std::printf("%s%02d %-12s %s%s\n", prefix_.c_str(), number, name.c_str(),
                ok ? "" : "FAILED; ", line.empty() ? "no change on the devices" : line.c_str());
    std::fflush(stdout);
    return ok;
}

std::string FinalDeviceState(const nlohmann::json& start, const nlohmann::json& end) {
    std::set<std::string> changed;
    for (const std::string& line : DescribeChanges(start, end))
        changed.insert(line.substr(0, line.find(' ')));
    std::string out;
    for (const auto& [key, value] : DeviceFacts(end)) {
        if (!changed.count(key.substr(0, key.find(' '))))
            continue;
        // The lines that say what the set-up left behind; counters stay out.
        if (key.find("count") != std::string::npos || key.find("snapshots") != std::string::npos ||
            key.find("changes") != std::string::npos || key.find("signups") != std::string::npos ||
            key.find("signins") != std::string::npos || key.find("binds") != std::string::npos)
            continue;
        out += "  " + key + " = " + value + "\n";
    }
    return out;
}
