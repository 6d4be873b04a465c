#!/usr/bin/python3
"""A static HTTP server for the media tests (HLS playlists and segments):
Python's own server on 127.0.0.1, on a port the system picks, serving
--dir. The bound port is written to --port-file once it listens. It ends on
SIGTERM, when its parent goes away, or after --lifetime seconds."""
import argparse
import functools
import http.server
import os
import signal
import sys
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--lifetime", type=int, default=300)
    args = parser.parse_args()

    handler = functools.partial(QuietHandler, directory=args.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    parent = os.getppid()

    def watch():
        waited = 0.0
        while waited < args.lifetime and os.getppid() == parent:
            threading.Event().wait(0.5)
            waited += 0.5
        server.shutdown()

    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    threading.Thread(target=watch, daemon=True).start()
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d\n" % server.server_address[1])
    os.rename(args.port_file + ".tmp", args.port_file)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
