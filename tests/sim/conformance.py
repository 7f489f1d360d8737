#!/usr/bin/env python3
"""Conformance test of skarvel-sim, written from the protocol tables alone (standard library
only). Runs on the PC side of scripts/netns with the scenario tests/sim/conformance.json:

    scripts/netns run --scenario tests/sim/conformance.json -- python3 tests/sim/conformance.py

Environment (set by scripts/netns): SKARVEL_SIM_STATE, SKARVEL_SIM_PID, SKARVEL_SIM_CA,
SKARVEL_PC_ADDRESSES; SKARVEL_JPEG_CHECK names the JPEG decoder helper (sim_jpeg_check).
Arguments are handed to unittest (e.g. "TwoAdapters" runs only that class).
"""

import base64
import hashlib
import http.client
import json
import os
import random
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import time
import unittest

PORT = 62976
PC = os.environ.get("SKARVEL_PC_ADDRESSES", "10.77.0.2").split()
NVR1 = ("10.77.0.10", "00:1b:fe:88:00:10")
NVR2 = ("10.77.0.11", "00:1b:fe:44:00:11")
CAM2 = ("10.77.0.22", None)  # MAC from discovery
CLOUD = "cloud.myquenor.test"


# ---- independent encoders --------------------------------------------------------------

def header(opcode, mac=b"\xff" * 6, ip=b"\0" * 4, marker=b"\0\0", payload=0, seq=0):
    return (b"\xfd\xfd" + struct.pack("<HH", seq, opcode) + mac + ip + marker + b"\x01\x00"
            + struct.pack("<H", payload))


def probe():
    return header(0x00A1)


def slot(text):
    b = base64.b64encode(text.encode())
    assert len(b) <= 64
    return b + b"\0" * (64 - len(b))


def mac_bytes(text):
    return bytes(int(x, 16) for x in text.split(":"))


def ip_bytes(text):
    return bytes(int(x) for x in text.split("."))


def verify_account(ip, mac, user, password, seq=1):
    return header(0x00A3, mac_bytes(mac), ip_bytes(ip), b"\x77\x77", 128, seq) + slot(user) + slot(password)


def set_password(ip, mac, user, current, new, seq=2):
    return (header(0x00A4, mac_bytes(mac), ip_bytes(ip), b"\x77\x77", 256, seq)
            + slot(user) + slot(current) + slot(user) + slot(new))


def exchange(datagram, src=None, dest="255.255.255.255", wait=None, limit=None):
    """Sends one datagram by broadcast and collects every answer for `wait` seconds (or until
    `limit` answers came). With a limit the wait is only a ceiling, so it is generous: on a
    loaded machine the simulator's answer can take longer than half a second."""
    if wait is None:
        wait = 0.6 if limit is None else 5.0
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    s.bind((src or PC[0], 0))
    s.sendto(datagram, (dest, PORT))
    answers = []
    end = time.time() + wait
    while time.time() < end and (limit is None or len(answers) < limit):
        s.settimeout(max(0.01, end - time.time()))
        try:
            data, addr = s.recvfrom(70000)
            answers.append((data, addr))
        except socket.timeout:
            break
    s.close()
    return answers


def state():
    with open(os.environ["SKARVEL_SIM_STATE"]) as f:
        return json.load(f)


def device_state(dev_id):
    st = state()
    for d in st["recorders"] + st["cameras"]:
        if d["id"] == dev_id:
            return d
    raise KeyError(dev_id)


def digest_hash(algorithm):
    """hashlib's function for a Digest algorithm token (-sess stripped), None when missing."""
    name = {"md5": "md5", "sha-256": "sha256", "sha-512-256": "sha512_256",
            "sha3-256": "sha3_256"}.get(algorithm.lower().removesuffix("-sess"))
    if name not in hashlib.algorithms_available:
        return None
    return lambda s: hashlib.new(name, s.encode()).hexdigest()


class Digest:
    """The wizard's form: qop answer always, nc as 8 decimal digits, parameters without blanks."""

    def __init__(self, challenge):
        assert challenge.startswith("Digest "), challenge
        self.params = {}
        for tok in challenge[len("Digest "):].split(" "):
            if "=" in tok:
                k, v = tok.split("=", 1)
                self.params[k] = v.replace('"', "").replace(",", "")
        self.cnonce = "%032x" % random.getrandbits(128)
        self.nc = 0

    def header(self, user, password, method, uri, nc=None, nc_text=None, uri_in_header=None):
        self.nc = nc if nc is not None else self.nc + 1
        nc_text = nc_text or "%.8d" % self.nc
        p = self.params
        algorithm = p.get("algorithm", "MD5")
        h = digest_hash(algorithm)
        ha1 = h("%s:%s:%s" % (user, p["realm"], password))
        if algorithm.lower().endswith("-sess"):
            ha1 = h("%s:%s:%s" % (ha1, p["nonce"], self.cnonce))
        ha2 = h("%s:%s" % (method, uri))
        resp = h(":".join([ha1, p["nonce"], nc_text, self.cnonce, p.get("qop", ""), ha2]))
        return ('Digest username="%s",realm="%s",nonce="%s",uri="%s",cnonce="%s",nc=%s,'
                'algorithm=%s,response="%s",qop="%s"' % (user, p["realm"], p["nonce"],
                                                          uri_in_header or uri, self.cnonce, nc_text,
                                                          p.get("algorithm", "MD5"), resp,
                                                          p.get("qop", "")))


def get(host, target, port=80, auth=None, secure=False, context=None, method="GET", body=None,
        headers=None, timeout=5):
    hdrs = {"User-Agent": "DeziZIZ/1.0"}
    if auth:
        hdrs["Authorization"] = auth
    hdrs.update(headers or {})
    if secure:
        conn = http.client.HTTPSConnection(host, port, timeout=timeout,
                                           context=context or ssl._create_unverified_context())
    else:
        conn = http.client.HTTPConnection(host, port, timeout=timeout)
    conn.request(method, target, body=body, headers=hdrs)
    r = conn.getresponse()
    data = r.read()
    result = (r.status, data, r)
    conn.close()
    return result


def basic(user, password):
    return "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()


def lines(body):
    out = {}
    for line in body.decode("utf-8", "replace").split("\r\n"):
        if "=" in line:
            k, v = line.split("=", 1)
            out.setdefault(k, v)
    return out


def cloud_context():
    return ssl.create_default_context(cafile=os.environ["SKARVEL_SIM_CA"])


def cloud_post(path, form, cookie=None):
    body = "&".join("%s=%s" % kv for kv in form) + "\r\n\r\n"
    headers = {"Content-Type": "application/x-www-form-urlencoded"}
    if cookie:
        headers["Cookie"] = "myquenor=%s;" % cookie
    status, data, r = get(CLOUD, path, 443, secure=True, context=cloud_context(), method="POST",
                          body=body.encode(), headers=headers)
    set_cookie = r.getheader("Set-Cookie") or ""
    value = set_cookie.split(";")[0].split("=", 1)[1] if set_cookie.startswith("myquenor=") else None
    return status, data.decode(), value


# ---- the tests --------------------------------------------------------------------------

class Discovery(unittest.TestCase):
    def test_probe_reply_fields(self):
        answers = exchange(probe(), wait=2.0)
        by_mac = {}
        for data, addr in answers:
            self.assertEqual(len(data), 334, "search reply length")
            by_mac.setdefault(data[220:226], []).append((data, addr))
        nvr1 = by_mac[mac_bytes(NVR1[1])]
        self.assertEqual(len(nvr1), 1)
        data, addr = nvr1[0]
        self.assertEqual(addr[0], NVR1[0], "answers from its own address")
        self.assertEqual(data[0:2], b"\xfd\xfd")
        self.assertEqual(struct.unpack_from("<H", data, 4)[0], 0x00A1)
        self.assertEqual(struct.unpack_from("<H", data, 16)[0], 0)
        self.assertEqual(data[150:220].split(b"\0")[0], b"KVR-880X")
        self.assertEqual(data[290:294], ip_bytes(NVR1[0]))
        self.assertEqual(struct.unpack_from("<H", data, 294)[0], 80)
        # nvr2 has the "twice" fault: two identical replies.
        self.assertEqual(len(by_mac[mac_bytes(NVR2[1])]), 2)
        self.assertEqual(by_mac[mac_bytes(NVR2[1])][0][0][150:158], b"KVR-440X")
        # nvr3's model fills all 70 bytes: no terminator inside the field.
        nvr3 = [d for d, a in answers if d[290:294] == ip_bytes("10.77.0.12")][0]
        self.assertNotIn(b"\0", nvr3[150:220])
        # Cameras answer too, with their HTTP port (cam3: 8080).
        cam3 = [d for d, a in answers if d[290:294] == ip_bytes("10.77.0.23")][0]
        self.assertEqual(struct.unpack_from("<H", cam3, 294)[0], 8080)
        self.assertEqual(len(answers), 3 + 1 + 3, "3 recorders (one twice), 3 cameras")

    def test_probe_counted_in_state(self):
        exchange(probe(), wait=1.0)
        self.assertGreaterEqual(state()["requests"]["nvr1"]["probe"], 1)
        self.assertNotIn("notes", state()["log"][-1], "the probe has the wizard's form")
        exchange(header(0x00A1, marker=b"\x77\x77") + b"xx", wait=1.0)
        self.assertIn("bytes 16-17", state()["log"][-1]["notes"])


class AccountCommands(unittest.TestCase):
    def verify(self, ip, mac, user, password):
        ans = exchange(verify_account(ip, mac, user, password), limit=1)
        self.assertEqual(len(ans), 1, "one answer")
        data = ans[0][0]
        self.assertEqual(struct.unpack_from("<H", data, 4)[0], 0x00A3)
        status = struct.unpack_from("<H", data, 16)[0]
        result = struct.unpack_from("<I", data, 22)[0] if len(data) >= 26 else None
        return status, result

    def test_1_verify_blank_then_set(self):
        self.assertEqual(self.verify(*NVR1, "admin", ""), (0, 1))
        self.assertEqual(self.verify(*NVR1, "admin", "wrong"), (0, 0))
        self.assertNotIn("notes", [e for e in state()["log"] if e["request"] == "verify"][-1])
        self.assertEqual(self.verify(*NVR1, "root", ""), (0, 0))
        ans = exchange(set_password(*NVR1, "admin", "not-current", "Abc123"), limit=1)
        self.assertNotEqual(struct.unpack_from("<H", ans[0][0], 16)[0], 0, "wrong current refused")
        ans = exchange(set_password(*NVR1, "admin", "", "Secret12"), limit=1)
        self.assertEqual(len(ans[0][0]), 22)
        self.assertEqual(struct.unpack_from("<HH", ans[0][0], 4 + 0)[0], 0x00A4)
        self.assertEqual(struct.unpack_from("<H", ans[0][0], 16)[0], 0)
        self.assertEqual(self.verify(*NVR1, "admin", "Secret12"), (0, 1))
        self.assertEqual(self.verify(*NVR1, "admin", ""), (0, 0))
        self.assertEqual(device_state("nvr1")["password"], "Secret12")

    def test_2_not_addressed_is_ignored(self):
        self.assertEqual(exchange(verify_account(NVR1[0], "00:00:00:00:00:01", "admin", ""), wait=0.4), [])
        self.assertEqual(exchange(verify_account("10.77.0.99", NVR1[1], "admin", ""), wait=0.4), [])

    def test_3_faults_on_nvr2(self):
        status, _ = self.verify(*NVR2, "admin", "secret1")
        self.assertEqual(status, 5, "first answer carries the wrong status")
        self.assertEqual(self.verify(*NVR2, "admin", "secret1"), (0, 1))
        ans = exchange(set_password(*NVR2, "admin", "secret1", "other12"), limit=1)
        self.assertEqual(ans[0][0][:5], b"yesno")
        # A datagram fault spoils the answer only: the command itself took effect.
        self.assertEqual(device_state("nvr2")["password"], "other12")
        ans = exchange(set_password(*NVR2, "admin", "other12", "secret1"), limit=1)
        self.assertEqual(struct.unpack_from("<H", ans[0][0], 16)[0], 0)
        self.assertEqual(device_state("nvr2")["password"], "secret1")

    def test_4_udp_camera(self):
        cam = [d for d, a in exchange(probe(), wait=1.5) if d[290:294] == ip_bytes(CAM2[0])][0]
        mac = ":".join("%02x" % b for b in cam[220:226])
        self.assertEqual(self.verify(CAM2[0], mac, "admin", "drive44"), (0, 1))
        ans = exchange(set_password(CAM2[0], mac, "admin", "drive44", "Road#55"), limit=1)
        self.assertEqual(struct.unpack_from("<H", ans[0][0], 16)[0], 0)
        self.assertEqual(device_state("cam2")["password"], "Road#55")


class RecorderHttp(unittest.TestCase):
    """Runs after AccountCommands: nvr1's password is then Secret12."""

    PASSWORD = "Secret12"

    @classmethod
    def setUpClass(cls):
        # Make the password independent of test order.
        exchange(set_password(*NVR1, "admin", "", cls.PASSWORD), limit=1)
        status, _, r = get(NVR1[0], "/config/datetime")
        assert status == 401
        challenge = r.getheader("WWW-Authenticate")
        cls.digest = Digest(challenge)
        cls.challenge = challenge

    def nvr1(self, target, secure=False, **kw):
        h = self.digest.header("admin", self.PASSWORD, "GET", target, **kw)
        return get(NVR1[0], target, 443 if secure else 80, auth=h, secure=secure)

    def test_1_digest(self):
        self.assertLessEqual(len(self.challenge), 127, "fits the wizard's header buffer")
        self.assertIn('qop="auth"', self.challenge)
        self.assertIn("algorithm=MD5", self.challenge)
        status, body, _ = self.nvr1("/config/datetime", nc=1)
        self.assertEqual(status, 200, body)
        self.assertIn("timezone", lines(body))
        self.assertEqual(self.nvr1("/config/datetime", nc=2)[0], 200)
        self.assertEqual(self.nvr1("/config/datetime", nc=2)[0], 401, "replayed count")
        self.assertEqual(self.nvr1("/config/datetime", nc=11, nc_text="0000000b")[0], 401,
                         "hexadecimal count refused")
        self.assertEqual(self.nvr1("/config/datetime", nc=10)[0], 200, "decimal 00000010")
        self.assertEqual(self.nvr1("/config/datetime", nc=12, uri_in_header="/config/x")[0], 401)
        self.assertEqual(get(NVR1[0], "/config/datetime", auth=basic("admin", self.PASSWORD))[0], 401,
                         "Basic refused in Digest mode")
        log = [e for e in state()["log"] if e["device"] == "nvr1" and e.get("auth", "").startswith("digest nc=")]
        self.assertIn("digest nc=00000010", [e["auth"] for e in log])
        self.assertEqual(log[-1]["agent"], "DeziZIZ/1.0")

    def test_2_basic(self):
        status, _, r = get(NVR2[0], "/config/storageformatpoll")
        self.assertEqual(status, 401)
        self.assertTrue(r.getheader("WWW-Authenticate").startswith("Basic "))
        self.assertEqual(get(NVR2[0], "/config/storageformatpoll", auth=basic("admin", "bad"))[0], 401)
        status, body, _ = get(NVR2[0], "/config/storageformatpoll", auth=basic("admin", "secret1"))
        self.assertEqual((status, lines(body)["status"]), (200, "0"))
        self.assertEqual(get("10.77.0.12", "/config/datamatch")[0], 200, "auth none")

    def test_3_storage_and_format(self):
        status, body, _ = self.nvr1("/config/storageinfo?storageid=1", nc=100)
        v = lines(body)
        self.assertEqual((v["plug"], v["ready"], v["devicename"]), ("1", "1", "sdb"))
        self.assertEqual(v["partitioninfo" + v["usedpartition"]].split(",")[5], "1")
        self.assertEqual(self.nvr1("/config/storageformat?storageid=0&partition=0&fs=3", nc=101)[0], 200)
        seen, nc = [], 102
        while not seen or seen[-1] < 100:
            nc += 1
            seen.append(int(lines(self.nvr1("/config/storageformatpoll", nc=nc)[1])["status"]))
            self.assertLess(len(seen), 60, "format reaches 100")
            time.sleep(0.05)
        self.assertEqual(seen, sorted(seen), "progress rises")
        self.assertGreater(len(set(seen)), 2)
        disk = device_state("nvr1")["disks"][0]
        self.assertEqual((disk["formatted"], disk["fs"]), (True, 3))
        nc += 1
        self.assertEqual(self.nvr1("/config/storageformat?raid=1", nc=nc)[0], 200)
        time.sleep(0.7)
        nc += 1
        self.assertEqual(lines(self.nvr1("/config/storageformatpoll", nc=nc)[1])["status"], "100")
        self.assertEqual(device_state("nvr1")["raid"], 1)
        nc += 1
        self.assertEqual(lines(self.nvr1("/config/datamatch", nc=nc)[1])["match"], "1")
        self.digest.nc = nc

    def test_4_time_zone(self):
        status, body, _ = self.nvr1("/config/timezonelist?language=4")
        text = body.decode("utf-8")
        self.assertEqual(text[:13], "timezonelist=")
        self.assertIn("&#40;", text)
        for a, b in [("&amp;", "&"), ("&lt;", "<"), ("&gt;", ">"), ("&#35;", "#"),
                     ("&quot;", '"'), ("&#40;", "("), ("&#41;", ")")]:
            text = text.replace(a, b)
        zones = text[13:].split(";")
        self.assertGreater(len(zones), 40)
        self.assertTrue(zones[0].startswith("(GMT-12:00)"))
        german = self.nvr1("/config/timezonelist?language=2")[1].decode("utf-8")
        self.assertIn("Brüssel", german)
        self.assertEqual(len(german[13:].replace("&#40;", "(").replace("&#41;", ")")
                             .replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
                             .replace("&#35;", "#").split(";")), len(zones))
        for bad in ["0", "abc", str(len(zones) + 1), "-3"]:
            status, body, _ = self.nvr1("/config/datetime?timezone=" + bad)
            self.assertIn(b"400 Bad Request", body, bad)
        self.assertEqual(self.nvr1("/config/datetime?timezone=24")[0], 200)
        self.assertEqual(lines(self.nvr1("/config/datetime")[1])["timezone"], "24")
        self.nvr1("/config/manrecord?record=1")
        st = device_state("nvr1")
        self.assertEqual((st["timezone"], st["manual_record"]), (24, 1))

    def test_5_cameras(self):
        status, body, _ = self.nvr1("/config/myquenordiscovery", secure=True)
        self.assertEqual(status, 200)
        entries = [l for l in body.decode().split("\r\n") if l]
        self.assertEqual(len(entries), 3)
        fields = {e.split(";")[1]: e.split(";") for e in entries}
        for f in fields.values():
            self.assertEqual(len(f), 9)
        cam1 = fields["10.77.0.21"]
        self.assertEqual((cam1[0], cam1[5], cam1[6], cam1[8]), ("0", "admin", "", "1"))
        self.assertEqual(fields["10.77.0.22"][8], "0", "discovery-protocol camera")
        self.assertEqual(fields["10.77.0.23:8080"][5], "", "account unknown to the recorder")
        acc, pw = base64.b64encode(b"admin").decode(), base64.b64encode(b"New-pass1").decode()
        target = ("/config/addavdev?avdevid=0&avdevname=KCM-5600X&hostname=10.77.0.21&hostid=%s"
                  "&protocol=1&protocoltype=1&account=%s&pass=%s&brand=Quenor&product=KCM-5600X"
                  % (cam1[2], acc, pw))
        self.assertEqual(self.nvr1(target)[0], 200)
        table = device_state("nvr1")["cameras"]
        self.assertEqual([(c["avdevid"], c["hostname"], c["account"], c["password"]) for c in table],
                         [(0, "10.77.0.21", "admin", "New-pass1")])
        body = self.nvr1("/config/myquenordiscovery", secure=True)[1].decode()
        self.assertIn("1;10.77.0.21;", body)
        self.assertEqual(self.nvr1("/config/delavdev?avdevid=0")[0], 200)
        self.assertEqual(device_state("nvr1")["cameras"], [])

    def test_6_cloud_values(self):
        v = lines(self.nvr1("/config/myquenorportal")[1])
        self.assertEqual(list(v)[:7], ["status", "access", "portal_url", "portal_number",
                                       "portal_dfp", "model", "localhyperlink"])
        self.assertEqual((v["access"], v["portal_url"], v["model"]), ("1", CLOUD, "KVR-880X"))
        self.nvr1("/config/myquenorreginfo?email=a+b@example.com&password=p%26q&status=1", secure=True)
        v = lines(self.nvr1("/config/myquenorreginfo", secure=True)[1])
        self.assertEqual((v["status"], v["email"], v["password"]), ("1", "a+b@example.com", "p&q"))
        self.assertIn(b"1", self.nvr1("/config/myquenorregstatus?status=1")[1])
        self.assertEqual(lines(self.nvr1("/config/myquenorportal")[1])["status"], "1")

    def test_7_certificates(self):
        with self.assertRaises(ssl.SSLCertVerificationError):
            get(NVR1[0], "/", 443, secure=True, context=cloud_context())  # self-signed
        try:
            get(NVR2[0], "/", 443, secure=True, context=cloud_context())
            self.fail("expired certificate accepted")
        except ssl.SSLCertVerificationError as e:
            self.assertIn("expired", str(e))

    def test_8_http_faults(self):
        auth = basic("admin", "secret1")
        self.assertEqual(get(NVR2[0], "/config/datamatch", auth=auth)[0], 409)
        with self.assertRaises(http.client.IncompleteRead):
            get(NVR2[0], "/config/storageinfo?storageid=0", auth=auth)
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            get(NVR2[0], "/config/datetime", auth=auth)
        start = time.time()
        status, body, _ = get(NVR2[0], "/config/manrecord?record=1", auth=auth)
        self.assertGreaterEqual(time.time() - start, 0.28, "stalled body")
        self.assertEqual(body, b"record=1\r\n")
        self.assertEqual(len(get(NVR2[0], "/config/timezonelist?language=4", auth=auth)[1]), 200000)
        status, _, r = get(NVR2[0], "/config/myquenorportal", auth=auth)
        self.assertEqual(status, 401, "the fault's Digest challenge, despite right Basic credentials")
        d = Digest(r.getheader("WWW-Authenticate"))
        status, body, _ = get(NVR2[0], "/config/myquenorportal",
                              auth=d.header("admin", "secret1", "GET", "/config/myquenorportal"))
        self.assertEqual(status, 200, "a Digest answer passes after a Digest challenge")
        self.assertEqual(get(NVR2[0], "/config/myquenorregstatus?status=1", auth=auth)[1], b"status=0")
        self.assertIn(b"1", get(NVR2[0], "/config/myquenorregstatus?status=1", auth=auth)[1])


class Cameras(unittest.TestCase):
    def jpeg_size(self, data):
        with tempfile.NamedTemporaryFile(suffix=".jpg") as f:
            f.write(data)
            f.flush()
            r = subprocess.run([os.environ["SKARVEL_JPEG_CHECK"], f.name], capture_output=True, text=True)
            return r.stdout.strip() if r.returncode == 0 else None

    def test_1_password_and_userlist(self):
        self.assertEqual(get("10.77.0.21", "/userlist.cgi?", auth=basic("admin", "x"))[0], 401)
        self.assertEqual(get("10.77.0.21", "/userlist.cgi?", auth=basic("admin", ""))[0], 200)
        status, body, _ = get("10.77.0.21", "/system.cgi?AdminID=admin&AdminPassword=Cam%2301&ConfigReboot=No",
                              auth=basic("admin", ""))
        self.assertEqual(status, 200)
        self.assertIn(b"AdminPassword=Cam#01", body)
        self.assertEqual(get("10.77.0.21", "/userlist.cgi?", auth=basic("admin", ""))[0], 401)
        self.assertEqual(get("10.77.0.21", "/userlist.cgi?", auth=basic("admin", "Cam#01"))[0], 200)
        self.assertEqual(device_state("cam1")["password"], "Cam#01")

    def test_2_snapshot(self):
        auth = basic("admin", "Cam#01")
        first = get("10.77.0.21", "/image/jpeg.cgi", auth=auth)
        time.sleep(0.15)
        second = get("10.77.0.21", "/image/jpeg.cgi", auth=auth)
        self.assertEqual(first[2].getheader("Content-Type"), "image/jpeg")
        self.assertEqual(self.jpeg_size(first[1]), "1920x1080")
        self.assertNotEqual(first[1], second[1], "the picture changes over time")
        self.assertTrue(first[1].endswith(b"\xff\xd9"))

    def test_3_snapshot_digest_and_no_eoi(self):
        status, _, r = get("10.77.0.23", "/image/jpeg.cgi", 8080)
        self.assertEqual(status, 401)
        d = Digest(r.getheader("WWW-Authenticate"))
        status, good, _ = get("10.77.0.23", "/image/jpeg.cgi", 8080,
                              auth=d.header("admin", "porch22", "GET", "/image/jpeg.cgi"))
        self.assertEqual(self.jpeg_size(good), "320x240")
        status, bad, _ = get("10.77.0.23", "/image/jpeg.cgi", 8080,
                             auth=d.header("admin", "porch22", "GET", "/image/jpeg.cgi"))
        self.assertEqual(status, 200)
        self.assertFalse(bad.endswith(b"\xff\xd9"), "no end marker")
        self.assertNotIn(b"\xff\xd9", bad)

    def test_4_digest_algorithms(self):
        # cam4 offers SHA3-256, SHA-512-256, SHA-256 and MD5: one header each, in that order,
        # with one nonce; an answer to any it can check passes.
        status, _, r = get("10.77.0.24", "/userlist.cgi?")
        self.assertEqual(status, 401)
        challenges = r.msg.get_all("WWW-Authenticate")
        offered = [Digest(c).params.get("algorithm") for c in challenges]
        self.assertEqual(offered, ["SHA3-256", "SHA-512-256", "SHA-256", "MD5"])
        self.assertEqual(len({Digest(c).params["nonce"] for c in challenges}), 1, "one nonce")
        by_algorithm = dict(zip(offered, (Digest(c) for c in challenges)))

        nc = 0
        for algorithm, expected in [("SHA-256", 200), ("MD5", 200), ("SHA-512-256", 200),
                                    ("SHA3-256", 401)]:
            if digest_hash(algorithm) is None:
                continue  # this Python's hashlib lacks it
            with self.subTest(algorithm=algorithm):
                nc += 1
                d = by_algorithm[algorithm]
                d.cnonce = "c%d" % nc
                auth = d.header("admin", "gate77", "GET", "/userlist.cgi?", nc=nc)
                self.assertEqual(get("10.77.0.24", "/userlist.cgi?", auth=auth)[0], expected)
        # A SHA-256 response labelled MD5 is wrong, as is a wrong password.
        d = by_algorithm["SHA-256"]
        nc += 1
        wrong = d.header("admin", "gate77", "GET", "/userlist.cgi?", nc=nc).replace(
            "algorithm=SHA-256", "algorithm=MD5")
        self.assertEqual(get("10.77.0.24", "/userlist.cgi?", auth=wrong)[0], 401)
        nc += 1
        self.assertEqual(get("10.77.0.24", "/userlist.cgi?",
                             auth=d.header("admin", "gate78", "GET", "/userlist.cgi?", nc=nc))[0], 401)
        log = [e["auth"] for e in state()["log"] if e["device"] == "cam4"]
        self.assertIn("digest refused: wrong response", log)
        self.assertIn("digest refused: algorithm SHA3-256 cannot be checked here", log)


class Cloud(unittest.TestCase):
    FORM = [("client", "wizard"), ("wizard_version", "KVR-880X_V 2.01.00"), ("lang", "en")]

    def sign_up(self, email, pw, pw2=None, err=0):
        return cloud_post("/signin", self.FORM + [
            ("action", "sign-up"), ("accept", "accept"), ("email", email), ("password", pw),
            ("password_verify", pw2 or pw), ("name_first", "Ann"), ("name_last", "Lee"),
            ("err_count", err)])

    def sign_in(self, email, pw, err=0):
        return cloud_post("/account/?signin", self.FORM + [("email", email), ("password", pw),
                                                           ("err_count", err)])

    def test_flow(self):
        auth = basic("admin", "secret1")
        portal = None
        # nvr1's portal values, over Digest.
        status, _, r = get(NVR1[0], "/config/myquenorportal")
        d = Digest(r.getheader("WWW-Authenticate"))
        portal = lines(get(NVR1[0], "/config/myquenorportal",
                           auth=d.header("admin", RecorderHttp.PASSWORD, "GET", "/config/myquenorportal"))[1])
        number, dfp = portal["portal_number"], portal["portal_dfp"]

        status, text, cookie = self.sign_up("ann%2Blee@example.com", "abc123")
        self.assertEqual(status, 200)
        self.assertIn("success", text)
        self.assertTrue(cookie and len(cookie) < 127)
        self.assertIn("SIGNUPERR006", self.sign_up("ann%2Blee@example.com", "abc123")[1])
        self.assertIn("SIGNUPERR001", self.sign_up("no-at-sign", "abc123")[1])
        self.assertIn("SIGNUPERR003", self.sign_up("x@example.com", "abc123", "abc124")[1])
        self.assertIn("SIGNINERR001", self.sign_in("nobody@example.com", "abc123")[1])
        self.assertIn("SIGNINERR002", self.sign_in("known@example.com", "wrong1")[1])
        status, text, cookie = self.sign_in("ann+lee@example.com", "abc123")
        self.assertIn("success", text)
        bind = self.FORM + [("vesko_no", number), ("device_password", RecorderHttp.PASSWORD),
                            ("dfp", dfp), ("err_count", 0)]
        self.assertIn("BINDERR001", cloud_post("/account/?add", bind)[1])
        self.assertIn("BINDERR003", cloud_post("/account/?add", bind[:3] + [
            ("vesko_no", number), ("device_password", "nope"), ("dfp", dfp), ("err_count", 1)], cookie)[1])
        text = cloud_post("/account/?add", bind, cookie)[1]
        self.assertIn("success", text)
        self.assertIn(number, text)
        self.assertIn("KVR-880X", text)
        cloud = state()["cloud"]
        self.assertIn("ann+lee@example.com", [a["email"] for a in cloud["accounts"]])
        self.assertEqual([(b["device"], b["email"]) for b in cloud["bindings"]],
                         [(number, "ann+lee@example.com")])


class Robustness(unittest.TestCase):
    """Junk of every kind; afterwards the simulator still answers."""

    def test_junk(self):
        rnd = random.Random(4)
        junk = [b"", b"\xfd", b"\xfd\xfd", bytes(21), bytes(2000), b"yesno" + bytes(30),
                header(0x00A3, mac_bytes(NVR1[1]), ip_bytes(NVR1[0])),  # verify without slots
                header(0x00A4, mac_bytes(NVR1[1]), ip_bytes(NVR1[0])) + b"\xff" * 100,
                header(0x00A3, mac_bytes(NVR1[1]), ip_bytes(NVR1[0])) + b"!!!!" * 32,
                header(0x00A4, mac_bytes(NVR1[1]), ip_bytes(NVR1[0])) + b"A" * 256,
                header(0x1234) + bytes(10)]
        junk += [bytes(rnd.getrandbits(8) for _ in range(rnd.randint(1, 1500))) for _ in range(40)]
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        s.bind((PC[0], 0))
        for j in junk:
            s.sendto(j, ("255.255.255.255", PORT))
            s.sendto(j, (NVR1[0], PORT))
        s.close()
        requests = [b"\r\n\r\n", b"GARBAGE\r\n\r\n", b"GET\r\n\r\n", b"GET / HTTP/9.9\r\n\r\n",
                    b"GET /config/datetime?%zz=%&&==&timezone=%4 HTTP/1.1\r\nHost: x\r\n"
                    b"Authorization: Digest nc=,,,,=\"\r\n\r\n",
                    b"GET /config/storageinfo?storageid=99999999999999 HTTP/1.1\r\nAuthorization: Basic !!!\r\n\r\n",
                    b"POST /account/?add HTTP/1.1\r\nContent-Length: 5\r\nCookie: ;;;=\r\n\r\nab",
                    b"GET /" + b"a" * 20000 + b" HTTP/1.1\r\n\r\n",
                    b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 500 + b"\r\n",
                    bytes(rnd.getrandbits(8) for _ in range(3000))]
        for host, port in [(NVR1[0], 80), (NVR1[0], 443), ("10.77.0.21", 80), ("10.77.0.200", 443)]:
            for req in requests:
                try:
                    c = socket.create_connection((host, port), timeout=2)
                    c.sendall(req)
                    c.shutdown(socket.SHUT_WR)
                    c.settimeout(2)
                    while c.recv(65536):
                        pass
                    c.close()
                except OSError:
                    pass
        for target in ["/config/datetime?timezone=", "/config/addavdev?avdevid=1&account=%%%&pass=***",
                       "/config/storageformat?storageid=1&partition=x&fs=9", "/config/delavdev",
                       "/config/storageinfo", "/config/timezonelist?language=-99999999999"]:
            get("10.77.0.12", target)
        os.kill(int(os.environ["SKARVEL_SIM_PID"]), 0)
        # The simulator may still be busy with the junk: give it time.
        ok = False
        for _ in range(10):
            answers = exchange(probe(), wait=1.0)
            ok = any(d[290:294] == ip_bytes(NVR1[0]) for d, a in answers)
            if ok:
                break
        self.assertTrue(ok, "still answering")
        self.assertEqual(get("10.77.0.12", "/config/datamatch")[0], 200)


class TwoAdapters(unittest.TestCase):
    """Run with scripts/netns --adapters 2: a recorder answers on both adapters."""

    def test_each_adapter_sees_the_recorder(self):
        self.assertEqual(len(PC), 2)
        for src in PC:
            answers = exchange(probe(), src=src, wait=1.5)
            self.assertEqual(len([d for d, a in answers if d[220:226] == mac_bytes(NVR1[1])]), 1, src)
        host = socket.gethostname()
        found = {a[4][0] for a in socket.getaddrinfo(host, None, socket.AF_INET, socket.SOCK_STREAM)}
        self.assertEqual(found, {"127.0.1.1"}, "the host name resolves as on Debian, not to the adapters")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + (sys.argv[1:] or
                  ["Discovery", "AccountCommands", "RecorderHttp", "Cameras", "Cloud", "Robustness"]))
