#!/usr/bin/python3
"""An RTMP server for the media tests: Debian's nginx with its RTMP module
on 127.0.0.1, on a port free at run time, fed by ffmpeg with an H.264 and AAC
test stream published as rtmp://127.0.0.1:PORT/live/test.

The port is written to --port-file once the stream can be played. It ends on
SIGTERM, when its parent goes away, or after --lifetime seconds.

Exit code 77: nginx, its RTMP module or ffmpeg is missing.
"""
import argparse
import os
import shutil
import signal
import socket
import subprocess
import sys
import time

MODULE = "/usr/lib/nginx/modules/ngx_rtmp_module.so"
CONF = """load_module %(module)s;
error_log %(dir)s/error.log info;
pid %(dir)s/nginx.pid;
daemon off;
master_process off;
events { worker_connections 64; }
rtmp {
    server {
        listen 127.0.0.1:%(port)d;
        application live { live on; }
    }
}
"""


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=0.5):
            return True
    except OSError:
        return False


def published(log, feeder, timeout=25):
    """Waits until nginx's log tells that the publisher is on."""
    deadline = time.time() + timeout
    while time.time() < deadline and feeder.poll() is None:
        try:
            with open(log) as text:
                if "publish: name='test'" in text.read():
                    return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--dir", required=True, help="a directory of the test's own")
    parser.add_argument("--lifetime", type=int, default=600)
    args = parser.parse_args()

    nginx = shutil.which("nginx") or "/usr/sbin/nginx"
    ffmpeg = shutil.which("ffmpeg")
    if not os.path.exists(nginx) or not os.path.exists(MODULE) or ffmpeg is None:
        print("nginx with its RTMP module, or ffmpeg, missing", file=sys.stderr)
        sys.exit(77)

    children = []

    def stop(*_, code=0):
        for child in reversed(children):
            if child.poll() is None:
                child.terminate()
        for child in children:
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
        sys.exit(code)

    signal.signal(signal.SIGTERM, stop)
    parent = os.getppid()

    for _ in range(5):
        port = free_port()
        conf = os.path.join(args.dir, "nginx.conf")
        with open(conf, "w") as out:
            out.write(CONF % {"module": MODULE, "dir": args.dir, "port": port})
        server = subprocess.Popen(
            [nginx, "-p", args.dir, "-e", os.path.join(args.dir, "error.log"), "-c", conf],
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        deadline = time.time() + 5
        while time.time() < deadline and server.poll() is None and not listening(port):
            time.sleep(0.05)
        if server.poll() is None and listening(port):
            children.append(server)
            break
        server.kill()
        server.wait()
    else:
        print("nginx did not listen", file=sys.stderr)
        sys.exit(1)

    feeder = subprocess.Popen(
        [ffmpeg, "-hide_banner", "-loglevel", "error", "-re",
         "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25",
         "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100",
         "-c:v", "libx264", "-preset", "ultrafast", "-tune", "zerolatency", "-g", "25",
         "-c:a", "aac", "-t", str(args.lifetime),
         "-f", "flv", "rtmp://127.0.0.1:%d/live/test" % port],
        stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL,
        stderr=open(os.path.join(args.dir, "ffmpeg.log"), "w"),
    )
    children.append(feeder)
    # The stream can be played once nginx took its publisher.
    if not published(os.path.join(args.dir, "error.log"), feeder):
        print("ffmpeg did not publish the stream", file=sys.stderr)
        stop(code=1)
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d\n" % port)
    os.rename(args.port_file + ".tmp", args.port_file)

    deadline = time.time() + args.lifetime
    while time.time() < deadline and os.getppid() == parent and feeder.poll() is None:
        time.sleep(0.2)
    stop()


if __name__ == "__main__":
    main()
