// The set-up plan reader: a full plan, where secrets come from, and the errors a plan can carry.
#include "core/setup/ProvisionPlan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <map>

namespace {
// Environment and standard input of a test: the variables it names, the lines it queues.
struct FakeSources {
    // Environment variables that the plan's env secrets may name; a name missing from the map
    // reads as unset.
    std::map<std::string, std::string> env;
    // Lines are handed out front first, one for each stdin secret. Once the queue is empty,
    // stdinLine returns nullopt, which the parser reports as standard input having ended.
    std::deque<std::string> lines;
    // Becomes SecretSources::fileOwnerOnly. When it is false, the parser refuses passwords written
    // into the plan itself.
    bool ownerOnly = true;

    // The lambdas capture this, so the FakeSources must outlive every use of the returned
    // SecretSources; each test keeps it in the same scope as the parse.
    SecretSources Get() {
        SecretSources s;
        s.fileOwnerOnly = ownerOnly;
        s.env = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        s.stdinLine = [this]() -> std::optional<std::string> {
            if (lines.empty())
                return std::nullopt;
            std::string line = lines.front();
            lines.pop_front();
            return line;
        };
        return s;
    }
};

// The parser accepts both comment styles shown and MACs in either case, which come back in lower
// case.
const char* kFullPlan = R"({
  // a site of three recorders
  "recorders": { "macs": ["00:1B:FE:88:00:10", "00:1b:fe:88:00:11"], "blank_only": true },
  "admin_password": { "env": "NVR_PW" },
  "time_zone": { "name": "Brussels", "language": 7 },
  "disks": { "layout": "raid1", "erase_formatted": true },
  "cameras": { "pick": [ { "mac": "00:1b:fe:00:00:21", "new_password": { "stdin": true } },
                         { "model": "KCM-5610X", "password": "porch22" } ] },
  /* the installer's account */
  "cloud": { "mode": "sign_up", "email": "site@example.com", "password": { "stdin": true },
             "first_name": "Ann", "last_name": "Lee" }
})";

TEST(ProvisionPlan, ReadsEverySetting) {
    FakeSources src;
    src.env["NVR_PW"] = "Secret12";
    // The camera's new password is named before the cloud password in the plan, so it takes the
    // first line.
    src.lines = {"camera-new1", "cloudpass9"};
    const PlanParse r = ParseProvisionPlan(kFullPlan, src.Get());
    ASSERT_TRUE(r.plan) << r.error;
    const ProvisionPlan& p = *r.plan;
    // Listing MACs leaves allRecorders false, and naming a zone sets zoneName while zoneNumber
    // stays empty.
    EXPECT_FALSE(p.allRecorders);
    EXPECT_EQ(p.macs, (std::vector<std::string>{"00:1b:fe:88:00:10", "00:1b:fe:88:00:11"}));
    EXPECT_TRUE(p.blankOnly);
    EXPECT_EQ(p.adminPassword, "Secret12");
    EXPECT_FALSE(p.zoneNumber);
    EXPECT_EQ(p.zoneName.value_or(""), "Brussels");
    EXPECT_EQ(p.zoneLanguage, 7);
    EXPECT_EQ(p.disks, DiskLayout::Raid1);
    EXPECT_TRUE(p.eraseFormatted);
    ASSERT_EQ(p.cameras.size(), 2u);
    // Standard-input lines go to the secrets in the order the plan names them.
    EXPECT_EQ(p.cameras[0].newPassword.value_or(""), "camera-new1");
    // The first camera gives only new_password, so its password stays empty.
    EXPECT_FALSE(p.cameras[0].password);
    EXPECT_EQ(p.cameras[1].model, "KCM-5610X");
    EXPECT_EQ(p.cameras[1].password.value_or(""), "porch22");
    EXPECT_EQ(p.cloud, CloudMode::SignUp);
    EXPECT_EQ(p.cloudPassword, "cloudpass9");
    EXPECT_EQ(p.firstName + " " + p.lastName, "Ann Lee");
}

// With only recorders and the admin password given, disks are left alone, no time zone or cameras
// are set, and cloud is None.
TEST(ProvisionPlan, SmallestPlanLeavesEverythingElse) {
    FakeSources src;
    const PlanParse r =
        ParseProvisionPlan(R"({"recorders": {"all": true}, "admin_password": "Secret12"})",
                           src.Get());
    ASSERT_TRUE(r.plan) << r.error;
    EXPECT_TRUE(r.plan->allRecorders);
    EXPECT_EQ(r.plan->disks, DiskLayout::Leave);
    EXPECT_FALSE(r.plan->zoneNumber || r.plan->zoneName);
    EXPECT_FALSE(r.plan->allCameras);
    EXPECT_TRUE(r.plan->cameras.empty());
    EXPECT_EQ(r.plan->cloud, CloudMode::None);
}

TEST(ProvisionPlan, RefusesWithAReason) {
    // A valid start that writes the admin password into the plan; most cases add one fault to it.
    const std::string head = R"("recorders": {"all": true}, "admin_password": "Secret12")";
    struct Case {
        const char* name;
        std::string text;
        bool ownerOnly;
        const char* error; // a part of the message
    } cases[] = {
        {"unknown top key", "{" + head + R"(, "timezone": {"number": 3}})", true,
         "timezone: unknown key"},
        {"unknown nested key", "{" + head + R"(, "disks": {"layout": "jbod", "erase": true}})",
         true, "disks.erase: unknown key"},
        {"unknown camera key",
         "{" + head + R"(, "cameras": {"pick": [{"mac": "00:1b:fe:00:00:21", "pw": "x"}]}})",
         true, "cameras.pick[0].pw: unknown key"},
        {"admin password missing", R"({"recorders": {"all": true}})", true,
         "\"admin_password\" is missing"},
        {"environment variable not set",
         R"({"recorders": {"all": true}, "admin_password": {"env": "NOT_SET"}})", true,
         "admin_password: the environment variable NOT_SET is not set"},
        {"standard input ended",
         R"({"recorders": {"all": true}, "admin_password": {"stdin": true}})", true,
         "standard input ended"},
        {"cloud password missing",
         "{" + head + R"(, "cloud": {"mode": "sign_in", "email": "a@b.com"}})", true,
         "cloud: \"password\" is missing"},
        {"secret in a group- or world-readable file", "{" + head + "}", false,
         "only its owner can read"},
        {"camera secret in a readable file",
         R"({"recorders": {"all": true}, "admin_password": {"env": "NVR_PW"},
             "cameras": {"all": true, "password": "camera1"}})",
         false, "cameras.password: a password written in the plan"},
        {"layout unknown", "{" + head + R"(, "disks": {"layout": "raid5"}})", true,
         "disks.layout: wants leave, standard"},
        {"zone number zero", "{" + head + R"(, "time_zone": {"number": 0}})", true,
         "time_zone.number"},
        // Numbers are checked as written: one past 2^32 would otherwise wrap to a valid zone.
        {"zone number wraps", "{" + head + R"(, "time_zone": {"number": 4294967320}})", true,
         "time_zone.number: wants a whole number from 1 to 999"},
        {"zone number past int64", "{" + head + R"(, "time_zone": {"number": 18446744073709551615}})",
         true, "time_zone.number: wants a whole number"},
        {"zone number negative", "{" + head + R"(, "time_zone": {"number": -4294967272}})", true,
         "time_zone.number: wants a whole number"},
        {"zone number fraction", "{" + head + R"(, "time_zone": {"number": 2.5}})", true,
         "time_zone.number: wants a whole number"},
        {"language wraps",
         "{" + head + R"(, "time_zone": {"number": 3, "language": 4294967300}})", true,
         "time_zone.language: wants a whole number from 0 to 99"},
        {"language negative", "{" + head + R"(, "time_zone": {"number": 3, "language": -1}})",
         true, "time_zone.language: wants a whole number"},
        {"zone number and name", "{" + head + R"(, "time_zone": {"number": 3, "name": "x"}})",
         true, "exactly one of \"number\" or \"name\""},
        {"admin password breaks the rule", R"({"recorders": {"all": true}, "admin_password": "abc"})",
         true, "admin_password: wants 6 to 31"},
        {"camera password breaks the rule",
         "{" + head + R"(, "cameras": {"all": true, "new_password": "a b c d e"}})", true,
         "cameras.new_password"},
        {"mac malformed", R"({"recorders": {"macs": ["00-1b-fe-88-00-10"]}, "admin_password": "Secret12"})",
         true, "recorders.macs[0]: wants a MAC"},
        {"address malformed", R"({"recorders": {"addresses": ["10.0.0"]}, "admin_password": "Secret12"})",
         true, "recorders.addresses[0]"},
        {"two ways of choosing", R"({"recorders": {"all": true, "macs": ["00:1b:fe:88:00:10"]}, "admin_password": "Secret12"})",
         true, "exactly one of"},
        {"bad e-mail", "{" + head + R"(, "cloud": {"mode": "sign_in", "email": "nobody", "password": "x"}})",
         true, "cloud.email"},
        {"sign-up without names",
         "{" + head + R"(, "cloud": {"mode": "sign_up", "email": "a@b.com", "password": "pw1234"}})",
         true, "first_name"},
        {"wrong type", "{" + head + R"(, "disks": {"layout": "jbod", "erase_formatted": "yes"}})",
         true, "disks.erase_formatted: wants true or false"},
        {"not JSON", "{" + head + ",}", true, "not valid JSON at line 1, column "},
        {"syntax error after a password", std::string(R"({"recorders": {"all": true},)") +
                                              "\n  \"admin_password\": \"Tr0ub4dor\"x }",
         true, "not valid JSON at line 2, column "},
    };
    // Each case gets fresh sources with NVR_PW set and no stdin lines, so it fails only for the
    // fault it names.
    for (const Case& c : cases) {
        FakeSources src;
        src.ownerOnly = c.ownerOnly;
        src.env["NVR_PW"] = "Secret12";
        const PlanParse r = ParseProvisionPlan(c.text, src.Get());
        EXPECT_FALSE(r.plan) << c.name;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        // The error must never echo a password. The last case puts one just before the syntax
        // error to check that the reported position does not reveal it.
        EXPECT_EQ(r.error.find("Tr0ub4dor"), std::string::npos) << c.name << ": " << r.error;
    }
}

// Modes 0600 and 0400 are accepted, and the listed modes that add a group read, other read or
// group write bit are refused, because the plan holds the admin password written out.
TEST(ProvisionPlan, FileModeDecidesWhetherWrittenSecretsAreTaken) {
    char path[] = "/tmp/skarvel-plan-XXXXXX";
    // mkstemp creates the file under a unique name; it is closed and then filled through ofstream.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << R"({"recorders": {"all": true}, "admin_password": "Secret12"})";
    struct {
        mode_t mode;
        bool accepted;
    } modes[] = {{0600, true}, {0400, true}, {0640, false}, {0604, false}, {0620, false}};
    for (const auto& m : modes) {
        ASSERT_EQ(chmod(path, m.mode), 0);
        // Empty sources are enough, since the only secret is written in the plan.
        const PlanParse r = LoadProvisionPlan(path, {});
        EXPECT_EQ(r.plan.has_value(), m.accepted) << std::oct << m.mode << " " << r.error;
    }
    // A link to the plan is not followed.
    const std::string link = std::string(path) + ".link";
    ASSERT_EQ(symlink(path, link.c_str()), 0);
    // The mode goes back to 0600 so that the link case fails because of the link alone.
    chmod(path, 0600);
    EXPECT_FALSE(LoadProvisionPlan(link, {}).plan);
    unlink(link.c_str());
    // Nor is a FIFO opened for reading: that would wait for a writer for ever.
    const std::string fifo = std::string(path) + ".fifo";
    // The FIFO has mode 0600, so its refusal has to come from the file type, and the message
    // mentions a plain file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const PlanParse fromFifo = LoadProvisionPlan(fifo, {});
    EXPECT_FALSE(fromFifo.plan);
    EXPECT_NE(fromFifo.error.find("plain file"), std::string::npos) << fromFifo.error;
    unlink(fifo.c_str());
    unlink(path);
}
} // namespace
