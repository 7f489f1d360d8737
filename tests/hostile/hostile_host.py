#!/usr/bin/env python3
"""A hostile host on the recorders' LAN, for the hostile-LAN checks.

Listens for the broadcast search probe and account commands on UDP 62976 beside the simulator
(both sockets share the port), and does what its configuration (JSON, first argument) says:

  "search":   [{"from": A, "claim": B, "mac": M, "http_port": P}, ...]
              answer each probe from address A with a KVR-880X reply claiming address B, MAC M
  "accounts_from": A
              answer every account command at once, from A, as if accepted (status 0, result 1)
  "log":      file that gets one JSON line per account command heard

Runs until killed. Standard library only.
"""
import base64
import json
import select
import socket
import struct
import sys

PORT = 62976


def mac_bytes(text):
    return bytes(int(x, 16) for x in text.split(":"))


def search_reply(seq, claim, mac, http_port):
    r = bytearray(334)
    r[0:2] = b"\xfd\xfd"
    struct.pack_into("<HH", r, 2, seq, 0x00A1)
    r[6:12] = mac_bytes(mac)
    r[12:16] = socket.inet_aton(claim)
    struct.pack_into("<H", r, 20, 312)
    r[18] = 1
    r[150:158] = b"KVR-880X"
    r[220:226] = mac_bytes(mac)
    r[290:294] = socket.inet_aton(claim)
    struct.pack_into("<HHH", r, 294, http_port, 443, PORT)
    return bytes(r)


def slot(d, at):
    raw = d[at:at + 64].rstrip(b"\0")
    try:
        return base64.b64decode(raw).decode("utf-8", "replace")
    except Exception:
        return "?"


def main():
    config = json.load(open(sys.argv[1]))
    listen = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    listen.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listen.bind(("0.0.0.0", PORT))
    senders = {}

    def sender(address):
        if address not in senders:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.bind((address, 0))
            senders[address] = s
        return senders[address]

    for entry in config.get("search", []):
        sender(entry["from"])
    accounts_from = config.get("accounts_from")
    if accounts_from:
        sender(accounts_from)
    log = open(config["log"], "a", buffering=1) if config.get("log") else None
    print("hostile host ready", flush=True)
    while True:
        select.select([listen], [], [])
        d, peer = listen.recvfrom(2048)
        if len(d) < 22 or d[:2] != b"\xfd\xfd":
            continue
        seq, opcode = struct.unpack_from("<HH", d, 2)
        if opcode == 0x00A1:
            for e in config.get("search", []):
                sender(e["from"]).sendto(
                    search_reply(seq, e["claim"], e["mac"], e.get("http_port", 80)), peer)
            continue
        if opcode not in (0x00A3, 0x00A4):
            continue
        if log:
            log.write(json.dumps({
                "opcode": opcode,
                "mac": ":".join("%02x" % b for b in d[6:12]),
                "address": socket.inet_ntoa(d[12:16]),
                "user": slot(d, 22), "password": slot(d, 86),
                "new": slot(d, 214) if opcode == 0x00A4 else None}) + "\n")
        if accounts_from:
            a = bytearray(d[:22]) + bytes(4)
            a[16:18] = b"\0\0"
            a[22] = 1
            sender(accounts_from).sendto(bytes(a), peer)


if __name__ == "__main__":
    main()
