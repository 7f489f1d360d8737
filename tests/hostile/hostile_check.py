#!/usr/bin/env python3
"""One attack of a hostile LAN host against skarvel-cli, and what must come of it.

Run on the PC side of scripts/netns (netns mode: the hostile host needs the LAN namespace):
    hostile_check.py ATTACK SKARVEL_CLI
ATTACK is one of the functions in ATTACKS below; its scenario is tests/hostile/ATTACK.json.
Each checks what the honest recorder ended with (the simulator's state) and what the hostile
host heard. Exit 0 when every check holds, 1 when one fails, 77 when no LAN namespace exists.
"""
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HONEST_MAC = "00:1b:fe:88:00:10"
SITE_PASSWORD = "Site2024x"
failures = []


def check(what, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + str(detail)), flush=True)
    if not ok:
        failures.append(what)


def lan_namespace():
    name = subprocess.run(["ip", "netns", "identify", str(os.getpid())], capture_output=True,
                          text=True).stdout.strip()
    if not name.endswith("-pc"):
        print("SKIPPED: needs the netns mode of scripts/netns (a LAN namespace)")
        sys.exit(77)
    return name[:-3] + "-lan"


class Hostile:
    """The hostile host, in the LAN namespace (or on this PC with on_pc)."""

    def __init__(self, work, config, on_pc=False):
        self.log = os.path.join(work, "hostile.log")
        config["log"] = self.log
        path = os.path.join(work, "hostile.json")
        json.dump(config, open(path, "w"))
        prefix = [] if on_pc else ["ip", "netns", "exec", lan_namespace()]
        self.proc = subprocess.Popen(prefix + [sys.executable, os.path.join(HERE, "hostile_host.py"),
                                               path], stdout=subprocess.PIPE, text=True)
        assert "ready" in self.proc.stdout.readline()

    def heard(self):
        if not os.path.exists(self.log):
            return []
        return [json.loads(line) for line in open(self.log)]

    def stop(self):
        self.proc.kill()
        self.proc.wait()


class Listener:
    """An HTTP service on this PC that notes every request (what a secret sent here reaches)."""

    def __init__(self, address, port):
        seen = self.requests = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                seen.append({"path": self.path, "auth": self.headers.get("Authorization")})
                body = b"admin\r\n"
                if self.path.startswith("/system.cgi"):
                    body = self.path.split("?", 1)[-1].replace("&", "\r\n").encode()
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer((address, port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()


def state():
    os.kill(int(os.environ["SKARVEL_SIM_PID"]), 10)  # SIGUSR1: rewrite the state now
    time.sleep(0.3)
    return json.load(open(os.environ["SKARVEL_SIM_STATE"]))


def recorder(address):
    return next(r for r in state()["recorders"] if r["address"] == address)


def cli(args, stdin=""):
    env = dict(os.environ, SITE_PW=SITE_PASSWORD)
    started = time.monotonic()
    p = subprocess.run([CLI] + args, input=stdin, capture_output=True, text=True, env=env,
                       timeout=600)
    return p.returncode, p.stdout + p.stderr, time.monotonic() - started


def setup(work, plan, *extra):
    path = os.path.join(work, "plan.json")
    json.dump(plan, open(path, "w"))
    report = os.path.join(work, "report.json")
    code, out, seconds = cli(["setup", path, "--report", report] + list(extra))
    entries = json.load(open(report))["recorders"] if os.path.exists(report) else []
    return code, out, seconds, entries


def steps_at(entries, address):
    return [e["steps"]["password"] for e in entries if e["address"] == address]


# ---- attacks ------------------------------------------------------------------------------

def answers(work):
    """A host that answers the account commands before the recorder does (which is slow)."""
    h = Hostile(work, {"accounts_from": "10.77.0.66"})
    try:
        _, out, _ = cli(["verify", "10.77.0.10", HONEST_MAC, "admin", "wrong"])
        check("verify of a wrong password is rejected", out.strip().endswith("rejected"), out)
        _, out, _ = cli(["set-password", "10.77.0.10", HONEST_MAC, "admin", "wrong", "Other123"])
        check("set-password with a wrong current one is refused", out.strip().endswith("refused"), out)
        code, out, _, entries = setup(work, {"recorders": {"addresses": ["10.77.0.10"]},
                                             "admin_password": {"env": "SITE_PW"}})
        got = steps_at(entries, "10.77.0.10")
        check("setup does not report the password set", got and got[0]["status"] == "failed"
              and "refused the plan's password" in got[0].get("why", ""), got or out)
        check("the recorder kept its password", recorder("10.77.0.10")["password"] == "Honest99")
        check("the hostile host was really answering", len(h.heard()) >= 3, h.heard())
    finally:
        h.stop()


def parallel64(work):
    """64 fresh recorders at once, each answering the change late: the report tells what each took."""
    code, out, seconds, entries = setup(work, {"recorders": {"all": True},
                                               "admin_password": {"env": "SITE_PW"}},
                                        "--parallel", "64")
    took = {r["address"] for r in state()["recorders"] if r["password"] == SITE_PASSWORD}
    done = {e["address"] for e in entries if e["steps"]["password"]["status"] == "done"}
    check("64 recorders in the report", len(entries) == 64, len(entries))
    check("recorders took the password behind late answers", len(took) >= 1, len(took))
    # On a loaded machine some answers may still miss their timers. Then the report must not
    # guess: never "done" for one that did not take it, never "did not take" for one that did.
    check("no recorder reported done that did not take the password", done <= took,
          sorted(done - took))
    why = {e["address"]: e["steps"]["password"].get("why", "") for e in entries}
    wrong = [(a, why[a]) for a in sorted(took - done) if not why[a].startswith("no answer")]
    check("one that took it unconfirmed is reported unanswered, not refused", not wrong, wrong[:4])
    late = [a for a in done if "its answer came late" in why[a]]
    check("the late answers were met: some confirmed with the new password", late, len(done))
    print("     %d of 64 confirmed" % len(done), flush=True)


def conflicts(work):
    """The honest recorder's MAC answered from 50 other addresses, and one address with two MACs."""
    clones = ["10.77.0.%d" % (100 + i) for i in range(50)]
    search = [{"from": a, "claim": a, "mac": HONEST_MAC} for a in clones]
    search += [{"from": "10.77.0.66", "claim": "10.77.0.66", "mac": m}
               for m in ("00:1b:fe:88:00:66", "00:1b:fe:88:00:67")]
    h = Hostile(work, {"search": search, "accounts_from": "10.77.0.66"})
    try:
        plan = {"admin_password": {"env": "SITE_PW"}}
        _, out, _, by_mac = setup(work, dict(plan, recorders={"macs": [HONEST_MAC]}))
        _, out2, _, by_address = setup(work, dict(plan, recorders={"addresses": ["10.77.0.66"]}))
        done = [e["address"] for e in by_mac + by_address
                if e["steps"]["password"]["status"] == "done"]
        check("nothing set up", not done, done)
        real = steps_at(by_mac, "10.77.0.10")
        check("the real recorder is refused with the reason",
              len(real) == 1 and "answered from 51 addresses" in real[0].get("why", ""), real or out)
        check("so is every clone", len(by_mac) == 51, len(by_mac))
        two = steps_at(by_address, "10.77.0.66")
        check("the address with two MACs is refused, once per MAC, with the reason",
              len(two) == 2 and all("with 2 MACs" in s.get("why", "") for s in two), two or out2)
        r = recorder("10.77.0.10")
        check("the real recorder kept its blank password", r["password"] == "", r["password"])
        named = [x for x in h.heard() if x["address"] in clones + ["10.77.0.66"]]
        check("no account command went to a conflicting address", not named, named[:3])
    finally:
        h.stop()


def phantoms(work):
    """200 recorders that answer the search and nothing else."""
    addresses = ["10.77.2.%d" % i for i in range(1, 201)]
    search = [{"from": a, "claim": a, "mac": "02:00:00:00:%02x:%02x" % (i // 256, i % 256)}
              for i, a in enumerate(addresses)]
    h = Hostile(work, {"search": search})
    try:
        code, out, seconds, entries = setup(work, {"recorders": {"all": True},
                                                   "admin_password": {"env": "SITE_PW"}})
        check("the run stays under 40 s", seconds < 40, "%.1f s" % seconds)
        real = steps_at(entries, "10.77.0.10")
        check("the real recorder is set up", real and real[0]["status"] == "done", real or out)
        dead = [e for e in entries if e["address"] in addresses and
                e["steps"]["password"]["status"] == "failed"]
        check("each phantom is reported failed", len(dead) == 200, len(dead))
        check("the recorder took the password", recorder("10.77.0.10")["password"] == SITE_PASSWORD)
    finally:
        h.stop()


def forged(work):
    """One host answers the search for 200 addresses it does not hold, and for the recorder's."""
    addresses = ["10.77.3.%d" % i for i in range(1, 201)]
    search = [{"from": "10.77.0.66", "claim": a, "mac": "02:00:00:00:%02x:%02x" % (i // 256, i % 256)}
              for i, a in enumerate(addresses)]
    search.append({"from": "10.77.0.66", "claim": "10.77.0.10", "mac": "02:00:00:00:10:10"})
    h = Hostile(work, {"search": search, "accounts_from": "10.77.0.66"})
    try:
        code, out, seconds, entries = setup(work, {"recorders": {"all": True},
                                                   "admin_password": {"env": "SITE_PW"}})
        check("only the real recorder is in the report",
              [(e["address"], e["mac"]) for e in entries] == [("10.77.0.10", HONEST_MAC)],
              [(e["address"], e["mac"]) for e in entries][:4])
        real = steps_at(entries, "10.77.0.10")
        check("and it is set up", real and real[0]["status"] == "done", real or out)
        check("the run stays under 30 s", seconds < 30, "%.1f s" % seconds)
        named = [x for x in h.heard() if x["address"] in addresses or x["mac"] != HONEST_MAC]
        check("no account command for a forged entry", not named, named[:3])
    finally:
        h.stop()


def own_address(work):
    """A service on this PC answers the search for 10.77.0.2 (this PC) and for 127.0.0.1."""
    h = Hostile(work, {"search": [
        {"from": "10.77.0.2", "claim": "10.77.0.2", "mac": "02:00:00:00:00:02", "http_port": 8080},
        {"from": "127.0.0.1", "claim": "127.0.0.1", "mac": "02:00:00:00:00:01", "http_port": 8080}],
        "accounts_from": "10.77.0.2"}, on_pc=True)
    web = [Listener("10.77.0.2", 8080), Listener("127.0.0.1", 8080)]
    try:
        code, out, _, entries = setup(work, {"recorders": {"all": True},
                                             "admin_password": {"env": "SITE_PW"},
                                             "time_zone": {"number": 3}})
        for address, reason in (("10.77.0.2", "this PC's own address"),
                                ("127.0.0.1", "a loopback address")):
            got = steps_at(entries, address)
            check("%s refused: %s" % (address, reason),
                  got and got[0]["status"] == "failed" and reason in got[0].get("why", ""),
                  got or out)
        named = [x for x in h.heard() if x["address"] in ("10.77.0.2", "127.0.0.1")]
        check("no account command named this PC", not named, named[:3])
        asked = web[0].requests + web[1].requests
        check("no HTTP request reached this PC's services", not asked, asked[:3])
        check("the real recorder is still set up",
              recorder("10.77.0.10")["password"] == SITE_PASSWORD)
    finally:
        h.stop()
        for w in web:
            w.stop()


def camera_here(work):
    """The recorder lists a camera at 127.0.0.1:8888, where a service of this PC listens."""
    web = Listener("127.0.0.1", 8888)
    try:
        code, out, _, entries = setup(work, {"recorders": {"all": True},
                                             "admin_password": {"env": "SITE_PW"},
                                             "cameras": {"all": True,
                                                         "new_password": {"env": "SITE_PW"}}})
        cams = [e["steps"]["cameras"] for e in entries if e["address"] == "10.77.0.10"]
        check("the camera step names the refusal", cams and cams[0]["status"] == "failed" and
              "127.0.0.1 is a loopback address" in cams[0].get("why", ""), cams or out)
        check("the service on this PC got no request", not web.requests, web.requests[:3])
        table = recorder("10.77.0.10")["cameras"]
        check("the camera was not added", not table, table)
    finally:
        web.stop()


ATTACKS = {"answers": answers, "parallel64": parallel64, "conflicts": conflicts,
           "phantoms": phantoms, "forged": forged, "own_address": own_address, "camera_here": camera_here}

if __name__ == "__main__":
    attack, CLI = sys.argv[1], sys.argv[2]
    lan_namespace()  # skips early when there is none
    with tempfile.TemporaryDirectory() as work:
        ATTACKS[attack](work)
    sys.exit(1 if failures else 0)
