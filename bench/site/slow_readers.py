#!/usr/bin/env python3
"""Slow readers: COUNT connections that each pipeline REQUESTS item requests and then read one
byte every 5 s. Watches lotsite (PID) meanwhile: when the server held none of them any more (its
open descriptors tell; a client cannot see a close behind the replies it has not read), counted
from the first one's requests, and the server's resident memory at its highest. Prints one line
of figures; exits 1 when the server still held one of them after WATCH seconds."""
import os
import socket
import sys
import time


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def open_files(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: slow_readers.py PORT PID COUNT REQUESTS WATCH_SECONDS")
    port, pid, count, requests, watch = (int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]),
                                         float(sys.argv[5]))
    baseline = open_files(pid)
    clients = []
    for i in range(count):
        s = socket.socket()
        s.connect(("127.0.0.1", port))
        s.setblocking(False)
        pipeline = b"".join(b"GET /aw-cgi/eBayISAPI.dll?ViewItem&item=%d HTTP/1.1\r\nHost: slow\r\n\r\n" % (1 + (i + k) % 5000)
                            for k in range(requests))
        try:
            sent = s.send(pipeline)
        except OSError:
            sent = 0
        clients.append({"socket": s, "sent": sent, "size": len(pipeline), "at": time.monotonic()})
    peak = rss_kb(pid)
    start = time.monotonic()
    next_byte = start
    all_cut = None  # when the server held none of them any more (its descriptors tell)
    while time.monotonic() - start < watch and all_cut is None:
        reading = time.monotonic() >= next_byte
        if reading:
            next_byte += 5.0
            for c in clients:
                try:
                    c["socket"].recv(1)
                except OSError:
                    pass  # waiting, or cut (a reset)
        peak = max(peak, rss_kb(pid))
        if open_files(pid) <= baseline:
            all_cut = time.monotonic() - clients[0]["at"]  # from the first one's requests: the longest
        time.sleep(0.05)
    for c in clients:
        c["socket"].close()
    print("slow readers: %d connections, %d requests pipelined each (%.0f%% of them sent); %s; "
          "lotsite peak resident memory %d kB" %
          (count, requests, 100.0 * sum(c["sent"] for c in clients) / sum(c["size"] for c in clients),
           "all cut after %.1f s" % all_cut if all_cut is not None else "NOT all cut after %.0f s" % watch, peak))
    return 0 if all_cut is not None else 1


if __name__ == "__main__":
    sys.exit(main())
