// A set-up plan for many recorders: which recorders, and for each the admin password, time
// zone, drives, cameras and cloud registration. Read from JSON (comments allowed); every key is
// checked, so a typo is an error rather than a silently ignored setting.
//
// Secrets (passwords) are given as a string in the file itself, as {"env": "NAME"} or as
// {"stdin": true}. A secret written in the file is refused unless the file is open to its owner
// alone. Standard-input secrets are read one line each, in the order they appear in the plan.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class DiskLayout { Leave, Standard, Jbod, Raid0, Raid1 };
enum class CloudMode { None, SignIn, SignUp };

struct PlanCamera {
    std::string mac;   // lower case; empty when chosen by model
    std::string model; // exact model name; empty when chosen by MAC
    std::optional<std::string> password;    // the camera's existing password
    std::optional<std::string> newPassword; // set on a camera that has none yet
};

struct ProvisionPlan {
    // Recorders: every KVR-880X the search finds, or those with these MACs or addresses.
    bool allRecorders = false;
    std::vector<std::string> macs;      // lower case, colon separated
    std::vector<std::string> addresses; // dotted IPv4
    bool blankOnly = false;             // only recorders that still have the blank password

    std::string adminPassword; // set on a blank recorder, entered on one that has it

    std::optional<int> zoneNumber;       // 1-based, as the recorder numbers its list
    std::optional<std::string> zoneName; // matched against the recorder's list
    int zoneLanguage = 4;                // the list's language number (4: English)

    DiskLayout disks = DiskLayout::Leave;
    bool eraseFormatted = false; // drives the recorder already uses may be formatted again

    bool allCameras = false;         // every camera the recorder sees ...
    PlanCamera cameraDefaults;       // ... with these passwords
    std::vector<PlanCamera> cameras; // or these, by MAC or model

    CloudMode cloud = CloudMode::None;
    std::string cloudEmail, cloudPassword, firstName, lastName;
};

struct SecretSources {
    bool fileOwnerOnly = false; // the plan file is readable and writable by its owner alone
    std::function<std::optional<std::string>(const std::string&)> env;
    std::function<std::optional<std::string>()> stdinLine;
};

struct PlanParse {
    std::optional<ProvisionPlan> plan;
    // When there is no plan: what is wrong and where ("cameras.pick[1].mac"; a JSON syntax
    // error by line and column). Never a piece of the plan's text, which may hold a password.
    std::string error;
};

PlanParse ParseProvisionPlan(std::string_view text, const SecretSources& secrets);

// Reads the file (links not followed; opened without blocking and refused unless it is a
// regular file, so a FIFO cannot hold the run), sets `fileOwnerOnly` from its mode and parses it.
PlanParse LoadProvisionPlan(const std::string& path, SecretSources secrets);

// The real environment and standard input (one line each, at most 1024 bytes).
SecretSources ProcessSecretSources();
