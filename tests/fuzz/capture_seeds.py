#!/usr/bin/env python3
"""Captures real replies from skarvel-sim and writes them as seed inputs, framed the way each
fuzz target reads its input. Runs on the PC side of scripts/netns (every byte stays inside the
namespaces it makes):

    scripts/netns run --scenario sim/scenarios/demo.json -- \
        python3 tests/fuzz/capture_seeds.py tests/fuzz/corpus
    scripts/netns run --scenario sim/scenarios/faults.json -- \
        python3 tests/fuzz/capture_seeds.py --faults tests/fuzz/corpus

Inputs that read several values first frame each leading text as libFuzzer's
FuzzedDataProvider reads a random-length string (ends at a backslash not doubled) and put the
numbers and flags it takes from the end of the input after the rest.
"""

import hashlib
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sim"))
import conformance as c  # noqa: E402

faults = "--faults" in sys.argv
OUT = [a for a in sys.argv[1:] if not a.startswith("--")][0]
prefix = "sim-faults-" if faults else "sim-"


def rs(text):
    """A leading string as ConsumeRandomLengthString reads it."""
    b = text if isinstance(text, bytes) else text.encode()
    return b.replace(b"\\", b"\\\\") + b"\\x"


def save(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, prefix + name), "wb") as f:
        f.write(data)


def fetch(host, target, port=80):
    """GET with the recorder's own authentication; returns (challenge header, body)."""
    status, body, r = c.get(host, target, port)
    challenge = r.getheader("WWW-Authenticate") or ""
    if status == 401 and challenge.startswith("Digest "):
        auth = c.Digest(challenge).header("admin", "", "GET", target)
        status, body, r = c.get(host, target, port, auth=auth)
    elif status == 401:
        status, body, r = c.get(host, target, port, auth=c.basic("admin", "older1"))
    return challenge, body


# Search replies (one datagram each, and all of them in one input).
answers = c.exchange(c.probe(), wait=1.5)
for i, (data, addr) in enumerate(answers):
    frame = data + (b"\x01" if len(data) == 334 else b"")
    save("search_reply", "reply-%s" % addr[0], frame if len(data) == 334 else data + b"\x00")
if answers:
    save("search_reply", "all", b"".join(d for d, _ in answers) + b"\x01" * len(answers))

# Account answers: verify right and wrong, set refused; the target's MAC comes first.
ip, mac = c.NVR1
for name, datagram in [("verify-right", c.verify_account(ip, mac, "admin", "")),
                       ("verify-wrong", c.verify_account(ip, mac, "admin", "nope")),
                       ("set-refused", c.set_password(ip, mac, "admin", "nope", "Secret12"))]:
    for data, _ in c.exchange(datagram, limit=1):
        save("account_answer", name, c.mac_bytes(mac) + data)
        save("account_request", name, rs(ip) + rs(mac) + rs("admin") + rs("") + b"Secret12")

# Recorder replies over HTTP.
if not faults:
    challenge, zones = fetch(ip, "/config/timezonelist?language=4")
    save("time_zone_list", "list-en", zones + struct.pack("<i", 21))
    _, zones = fetch(ip, "/config/timezonelist?language=22")
    save("time_zone_list", "list-22", zones + struct.pack("<i", 5))
    save("digest", "recorder", rs("admin") + rs("") + rs("/config/datetime") +
         challenge.encode())
    _, datetime = fetch(ip, "/config/datetime")
    save("reply_parser", "datetime", rs("timezone") + datetime + b"\x00")
    _, storage = fetch(ip, "/config/storageinfo?storageid=0")
    save("reply_parser", "storageinfo", rs("partitioninfo1") + storage + b"\x00")
    _, portal = fetch(ip, "/config/myquenorportal")
    save("portal_reply", "portal", portal)
    save("reply_parser", "portal", rs("portal_url") + portal + b"\x00")
    _, reg = fetch(ip, "/config/myquenorreginfo")
    save("portal_reply", "reginfo", reg)
    _, cams = fetch(ip, "/config/myquenordiscovery")
    save("camera_line", "list", cams)
    save("reply_parser", "cameras", rs("") + cams + b"\x01")
    basic_challenge, _ = fetch(c.NVR2[0], "/config/datetime")
    save("digest", "basic", rs("admin") + rs("older1") + rs("/") + basic_challenge.encode())
    status, _, r = c.get("10.77.0.26", "/userlist.cgi?")
    save("digest", "camera", rs("admin") + rs("view1234") + rs("/userlist.cgi?") +
         (r.getheader("WWW-Authenticate") or "").encode())

    # Camera pictures: the body's first and last pieces against small limits.
    status, jpeg, _ = c.get("10.77.0.21", "/image/jpeg.cgi", auth=c.basic("admin", ""))
    if status == 200:
        save("snapshot", "jpeg-head", rs(jpeg[:900]) + rs(jpeg[900:1800]) + b"\x00\x10")
        save("snapshot", "jpeg-tail", rs(jpeg[-700:]) + b"\xff\x0f")

    # Cloud replies with their cookies.
    for name, path, form in [
            ("signin-ok", "/account/?signin", [("client", "wizard"), ("email", "demo%40example.com"),
                                               ("password", "demo1234"), ("err_count", "0")]),
            ("signin-wrong", "/account/?signin", [("client", "wizard"),
                                                  ("email", "demo%40example.com"),
                                                  ("password", "x"), ("err_count", "0")]),
            ("signin-unknown", "/account/?signin", [("client", "wizard"),
                                                    ("email", "who%40example.com"),
                                                    ("password", "x"), ("err_count", "0")])]:
        status, body, _ = c.get(c.CLOUD, path, 443, secure=True, context=c.cloud_context(),
                                method="POST",
                                body=("&".join("%s=%s" % kv for kv in form) + "\r\n\r\n").encode(),
                                headers={"Content-Type": "application/x-www-form-urlencoded"})
        set_cookie = _.getheader("Set-Cookie") or ""
        save("cloud_reply", name, rs(set_cookie) + rs("00118833") + body +
             b"\x01" + struct.pack("<i", 1))

print("captured %d search replies" % len(answers))
