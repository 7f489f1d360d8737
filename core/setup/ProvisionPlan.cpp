/*
 * Reads a JSON provisioning plan into a ProvisionPlan, refusing unknown keys, wrong types,
 * out-of-range numbers and passwords that break their rules, with a message that names the dotted
 * path of the fault. LoadProvisionPlan opens the file, refuses anything but a regular file, notes
 * whether only its owner can read it, and passes the text to ParseProvisionPlan. One reader per
 * section fills its part of the plan. Passwords go through SecretReader, which takes them written
 * inline, from the environment, or as standard-input lines through the SecretSources callbacks
 * that ProcessSecretSources builds for the process. Every check throws PlanError, which is caught
 * once at the top.
 */
#include "core/setup/ProvisionPlan.h"

#include "core/setup/CameraPasswordRule.h"
#include "core/setup/EmailRule.h"
#include "core/setup/PasswordRule.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <stdexcept>

namespace {
using Json = nlohmann::ordered_json;

// 1 << 20 is 1,048,576 bytes; LoadProvisionPlan refuses files larger than this.
constexpr size_t kPlanLimit = 1 << 20; // a plan is a few kilobytes; anything larger is a mistake
// A standard-input secret line that reaches 1024 characters before its newline is refused.
constexpr size_t kLineLimit = 1024;
// Bounds of the plan's numbers: a recorder's zone list has a few dozen entries and its language
// numbers are small; anything far beyond is a typo, not a setting.
constexpr int kMaxZoneNumber = 999;
constexpr int kMaxZoneLanguage = 99;

// Being its own type lets ParseProvisionPlan catch plan faults separately from JSON syntax errors.
struct PlanError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// At the top level `where` is empty and the message stands alone; otherwise it reads, for example,
// "cloud.email: is not an e-mail address".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw PlanError(where.empty() ? what : where + ": " + what);
}

// Builds dotted paths: "" and "recorders" give "recorders", and "cameras" and "all" give
// "cameras.all".
std::string Join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// This only rejects keys outside the list; whether a key must be present is checked by each
// reader.
void OnlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys) {
    if (!j.is_object())
        Fail(where, "wants an object");
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            Fail(Join(where, key), "unknown key");
    }
}

// Checking the type first keeps get from throwing a library type error, which the top-level
// handlers do not catch.
std::string Text(const Json& j, const std::string& where) {
    if (!j.is_string())
        Fail(where, "wants a string");
    return j.get<std::string>();
}

bool Flag(const Json& j, const std::string& where) {
    if (!j.is_boolean())
        Fail(where, "wants true or false");
    return j.get<bool>();
}

// A whole number from `low` to `high`. The range is checked on the number as written, before it
// is narrowed: 4294967320 is refused, not read as 24.
int Whole(const Json& j, const std::string& where, int low, int high) {
    const std::string wanted =
        "wants a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    if (!j.is_number_integer())
        Fail(where, wanted);
    // A number written without a sign is held unsigned and may not fit a signed one.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        Fail(where, wanted);
    if (j.get<std::int64_t>() < low || j.get<std::int64_t>() > high)
        Fail(where, wanted);
    return static_cast<int>(j.get<std::int64_t>());
}

std::string Lower(std::string s) {
    // tolower needs a value representable as unsigned char, so bytes above 127 are cast before the
    // call.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Mac(const Json& j, const std::string& where) {
    // Lowercasing first stores "00:1B:FE:88:00:10" and "00:1b:fe:88:00:10" alike.
    std::string mac = Lower(Text(j, where));
    bool ok = mac.size() == 17;
    for (size_t i = 0; ok && i < mac.size(); ++i)
        ok = i % 3 == 2 ? mac[i] == ':' : std::isxdigit(static_cast<unsigned char>(mac[i])) != 0;
    if (!ok)
        Fail(where, "wants a MAC such as 00:1b:fe:88:00:10");
    return mac;
}

std::string Address(const Json& j, const std::string& where) {
    std::string address = Text(j, where);
    in_addr parsed{};
    // inet_pton with AF_INET takes only dotted-decimal IPv4; the text is kept as written.
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1)
        Fail(where, "wants an IPv4 address such as 192.168.1.20");
    return address;
}

// Keeps a reference to the sources, so they must outlive the reader; ParseProvisionPlan makes the
// reader from its own parameter.
class SecretReader {
public:
    explicit SecretReader(const SecretSources& sources) : sources_(sources) {}

    std::string Read(const Json& j, const std::string& where) {
        if (j.is_string()) {
            // A password written in the plan text is accepted only when fileOwnerOnly is set.
            if (!sources_.fileOwnerOnly)
                Fail(where, "a password written in the plan needs a plan file that only its "
                            "owner can read (chmod 600), or use {\"env\": NAME} or "
                            "{\"stdin\": true}");
            return j.get<std::string>();
        }
        // The size-one check plus OnlyKeys means exactly one of "env" or "stdin"; {"env": "A",
        // "stdin": true} is refused.
        if (!j.is_object() || j.size() != 1)
            Fail(where, "wants a string, {\"env\": NAME} or {\"stdin\": true}");
        OnlyKeys(j, where, {"env", "stdin"});
        if (j.contains("env")) {
            const std::string name = Text(j["env"], Join(where, "env"));
            // A missing env callback is treated the same as an unset variable.
            std::optional<std::string> value = sources_.env ? sources_.env(name) : std::nullopt;
            if (!value)
                Fail(where, "the environment variable " + name + " is not set");
            return *value;
        }
        if (!Flag(j["stdin"], Join(where, "stdin")))
            Fail(where, "\"stdin\" can only be true");
        // Each call takes the next line of input, so the order of the Read calls decides which
        // line feeds which password.
        std::optional<std::string> line = sources_.stdinLine ? sources_.stdinLine() : std::nullopt;
        if (!line)
            Fail(where, "standard input ended before this password's line");
        return *line;
    }

private:
    const SecretSources& sources_;
};

void ReadRecorders(const Json& j, ProvisionPlan& plan) {
    const std::string where = "recorders";
    OnlyKeys(j, where, {"all", "macs", "addresses", "blank_only"});
    // The bools add up as integers; zero or two or more selectors give a count other than 1.
    const int ways = j.contains("all") + j.contains("macs") + j.contains("addresses");
    if (ways != 1)
        Fail(where, "name exactly one of \"all\", \"macs\" or \"addresses\"");
    // The assignment stores the flag, and false is then refused, since "all": false selects
    // nothing.
    if (j.contains("all") && !(plan.allRecorders = Flag(j["all"], Join(where, "all"))))
        Fail(Join(where, "all"), "can only be true");
    // The count check above leaves at most one of these keys present.
    for (const char* key : {"macs", "addresses"}) {
        if (!j.contains(key))
            continue;
        const std::string at = Join(where, key);
        if (!j[key].is_array() || j[key].empty())
            Fail(at, "wants a list of at least one");
        for (size_t i = 0; i < j[key].size(); ++i) {
            const std::string item = at + "[" + std::to_string(i) + "]";
            if (std::string(key) == "macs")
                plan.macs.push_back(Mac(j[key][i], item));
            else
                plan.addresses.push_back(Address(j[key][i], item));
        }
    }
    if (j.contains("blank_only"))
        plan.blankOnly = Flag(j["blank_only"], Join(where, "blank_only"));
}

void ReadZone(const Json& j, ProvisionPlan& plan) {
    const std::string where = "time_zone";
    OnlyKeys(j, where, {"number", "name", "language"});
    // Both present or both absent compare equal and fail; exactly one must be given.
    if (j.contains("number") == j.contains("name"))
        Fail(where, "name exactly one of \"number\" or \"name\"");
    if (j.contains("number")) {
        // Zone numbers run from 1 to 999 and languages from 0 to 99; the language is optional
        // either way.
        plan.zoneNumber = Whole(j["number"], Join(where, "number"), 1, kMaxZoneNumber);
    } else {
        plan.zoneName = Text(j["name"], Join(where, "name"));
        if (plan.zoneName->empty())
            Fail(Join(where, "name"), "is empty");
    }
    if (j.contains("language")) {
        plan.zoneLanguage = Whole(j["language"], Join(where, "language"), 0, kMaxZoneLanguage);
    }
}

void ReadDisks(const Json& j, ProvisionPlan& plan) {
    const std::string where = "disks";
    OnlyKeys(j, where, {"layout", "erase_formatted"});
    if (!j.contains("layout"))
        Fail(where, "\"layout\" is missing");
    const std::string layout = Text(j["layout"], Join(where, "layout"));
    // Only these five exact lowercase names are accepted; "RAID1" is refused.
    static const std::pair<const char*, DiskLayout> kLayouts[] = {
        {"leave", DiskLayout::Leave}, {"standard", DiskLayout::Standard},
        {"jbod", DiskLayout::Jbod},   {"raid0", DiskLayout::Raid0},
        {"raid1", DiskLayout::Raid1}};
    const auto* found = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [&](const auto& l) { return layout == l.first; });
    if (found == std::end(kLayouts))
        Fail(Join(where, "layout"), "wants leave, standard, jbod, raid0 or raid1");
    plan.disks = found->second;
    if (j.contains("erase_formatted"))
        plan.eraseFormatted = Flag(j["erase_formatted"], Join(where, "erase_formatted"));
}

void ReadCameraPasswords(const Json& j, const std::string& where, SecretReader& secrets,
                         PlanCamera& camera) {
    // The current password has no rule check here; only new_password must pass the camera rule.
    if (j.contains("password"))
        camera.password = secrets.Read(j["password"], Join(where, "password"));
    if (j.contains("new_password")) {
        camera.newPassword = secrets.Read(j["new_password"], Join(where, "new_password"));
        if (!KeepsCameraPasswordRule(*camera.newPassword))
            Fail(Join(where, "new_password"),
                 "wants 6 to 30 characters without \"/\", \":\", \"&\" or a blank");
    }
}

void ReadCameras(const Json& j, SecretReader& secrets, ProvisionPlan& plan) {
    const std::string where = "cameras";
    OnlyKeys(j, where, {"all", "pick", "password", "new_password"});
    if (j.contains("all") == j.contains("pick"))
        Fail(where, "name exactly one of \"all\" or \"pick\"");
    if (j.contains("all")) {
        if (!(plan.allCameras = Flag(j["all"], Join(where, "all"))))
            Fail(Join(where, "all"), "can only be true (leave \"cameras\" out to add none)");
        ReadCameraPasswords(j, where, secrets, plan.cameraDefaults);
        return;
    }
    // With "pick", passwords at the top level are refused rather than used as defaults.
    if (j.contains("password") || j.contains("new_password"))
        Fail(where, "with \"pick\", give the passwords per camera");
    const Json& pick = j["pick"];
    if (!pick.is_array() || pick.empty())
        Fail(Join(where, "pick"), "wants a list of at least one camera");
    for (size_t i = 0; i < pick.size(); ++i) {
        const std::string at = where + ".pick[" + std::to_string(i) + "]";
        OnlyKeys(pick[i], at, {"mac", "model", "password", "new_password"});
        PlanCamera camera;
        if (pick[i].contains("mac") == pick[i].contains("model"))
            Fail(at, "name exactly one of \"mac\" or \"model\"");
        if (pick[i].contains("mac"))
            camera.mac = Mac(pick[i]["mac"], Join(at, "mac"));
        else if ((camera.model = Text(pick[i]["model"], Join(at, "model"))).empty())
            Fail(Join(at, "model"), "is empty");
        ReadCameraPasswords(pick[i], at, secrets, camera);
        plan.cameras.push_back(std::move(camera));
    }
}

void ReadCloud(const Json& j, SecretReader& secrets, ProvisionPlan& plan) {
    const std::string where = "cloud";
    OnlyKeys(j, where, {"mode", "email", "password", "first_name", "last_name"});
    if (!j.contains("mode"))
        Fail(where, "\"mode\" is missing");
    const std::string mode = Text(j["mode"], Join(where, "mode"));
    // With mode none, any other key is an error, and the plan's cloud fields are left untouched.
    if (mode == "none") {
        for (const char* key : {"email", "password", "first_name", "last_name"})
            if (j.contains(key))
                Fail(Join(where, key), "has no use with mode none");
        return;
    }
    if (mode != "sign_in" && mode != "sign_up")
        Fail(Join(where, "mode"), "wants none, sign_in or sign_up");
    plan.cloud = mode == "sign_in" ? CloudMode::SignIn : CloudMode::SignUp;
    if (!j.contains("email"))
        Fail(where, "\"email\" is missing");
    plan.cloudEmail = Text(j["email"], Join(where, "email"));
    if (!IsAcceptableEmail(plan.cloudEmail))
        Fail(Join(where, "email"), "is not an e-mail address");
    if (!j.contains("password"))
        Fail(where, "\"password\" is missing");
    plan.cloudPassword = secrets.Read(j["password"], Join(where, "password"));
    // sign_up needs two non-empty names, while sign_in refuses names altogether.
    if (plan.cloud == CloudMode::SignUp) {
        if (!j.contains("first_name") || !j.contains("last_name"))
            Fail(where, "sign_up needs \"first_name\" and \"last_name\"");
        plan.firstName = Text(j["first_name"], Join(where, "first_name"));
        plan.lastName = Text(j["last_name"], Join(where, "last_name"));
        if (plan.firstName.empty() || plan.lastName.empty())
            Fail(where, "sign_up needs both names");
    } else if (j.contains("first_name") || j.contains("last_name")) {
        Fail(where, "the names are for sign_up only");
    }
}
} // namespace

namespace {
// "line L, column C" of the 1-based byte offset `byte` (columns count bytes).
std::string LineAndColumn(std::string_view text, size_t byte) {
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
} // namespace

PlanParse ParseProvisionPlan(std::string_view text, const SecretSources& sources) {
    PlanParse out;
    try {
        // The final true lets comments appear in the plan. ordered_json keeps keys in written
        // order, which the section loop relies on.
        const Json j = Json::parse(text.begin(), text.end(), nullptr, true, true);
        OnlyKeys(j, "", {"recorders", "admin_password", "time_zone", "disks", "cameras", "cloud"});
        ProvisionPlan plan;
        SecretReader secrets(sources);
        // recorders is checked before the loop, but admin_password only after every section has
        // been read, so section faults are reported first.
        if (!j.contains("recorders"))
            Fail("", "\"recorders\" is missing");
        // Secrets are read in the order the plan names them, so standard-input lines follow it.
        for (const auto& [key, value] : j.items()) {
            if (key == "recorders")
                ReadRecorders(value, plan);
            else if (key == "admin_password")
                plan.adminPassword = secrets.Read(value, key);
            else if (key == "time_zone")
                ReadZone(value, plan);
            else if (key == "disks")
                ReadDisks(value, plan);
            else if (key == "cameras")
                ReadCameras(value, secrets, plan);
            else if (key == "cloud")
                ReadCloud(value, secrets, plan);
        }
        if (!j.contains("admin_password"))
            Fail("", "\"admin_password\" is missing");
        if (!KeepsPasswordRule(plan.adminPassword))
            Fail("admin_password", "wants 6 to 31 letters or digits, at least two letters");
        // The plan is set only when nothing threw; otherwise only the error is filled.
        out.plan = std::move(plan);
    } catch (const Json::parse_error& e) {
        // The library's message quotes the text it last read, which may be a password.
        out.error = "not valid JSON at " + LineAndColumn(text, e.byte);
    } catch (const PlanError& e) {
        out.error = e.what();
    }
    return out;
}

// The sources are taken by value, so setting fileOwnerOnly here leaves the caller's copy
// unchanged.
PlanParse LoadProvisionPlan(const std::string& path, SecretSources secrets) {
    PlanParse out;
    // Opened without blocking: a FIFO (or a device) would otherwise hold the open until a
    // writer comes. Whatever is not a regular file is refused before anything is read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            close(fd);
        out.error = path + ": cannot be read as a plain file (links are not followed)";
        return out;
    }
    // Mode 0600 owned by the effective user qualifies; 0640, or a file owned by someone else, does
    // not.
    secrets.fileOwnerOnly = (st.st_mode & 077) == 0 && st.st_uid == geteuid();
    std::string text;
    char buffer[8192];
    ssize_t n;
    // Reading stops once the text passes the limit, so at most one 8192-byte buffer past 1 MiB is
    // ever held.
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kPlanLimit)
        text.append(buffer, static_cast<size_t>(n));
    close(fd);
    // If the loop ended on the size check, n is still positive, so only a real read error reports
    // a failed read.
    if (n < 0 || text.size() > kPlanLimit) {
        out.error = path + (n < 0 ? ": read failed" : ": larger than 1 MiB");
        return out;
    }
    out = ParseProvisionPlan(text, secrets);
    // Parse errors get the path as a prefix, so they read as "<path>: recorders: ...".
    if (!out.plan)
        out.error = path + ": " + out.error;
    return out;
}

// Binds the secret callbacks to the running process: getenv for variables and standard input for
// lines.
SecretSources ProcessSecretSources() {
    SecretSources s;
    s.env = [](const std::string& name) -> std::optional<std::string> {
        // The value is copied into a std::string before it is returned.
        const char* value = std::getenv(name.c_str());
        if (!value)
            return std::nullopt;
        return std::string(value);
    };
    s.stdinLine = []() -> std::optional<std::string> {
        std::string line;
        int c;
        bool any = false;
        // Reading one character at a time takes nothing past the newline, leaving the next line
        // for the next secret.
        while ((c = std::fgetc(stdin)) != EOF) {
            any = true;
            if (c == '\n')
                break;
            // An overlong line yields nothing, which SecretReader reports as input that ended.
            if (line.size() == kLineLimit)
                return std::nullopt;
            line += static_cast<char>(c);
        }
        // Only end of input with no characters yields nothing; a bare newline gives an empty
        // password.
        if (!any)
            return std::nullopt;
        // A CRLF line ending is stripped to just the text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    };
    return s;
}
