// The whole set-up as a person does it: the skarvel program (built as main() builds it) against
// skarvel-sim in the namespaces scripts/netns makes, driven only through what is on screen.
// Which world the simulator plays decides the script: "demo" (a recorder fresh from the box:
// create its password, zone, RAID 1, four cameras of four kinds, a cloud sign-up) or
// "configured" (a recorder set up before: its password entered, its cameras kept, the cloud
// page skipped). Each ends with FINISH and then checks what the devices and the home folder hold.
//
// SKARVEL_E2E_SHOTS names a folder for a numbered picture of every page (scripts/demo).
#include "tests/e2e/FlowRun.h"
#include "tests/e2e/StepLog.h"
#include "tests/e2e/WizardDriver.h"

#include "ui/controls/AmbelComboBox.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/Preview.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

namespace {
using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

// What the demo script chose, for the checks afterwards.
struct Choices {
    std::string adminPassword;
    std::string zoneName;
    std::map<std::string, std::string> cameraPasswords; // address -> password now in force
    std::string email, cloudPassword;
    bool cloudPageShown = false;
};

struct CamRow {
    QString model, address;
    bool checked = false, known = false;
    QPoint box, preview;
};

// The camera page's list (the page behind a pop-up included).
QWidget* CameraList(WizardDriver& d) {
    return d.OnUi([]() -> QWidget* {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<CCamListCtrl*>(w); l && l->isVisible())
                return l;
        return nullptr;
    });
}

std::vector<CamRow> CameraRows(WizardDriver& d) {
    QPointer<QWidget> list = CameraList(d);
    return d.OnUi([list] {
        std::vector<CamRow> rows;
        auto* l = qobject_cast<CCamListCtrl*>(list.data());
        for (int i = 0; l && i < l->RowCount(); ++i)
            rows.push_back({l->RowAt(i).model, l->RowAt(i).address, l->RowAt(i).checked,
                            l->RowAt(i).passwordKnown, l->BoxRect(i).center(),
                            l->PreviewRect(i).center()});
        return rows;
    });
}

int RowOf(const std::vector<CamRow>& rows, const QString& address) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].address == address)
            return static_cast<int>(i);
    return -1;
}

// Ticks the camera at `address`; answers its password pop-up (a new password when `create`).
bool TickCamera(WizardDriver& d, const QString& address, const QString& password, bool create) {
    const std::vector<CamRow> rows = CameraRows(d);
    const int row = RowOf(rows, address);
    if (row < 0) {
        d.Fail("no camera row for " + address.toStdString());
        return false;
    }
    QWidget* list = d.Find(QStringLiteral("Add your camera(s)"));
    if (!list || !d.ClickAt(list, rows[static_cast<size_t>(row)].box))
        return false;
    // A camera whose password the recorder reported is ticked at once; others ask for it.
    auto ticked = [&] {
        const auto now = CameraRows(d);
        const int r = RowOf(now, address);
        return r >= 0 && now[static_cast<size_t>(r)].checked;
    };
    bool asked = false;
    if (!d.WaitUntil([&] { return (asked = d.OnUi([&d] { return d.PopupOpen(); })) || ticked(); },
                     5s, "the password pop-up for " + address.toStdString()))
        return false;
    if (!asked)
        return true;
    if (!d.Type(create ? QStringLiteral("New Password:") : QStringLiteral("Password:"), password))
        return false;
    if (create && !d.Type(QStringLiteral("Confirm New Password:"), password))
        return false;
    d.Key(Qt::Key_Return);
    return d.WaitUntil([&] { return !d.OnUi([&d] { return d.PopupOpen(); }) && ticked(); }, 30s,
                       "camera " + address.toStdString() + " ticked with its password");
}

// Opens the preview of the camera at `address`, waits for moving pictures, closes it.
bool Preview(WizardDriver& d, StepLog& log, const QString& address) {
    const std::vector<CamRow> rows = CameraRows(d);
    const int row = RowOf(rows, address);
    QWidget* list = d.Find(QStringLiteral("Add your camera(s)"));
    if (row < 0 || !list || !rows[static_cast<size_t>(row)].known) {
        d.Fail("no preview icon for " + address.toStdString());
        return false;
    }
    if (!d.ClickAt(list, rows[static_cast<size_t>(row)].preview))
        return false;
    const bool moving = d.WaitUntil(
        [&] {
            return d.OnUi([] {
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* p = qobject_cast<CPreview*>(w); p && p->isVisible() && p->Frames() >= 2)
                        return true;
                return false;
            });
        },
        20s, "two preview pictures of " + address.toStdString());
    if (moving)
        log.Picture("camera-preview");
    return moving && d.Click(QStringLiteral("Close")) && d.WaitIdle(5s);
}

QString ComboText(WizardDriver& d, const QString& name) {
    QPointer<QWidget> combo = d.Find(name);
    // What a screen reader reads as the drop-down's value: the chosen item.
    return d.OnUi([combo] {
        QAccessibleInterface* a = combo ? QAccessible::queryAccessibleInterface(combo) : nullptr;
        return a ? a->text(QAccessible::Value) : QString();
    });
}

// Pages 1 to 7: the language, the requirements, the four cabling pages and the recorder.
void ToRecorder(WizardDriver& d, StepLog& log) {
    log.Step("language", [&] {
        // Opened and chosen from the list as a person does: English heads the list.
        return d.WaitForPage(1, 10s) && d.Click(QStringLiteral("Select a language")) &&
               d.Key(Qt::Key_End) && d.Key(Qt::Key_Home) && d.Key(Qt::Key_Return) &&
               d.WaitUntil(
                   [&] {
                       return ComboText(d, QStringLiteral("Select a language")) == "English" &&
                              !d.OnUi([] {
                                  for (QWidget* w : QApplication::allWidgets())
                                      if (w->inherits("CComboBoxList") && w->isVisible())
                                          return true;
                                  return false;
                              });
                   },
                   3s, "English chosen and the list closed") &&
               d.Click(QStringLiteral("START")) && d.WaitForPage(2, 5s);
    });
    const char* setup[] = {"requirements", "drives", "power", "network", "led"};
    for (int page = 2; page <= 6; ++page)
        log.Step(setup[page - 2], [&] {
            return d.Click(QStringLiteral("Next")) && d.WaitForPage(page + 1, 5s);
        });
}

bool ChooseRecorder(WizardDriver& d, const std::string& address) {
    // The search takes 6 s: done when recorders are listed and Rescan is alive again.
    QPointer<QWidget> list = d.Find(QStringLiteral("Select your NVR device"));
    auto look = [&] {
        return d.OnUi([list, &d] {
            auto* l = qobject_cast<CNvrListCtrl*>(list.data());
            QWidget* rescan = d.Visible(QStringLiteral("Rescan"));
            const bool searching = !rescan || !rescan->isEnabled();
            return std::tuple(l && !searching ? l->RowCount() : 0,
                              l && l->RowCount() ? l->Row(0).address : std::string(),
                              l && l->RowCount() ? l->RadioRect(0).center() : QPoint());
        });
    };
    if (!d.WaitUntil([&] { return std::get<0>(look()) > 0; }, 20s, "a recorder listed"))
        return false;
    const auto [rows, first, radio] = look();
    // Only the KVR-880X is listed; the other model answers the search too but is not offered.
    // (In a private namespace the simulator's own addresses count as adapters too, and the
    // recorder is listed once through each: every row must still be the KVR-880X.)
    const bool alone = d.OnUi([list, address] {
        auto* l = qobject_cast<CNvrListCtrl*>(list.data());
        for (int i = 0; l && i < l->RowCount(); ++i)
            if (l->Row(i).address != address)
                return false;
        return l != nullptr;
    });
    if (rows < 1 || first != address || !alone ||
        (rows != 1 && std::getenv("SKARVEL_E2E_PRIVATE") == nullptr)) {
        d.Fail("listed " + std::to_string(rows) + " recorders, first " + first);
        return false;
    }
    return d.ClickAt(list, radio) && d.Click(QStringLiteral("Next")) && d.WaitForPage(8, 15s);
}

void DemoScript(WizardDriver& d, StepLog& log, Choices& c) {
    ToRecorder(d, log);
    log.Step("recorder", [&] { return ChooseRecorder(d, "10.77.0.10"); });

    c.adminPassword = "Skarvel88";
    log.Step("password", [&] {
        // A fresh recorder: the page asks to create and confirm.
        return d.Find(QStringLiteral("Confirm Password:"), 10s) &&
               d.Type(QStringLiteral("Password:"), QString::fromStdString(c.adminPassword)) &&
               d.Type(QStringLiteral("Confirm Password:"), QString::fromStdString(c.adminPassword)) &&
               d.Key(Qt::Key_Return) && d.WaitForPage(9, 20s);
    });

    log.Step("time-zone", [&] {
        // The zones are read from the recorder behind the waiting panel first.
        if (!d.WaitUntil([&] { return !ComboText(d, QStringLiteral("Time zone:")).isEmpty(); },
                         20s, "the recorder's zone shown"))
            return false;
        // Three zones further down with the arrow key, then Next with the mouse (the list takes
        // Enter itself).
        const QString before = ComboText(d, QStringLiteral("Time zone:"));
        if (!d.Click(QStringLiteral("Time zone:")) || !d.Key(Qt::Key_Escape))
            return false;
        for (int i = 0; i < 3; ++i)
            d.Key(Qt::Key_Down);
        if (!d.WaitUntil([&] { return ComboText(d, QStringLiteral("Time zone:")) != before; }, 3s,
                         "another zone chosen"))
            return false;
        std::this_thread::sleep_for(500ms); // the last of the three keys lands
        c.zoneName = ComboText(d, QStringLiteral("Time zone:")).toStdString();
        return d.Click(QStringLiteral("Next")) && d.WaitForPage(10, 30s);
    });

    log.Step("disks", [&] {
        // Next only once the bay picture shows both drives (the host's watcher reports them).
        return d.WaitUntil([&] { return d.MountedBays() == 3; }, 15s,
                           "both drives shown") &&
               d.Click(QStringLiteral("Next")) && d.WaitForPage(11, 10s);
    });

    log.Step("raid", [&] {
        // Both drives offer RAID; RAID 1, then the warning's OK (its default is Cancel).
        if (!d.Click(QStringLiteral("RAID 1 (mirroring)")) ||
            !d.WaitForText(QStringLiteral("RAID 1: Data will be saved"), 3s, true) ||
            !d.Click(QStringLiteral("Next")) || !d.Click(QStringLiteral("OK")))
            return false;
        // The demo's format takes 5 s behind the waiting panel with its progress.
        if (!d.WaitUntil([&] { return d.OnUi([&d] { return d.Busy(); }); }, 5s,
                         "the format's waiting panel"))
            return false;
        log.Picture("formatting");
        return d.WaitForPage(12, 120s);
    });

    const QString blankHttp = "10.77.0.21", httpPw = "10.77.0.22", blankUdp = "10.77.0.23",
                  udpPw = "10.77.0.24";
    log.Step("cameras", [&] {
        if (!d.WaitUntil([&] { return CameraRows(d).size() == 6; }, 30s, "six cameras listed"))
            return false;
        c.cameraPasswords = {{"10.77.0.21", "Front1cam"},
                             {"10.77.0.22", "porch22"},
                             {"10.77.0.23", "Yard3cam"},
                             {"10.77.0.24", "drive44"}};
        if (!TickCamera(d, blankHttp, "Front1cam", true) || !TickCamera(d, httpPw, "porch22", false) ||
            !TickCamera(d, blankUdp, "Yard3cam", true) || !TickCamera(d, udpPw, "drive44", false))
            return false;
        log.Picture("cameras-ticked");
        if (!Preview(d, log, blankHttp))
            return false;
        // The recorder's old camera (10.77.0.25) is listed ticked, as on the recorder; unticked,
        // Next asks before removing it, naming it, and removes it on "Remove".
        const auto rows = CameraRows(d);
        const int old = RowOf(rows, "10.77.0.25:8080");
        QWidget* list = d.Find(QStringLiteral("Add your camera(s)"));
        if (old < 0 || !rows[static_cast<size_t>(old)].checked || !list) {
            std::string seen;
            for (const CamRow& r : rows)
                seen += " " + r.address.toStdString() + (r.checked ? "[x]" : "[ ]");
            d.Fail("the recorder's own camera is not listed ticked:" + seen);
            return false;
        }
        return d.ClickAt(list, rows[static_cast<size_t>(old)].box) &&
               d.Click(QStringLiteral("Next")) &&
               d.WaitForText(QStringLiteral("KCM-7700X (10.77.0.25:8080)"), 10s, true) &&
               d.Click(QStringLiteral("Remove")) && d.WaitForPage(13, 60s);
    });

    c.email = "new.owner@example.com";
    c.cloudPassword = "Cloud9sky";
    log.Step("cloud", [&] {
        c.cloudPageShown = true;
        const QString pw = QString::fromStdString(c.cloudPassword);
        // The form changes once the page has taken the choice: type only into the sign-up one.
        return d.Click(QStringLiteral("I want to sign up for a new account.")) &&
               d.Find(QStringLiteral("First Name")) != nullptr &&
               d.Type(QStringLiteral("E-mail:"), QString::fromStdString(c.email)) &&
               d.Type(QStringLiteral("Password:"), pw) &&
               d.Type(QStringLiteral("Confirm Password:"), pw) &&
               d.Type(QStringLiteral("First Name"), QStringLiteral("Nora")) &&
               d.Type(QStringLiteral("Last Name"), QStringLiteral("Vik")) &&
               d.Click(QStringLiteral("Terms and Conditions")) &&
               d.Click(QStringLiteral("Next")) && d.WaitForPage(14, 60s);
    });

    log.Step("summary", [&] {
        // What was done is told: the removed camera by name, the layout made; the passwords
        // only after "Show passwords".
        if (!d.WaitForText(QString::fromStdString(c.email), 3s, true) ||
            !d.WaitForText(QStringLiteral("Formatted: RAID 1 (HD1 + HD2)"), 3s, true))
            return false;
        if (d.Visible(QString::fromStdString(c.adminPassword))) {
            d.Fail("the recorder's password is shown before it was asked for");
            return false;
        }
        if (!d.Click(QStringLiteral("Show passwords")) ||
            !d.WaitForText(QString::fromStdString(c.adminPassword), 3s))
            return false;
        // The camera rows are further down the table: scrolled to, as a person scrolls.
        d.OnUi([] {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* area = qobject_cast<QScrollArea*>(w); area && area->isVisible())
                    for (auto* label : area->findChildren<QLabel*>())
                        if (label->text() == QStringLiteral("KCM-7700X (10.77.0.25:8080)"))
                            area->ensureWidgetVisible(label);
            return true;
        });
        return d.WaitForText(QStringLiteral("KCM-7700X (10.77.0.25:8080)"), 3s, true) &&
               d.Click(QStringLiteral("GO TO NVR")) && d.Click(QStringLiteral("FINISH"));
    });
}

void ConfiguredScript(WizardDriver& d, StepLog& log, Choices& c) {
    ToRecorder(d, log);
    log.Step("recorder", [&] { return ChooseRecorder(d, "10.77.0.10"); });
    c.adminPassword = "Owner2024";
    log.Step("password", [&] {
        // A recorder with a password: one field to enter it, no confirmation.
        if (!d.Find(QStringLiteral("Password:"), 10s))
            return false;
        if (d.Visible(QStringLiteral("Confirm Password:"))) {
            d.Fail("the page asks to create a password on a recorder that has one");
            return false;
        }
        return d.Type(QStringLiteral("Password:"), QString::fromStdString(c.adminPassword)) &&
               d.Key(Qt::Key_Return) && d.WaitForPage(9, 20s);
    });
    log.Step("time-zone", [&] {
        d.WaitUntil([&] { return !ComboText(d, QStringLiteral("Time zone:")).isEmpty(); }, 20s,
                    "the recorder's zone shown");
        c.zoneName = ComboText(d, QStringLiteral("Time zone:")).toStdString();
        return !c.zoneName.empty() && d.Click(QStringLiteral("Next")) && d.WaitForPage(10, 30s);
    });
    log.Step("disks", [&] {
        // One drive, formatted before: SKIP leaves it as it is.
        return d.WaitUntil([&] { return d.MountedBays() == 1; }, 15s,
                           "the one drive shown") &&
               d.Click(QStringLiteral("SKIP")) && d.WaitForPage(12, 10s);
    });
    log.Step("cameras", [&] {
        if (!d.WaitUntil([&] { return CameraRows(d).size() == 3; }, 30s, "three cameras listed"))
            return false;
        // The two cameras on the recorder already are ticked again; Next keeps them.
        const auto rows = CameraRows(d);
        for (const char* a : {"10.77.0.21", "10.77.0.22"}) {
            const int r = RowOf(rows, a);
            if (r >= 0 && rows[static_cast<size_t>(r)].checked)
                continue;
            c.cameraPasswords[a] = a == std::string("10.77.0.21") ? "front123" : "back4567";
            if (!TickCamera(d, a, QString::fromStdString(c.cameraPasswords[a]), false))
                return false;
        }
        // The recorder is registered: the cloud page must not come between.
        return d.Click(QStringLiteral("Next")) &&
               d.WaitUntil(
                   [&] {
                       const int page = d.OnUi([&d] { return d.Page(); });
                       c.cloudPageShown = c.cloudPageShown || page == 13;
                       return page == 14;
                   },
                   60s, "the summary") &&
               d.WaitForPage(14, 10s);
    });
    log.Step("summary", [&] {
        return d.Click(QStringLiteral("GO TO NVR")) && d.Click(QStringLiteral("FINISH"));
    });
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The one desktop entry the wizard left in the run's home.
std::string DesktopEntry(const std::string& home) {
    std::string text;
    int count = 0;
    if (fs::is_directory(home + "/Desktop"))
        for (const auto& e : fs::directory_iterator(home + "/Desktop"))
            if (e.path().extension() == ".desktop") {
                ++count;
                text = ReadFile(e.path());
            }
    return count == 1 ? text : "";
}
} // namespace

namespace {
const json& Field(const json* device, const char* key) {
    static const json none;
    return device && device->contains(key) ? (*device)[key] : none;
}

// The recorder's camera table: address -> password, each address once.
std::map<std::string, std::string> CameraTable(const json* recorder, int* entries) {
    std::map<std::string, std::string> table;
    *entries = 0;
    for (const json& c : Field(recorder, "cameras")) {
        ++*entries;
        table[c.value("hostname", "")] = c.value("password", "");
    }
    return table;
}

void CheckDemo(const json& state, const Choices& c, const FlowRun::Result& run) {
    const json* nvr = WizardDriver::Device(state, "recorders", "nvr1");
    ASSERT_NE(nvr, nullptr);
    EXPECT_EQ(Field(nvr, "password"), c.adminPassword);
    EXPECT_EQ(Field(nvr, "timezone_name"), c.zoneName) << "the zone shown when Next was pressed";
    EXPECT_NE(Field(nvr, "timezone"), 21) << "the zone was changed from the recorder's own";
    EXPECT_EQ(Field(nvr, "manual_record"), 1);
    EXPECT_EQ(Field(nvr, "raid"), 1) << "RAID 1 (mirroring)";
    for (const json& disk : Field(nvr, "disks")) {
        EXPECT_EQ(disk.value("formatted", false), true) << disk.dump();
        EXPECT_EQ(disk.value("ready", false), true) << disk.dump();
    }

    int entries = 0;
    const auto table = CameraTable(nvr, &entries);
    EXPECT_EQ(table, c.cameraPasswords) << "the recorder's cameras with their passwords now";
    EXPECT_EQ(entries, 4) << "each camera once; the old one (10.77.0.25) removed";
    const std::map<std::string, std::string> onCamera = {
        {"cam1", "Front1cam"}, {"cam2", "porch22"}, {"cam3", "Yard3cam"}, {"cam4", "drive44"},
        {"cam5", "garden55"}};
    for (const auto& [id, password] : onCamera)
        EXPECT_EQ(Field(WizardDriver::Device(state, "cameras", id), "password"), password) << id;
    EXPECT_GT(Field(WizardDriver::Device(state, "cameras", "cam1"), "snapshots").get<int>(), 1)
        << "the preview read pictures with the new password";

    const json& portal = Field(nvr, "portal");
    const std::string number = portal.value("number", "");
    bool bound = false;
    for (const json& b : state["cloud"]["bindings"])
        bound = bound || (b.value("device", "") == number && b.value("email", "") == c.email);
    EXPECT_TRUE(bound) << state["cloud"].dump();
    bool account = false;
    for (const json& a : state["cloud"]["accounts"])
        account = account || (a.value("email", "") == c.email &&
                              a.value("password", "") == c.cloudPassword &&
                              a.value("first", "") == "Nora" && a.value("last", "") == "Vik");
    EXPECT_TRUE(account) << "the account signed up with what was typed";
    EXPECT_EQ(Field(nvr, "regstatus"), 1);
    EXPECT_EQ(Field(nvr, "reginfo").value("email", ""), c.email);
    EXPECT_EQ(Field(nvr, "reginfo").value("status", 0), 1);

    ASSERT_EQ(run.opened.size(), 1u);
    EXPECT_EQ(run.opened[0].toString().toStdString(), "http://10.77.0.10/");
    const std::string entry = DesktopEntry(run.home);
    EXPECT_NE(entry.find("Type=Application\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nExec=xdg-open \"https://" + portal.value("url", std::string("?")) +
                         "/device#" + number + "?lang=en\"\n"),
              std::string::npos)
        << entry;
}

void CheckConfigured(const json& state, const Choices& c, const FlowRun::Result& run) {
    const json* nvr = WizardDriver::Device(state, "recorders", "nvr1");
    ASSERT_NE(nvr, nullptr);
    EXPECT_FALSE(c.cloudPageShown) << "a registered recorder skips the cloud page";
    EXPECT_EQ(Field(nvr, "password"), "Owner2024");
    EXPECT_EQ(Field(nvr, "password_changes"), 0);
    EXPECT_EQ(Field(nvr, "timezone"), 24);
    EXPECT_EQ(Field(nvr, "timezone_name"), c.zoneName);
    for (const json& disk : Field(nvr, "disks"))
        EXPECT_EQ(disk.value("format_count", -1), 0) << "SKIP formats nothing: " << disk.dump();
    int entries = 0;
    const auto table = CameraTable(nvr, &entries);
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(table.count("10.77.0.21"), 1u);
    EXPECT_EQ(table.count("10.77.0.22"), 1u);
    for (const char* id : {"cam1", "cam2", "cam3"})
        EXPECT_EQ(Field(WizardDriver::Device(state, "cameras", id), "password_changes"), 0) << id;
    EXPECT_EQ(state["cloud"].value("signups", -1), 0);
    EXPECT_EQ(state["cloud"].value("binds", -1), 0);
    EXPECT_EQ(Field(nvr, "regstatus"), 1);
    ASSERT_EQ(run.opened.size(), 1u);
    EXPECT_EQ(run.opened[0].toString().toStdString(), "http://10.77.0.10/");
    EXPECT_NE(DesktopEntry(run.home).find("Type=Application\n"), std::string::npos);
}

TEST(WholeFlow, FromStartToFinishAsAPersonDoesIt) {
    const json start = WizardDriver::SimState();
    ASSERT_TRUE(start.is_object()) << "run through scripts/netns (SKARVEL_SIM_STATE)";
    const std::string world = start.value("scenario", "");
    ASSERT_TRUE(world == "demo" || world == "configured") << "no script for the world " << world;

    const char* shots = std::getenv("SKARVEL_E2E_SHOTS");
    const std::string prefix = std::getenv("SKARVEL_E2E_PREFIX") ? std::getenv("SKARVEL_E2E_PREFIX")
                                                                 : "step ";
    Choices choices;
    const FlowRun::Result run = FlowRun::Run([&](WizardDriver& d) {
        StepLog log(d, shots ? QString::fromLocal8Bit(shots) : QString(), prefix);
        if (world == "demo")
            DemoScript(d, log, choices);
        else
            ConfiguredScript(d, log, choices);
    });
    const json end = WizardDriver::SimState();
    std::printf("%sthe devices now:\n%s", prefix.c_str(), FinalDeviceState(start, end).c_str());
    ASSERT_EQ(run.failure, "");
    EXPECT_EQ(run.exitCode, 0);
    if (world == "demo")
        CheckDemo(end, choices, run);
    else
        CheckConfigured(end, choices, run);
    FlowRun::RemoveHome(run);
}
} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
