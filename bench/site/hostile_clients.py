#!/usr/bin/env python3
"""Hostile clients beside a load, and a probe that measures what a browser meets meanwhile.
SLOW connections each pipeline 2000 requests and then read one byte every READ_EVERY
seconds; PIPERS connections send requests as fast as TCP takes them and never read; IDLE
connections connect and send nothing. A connection the server cuts is opened again. The probe asks
for one page on a fresh connection every PROBE_EVERY seconds and waits at most 10 s for it.
Prints the probes' figures and what became of the hostile connections; exits 1 when a probe
failed. Not a test: bench/site/hostile.sh runs it.
usage: hostile_clients.py PORT SECONDS [--slow N] [--pipers N] [--idle N] [--read-every S] [--probe-every S]
                          [--paths FILE]"""
import argparse
import selectors
import socket
import time

PROBE_TIMEOUT = 10.0


PATHS = [b"/"]  # the item pages asked for, in turn (--paths)


def item_request(i):
    return b"GET %s HTTP/1.1\r\nHost: hostile\r\n\r\n" % PATHS[i % len(PATHS)]


class Hostile:
    def __init__(self, port, kind, index, sel, tally):
        self.port, self.kind, self.index, self.sel, self.tally = port, kind, index, sel, tally
        self.sock = None
        self.pending = b""
        self.registered = False
        self.open()

    def open(self):
        s = socket.socket()
        try:
            s.connect(("127.0.0.1", self.port))
        except OSError:
            self.tally["refused"] += 1
            s.close()
            self.sock = None
            return
        s.setblocking(False)
        self.sock = s
        self.tally["opened"] += 1
        if self.kind == "slow":
            self.pending = b"".join(item_request(self.index + k) for k in range(2000))
        elif self.kind == "piper":
            self.pending = b"".join(item_request(self.index + k) for k in range(200))
        # A slow reader reads on its own schedule: watched only while its requests go out.
        # A piper never reads: a failed send tells it was cut.
        events = selectors.EVENT_READ if self.kind == "idle" else selectors.EVENT_WRITE
        self.sel.register(s, events, self)
        self.registered = True

    def reopen(self, outcome):
        self.tally[outcome] += 1
        if self.registered:
            self.sel.unregister(self.sock)
        self.sock.close()
        self.open()

    def writable(self):
        try:
            sent = self.sock.send(self.pending)
        except BlockingIOError:
            return
        except OSError:
            self.reopen("cut")
            return
        if self.kind == "piper":  # forever more requests
            self.pending = self.pending[sent:] + self.pending[:sent]
        else:
            self.pending = self.pending[sent:]
            if not self.pending:
                self.sel.unregister(self.sock)
                self.registered = False

    def readable(self):
        try:
            data = self.sock.recv(65536)
        except BlockingIOError:
            return
        except OSError:
            self.reopen("cut")
            return
        self.reopen("answered" if data else "cut")

    def take_a_byte(self):
        if self.sock is None:
            self.open()
            return
        try:
            if self.sock.recv(1) == b"":
                self.reopen("cut")
        except BlockingIOError:
            pass
        except OSError:
            self.reopen("cut")


def probe(port, number):
    start = time.monotonic()
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=PROBE_TIMEOUT)
        s.settimeout(PROBE_TIMEOUT)
        s.sendall(b"GET %s\n" % PATHS[number % len(PATHS)])
        got = 0
        while True:
            data = s.recv(65536)
            if not data:
                break
            got += len(data)
            if time.monotonic() - start > PROBE_TIMEOUT:
                raise socket.timeout()
        s.close()
        return time.monotonic() - start if got > 0 else None
    except OSError:
        return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("seconds", type=float)
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--pipers", type=int, default=0)
    parser.add_argument("--idle", type=int, default=0)
    parser.add_argument("--read-every", type=float, default=40.0)
    parser.add_argument("--probe-every", type=float, default=1.0)
    parser.add_argument("--paths", help="a file of the paths to ask for, one a line")
    a = parser.parse_args()
    if a.paths:
        with open(a.paths, "rb") as f:
            PATHS[:] = [line.strip() for line in f if line.strip()]
    sel = selectors.DefaultSelector()
    tally = {"opened": 0, "cut": 0, "answered": 0, "refused": 0}
    slow = [Hostile(a.port, "slow", i, sel, tally) for i in range(a.slow)]
    for i in range(a.pipers):
        Hostile(a.port, "piper", i, sel, tally)
    for i in range(a.idle):
        Hostile(a.port, "idle", i, sel, tally)
    start = time.monotonic()
    end = start + a.seconds
    next_byte = start + a.read_every
    next_probe = start + min(1.0, a.probe_every)
    probes, failed, number = [], 0, 0
    while time.monotonic() < end:
        now = time.monotonic()
        for key, events in sel.select(timeout=max(0.0, min(next_byte, next_probe, end) - now)):
            client = key.data
            if events & selectors.EVENT_WRITE:
                client.writable()
            elif events & selectors.EVENT_READ:
                client.readable()
        now = time.monotonic()
        if now >= next_byte:
            next_byte += a.read_every
            for client in slow:
                client.take_a_byte()
        if now >= next_probe:
            # The probe blocks the hostile clients meanwhile, as long as it waits: that only
            # makes them gentler.
            took = probe(a.port, number)
            number += 1
            if took is None:
                failed += 1
            else:
                probes.append(took)
            next_probe = time.monotonic() + a.probe_every
    probes.sort()

    def at(q):
        return "%.1f ms" % (1000 * probes[min(len(probes) - 1, int(q * len(probes)))]) if probes else "-"

    print("probes: %d answered, %d failed (no page within %.0f s); p50 %s, p99 %s, max %s" %
          (len(probes), failed, PROBE_TIMEOUT, at(0.5), at(0.99), at(1.0)))
    print("hostile connections: {opened} opened, {cut} cut by the server, {answered} answered, "
          "{refused} refused at connect".format(**tally))
    return 1 if failed else 0


if __name__ == "__main__":
    raise SystemExit(main())
