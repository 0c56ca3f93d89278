#!/usr/bin/env python3
"""A loopback FTP site with explicit TLS, for the tests and benchmarks of the
download client: pyftpdlib (Debian's python3-pyftpdlib) on 127.0.0.1 only.

    ftp_site.py --root DIR --cert PEM --key PEM --user NAME:PASSWORD
                [--port N] [--cut NAME:BYTES] [--rate BYTES] [--log FILE]
                [--max SECONDS]

Prints the port it listens on, then serves until its standard input closes
(the test that started it ended or went away) or --max seconds passed.

Control and data connections must both be TLS. --cut makes the first
retrieval of NAME (relative to the user's folder) stop after BYTES bytes by
closing the session, as a line that breaks. --rate paces every retrieval to
about that many bytes a second (the site stands still meanwhile: one client
at a time), so that a transfer can be watched. --log appends one line per
command received (the password of PASS is never written).
"""

import argparse
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class CutFile:
    """A file object that ends the session after a number of bytes."""

    def __init__(self, file, limit, handler):
        self._file = file
        self._left = limit
        self._handler = handler
        self.name = file.name
        self.closed = False

    def read(self, size=-1):
        if self._left <= 0:
            # Drop the whole session: the client sees its transfer break.
            self._handler.close()
            return b""
        if size < 0 or size > self._left:
            size = self._left
        data = self._file.read(size)
        self._left -= len(data)
        return data

    def seek(self, *args):
        return self._file.seek(*args)

    def tell(self):
        return self._file.tell()

    def fileno(self):
        raise OSError("no sendfile for a cut file")

    def close(self):
        self.closed = True
        self._file.close()


class SiteDataHandler(TLS_DTPHandler):
    """A data connection that stays readable while its TLS handshake is
    being accepted: pyftpdlib 1.5.7 takes the client's hello on a fresh data
    connection for a hang-up and drops it (fixed upstream after 1.5.7)."""

    def readable(self):
        return self._ssl_accepting or super().readable()


class PacedFile:
    """A file object that hands out its bytes at a rate."""

    def __init__(self, file, rate):
        self._file = file
        self._rate = rate
        self.name = file.name
        self.closed = False

    def read(self, size=-1):
        chunk = max(1, min(self._rate // 10, 8192))
        if size < 0 or size > chunk:
            size = chunk
        data = self._file.read(size)
        if data:
            time.sleep(len(data) / self._rate)
        return data

    def seek(self, *args):
        return self._file.seek(*args)

    def tell(self):
        return self._file.tell()

    def fileno(self):
        raise OSError("no sendfile for a paced file")

    def close(self):
        self.closed = True
        self._file.close()


def make_handler(options):
    cuts = {}
    for entry in options.cut:
        name, _, count = entry.rpartition(":")
        cuts[name.lstrip("/")] = int(count)
    log_lock = threading.Lock()

    class SiteHandler(TLS_FTPHandler):
        dtp_handler = SiteDataHandler
        tls_control_required = True
        tls_data_required = True
        use_sendfile = False

        def pre_process_command(self, line, cmd, arg):
            if options.log:
                shown = "****" if cmd == "PASS" else arg
                with log_lock, open(options.log, "a") as out:
                    out.write("%s %s\n" % (cmd, shown or ""))
            return super().pre_process_command(line, cmd, arg)

        def ftp_RETR(self, file):
            home = os.path.realpath(self.fs.root)
            relative = os.path.relpath(os.path.realpath(file), home).replace(os.sep, "/")
            limit = cuts.pop(relative, None)
            if limit is None and not options.rate:
                return super().ftp_RETR(file)
            original = self.run_as_current_user

            def open_cut(function, *args, **kwargs):
                result = original(function, *args, **kwargs)
                if function == self.fs.open:
                    if options.rate:
                        result = PacedFile(result, options.rate)
                    if limit is not None:
                        result = CutFile(result, limit, self)
                return result

            self.run_as_current_user = open_cut
            try:
                return super().ftp_RETR(file)
            finally:
                self.run_as_current_user = original

    SiteHandler.certfile = options.cert
    SiteHandler.keyfile = options.key
    return SiteHandler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cut", action="append", default=[])
    parser.add_argument("--rate", type=int, default=0)
    parser.add_argument("--log")
    parser.add_argument("--max", type=float, default=600.0)
    options = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    for entry in options.user:
        name, _, password = entry.partition(":")
        authorizer.add_user(name, password, options.root, perm="elr")
    handler = make_handler(options)
    handler.authorizer = authorizer
    handler.banner = "loopback test site"
    handler.passive_ports = None

    server = FTPServer(("127.0.0.1", options.port), handler)
    server.max_cons = 32
    print(server.address[1], flush=True)

    stop = threading.Event()

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    deadline = time.monotonic() + options.max
    while not stop.is_set() and time.monotonic() < deadline:
        server.serve_forever(timeout=0.05, blocking=False, handle_exit=False)
    server.close_all()


if __name__ == "__main__":
    main()
