#!/usr/bin/env python3
"""Slow clients for the soak: COUNT connections that each send an HTTP request a byte a second,
for SECONDS; a connection the server cuts is opened again. Prints what became of them."""
import errno
import selectors
import socket
import sys
import time

REQUEST = b"GET /aw-cgi/eBayISAPI.dll?ViewItem&item=1 HTTP/1.1\r\nHost: soak\r\n\r\n"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: slow_clients.py PORT COUNT SECONDS")
    port, count, seconds = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    tally = {"opened": 0, "cut": 0, "reset": 0, "answered": 0, "refused": 0}
    sel = selectors.DefaultSelector()
    sent = {}

    def open_one():
        s = socket.socket()
        try:
            s.connect(("127.0.0.1", port))
        except OSError:
            tally["refused"] += 1
            s.close()
            return
        s.setblocking(False)
        sel.register(s, selectors.EVENT_READ)
        sent[s] = 0
        tally["opened"] += 1

    def drop(s, outcome):
        tally[outcome] += 1
        sel.unregister(s)
        del sent[s]
        s.close()
        open_one()

    for _ in range(count):
        open_one()
    end = time.monotonic() + seconds
    next_byte = time.monotonic()
    while time.monotonic() < end:
        for key, _ in sel.select(timeout=max(0.0, min(next_byte, end) - time.monotonic())):
            s = key.fileobj
            try:
                data = s.recv(65536)
                drop(s, "answered" if data else "cut")
            except OSError as e:
                drop(s, "reset" if e.errno == errno.ECONNRESET else "refused")
        if time.monotonic() >= next_byte:
            next_byte += 1.0
            for s in list(sent):
                try:
                    s.send(REQUEST[sent[s] % len(REQUEST):][:1])
                    sent[s] += 1
                except OSError:
                    drop(s, "reset")
    # A byte sent just as the server cut the connection is met by a reset: cut all the same.
    print("slow clients: {opened} connections opened, {cuts} cut by the server ({reset} of them seen as a "
          "reset), {answered} answered, {refused} refused".format(cuts=tally["cut"] + tally["reset"], **tally))
    return 0 if tally["answered"] == 0 and tally["refused"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
