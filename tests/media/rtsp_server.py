#!/usr/bin/python3
"""An RTSP server for the media tests: Debian's GStreamer RTSP server on
127.0.0.1, on a port the system picks, serving

  /live   H.264 (320x240, 25 frames a second) and G.711 A-law audio, live
  /h265   H.265 only, live
  /bars   H.264 only (320x240), live: the seven colour bars of the SMPTE
          pattern at full strength across the top two thirds
  /aac    AAC audio only (MPEG-4 generic payload), live
  /mjpeg  Motion JPEG video only, live
  /straight  the /live stream under a second name
  /busy   H.264 only (320x240) of noise at about 500 KB a second, live: a
          recording fills its buffers at once
  /file   the MP4 file given with --file (seekable), when one is given
  /fastfile  the same file sent as fast as the connection takes it (no
          clock: the server does not pace it), for throughput
  /NAME   each MP4 file given with --clip NAME=PATH, served as /file is
  /talk   G.711 A-law audio with an ONVIF audio back channel, when --talk-file
          is given: what a client sends on the back channel (PCMA in RTP) is
          written, depayloaded, to that file

with Digest or Basic authentication when --user is given (the password
from --password, or from the first line of --password-file, for a caller
that must not keep it in its own memory); each line of --users
("user<TAB>password", UTF-8) is a further user. With --auth-log, each request
that carried an Authorization line is appended to that file as "ok " or
"refused " and the line's value, as the server judged it. With --request-log,
each PLAY, PAUSE, TEARDOWN, GET_PARAMETER and OPTIONS the server carried out
is appended to that file as one line: the method and the path, then the
request's Scale and Speed headers where it has them ("PLAY /file Speed: 2.000"). With
--session-timeout the server's sessions time out after that many seconds
(60 by default). With --unshared every client gets a pipeline of its own
(a slow client then holds up no other). The bound port is written to
--port-file once the server listens. It ends on SIGTERM, when its
parent goes away, or after --lifetime seconds.

Exit code 77: the GStreamer Python bindings or plugins are missing.
"""
import argparse
import os
import signal
import sys

try:
    import gi

    gi.require_version("Gst", "1.0")
    gi.require_version("GstRtsp", "1.0")
    gi.require_version("GstRtspServer", "1.0")
    from gi.repository import GLib, Gst, GstRtsp, GstRtspServer
except (ImportError, ValueError) as error:
    print("GStreamer RTSP server not available: %s" % error, file=sys.stderr)
    sys.exit(77)

# The parameter sets go aggregated with the key frame that follows them.
LIVE = (
    "( videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 "
    "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 bitrate=500 "
    "! rtph264pay name=pay0 pt=96 config-interval=1 aggregate-mode=zero-latency "
    "audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1 "
    "! alawenc ! rtppcmapay name=pay1 pt=8 )"
)
BUSY = (
    "( videotestsrc is-live=true pattern=snow ! video/x-raw,width=320,height=240,framerate=25/1 "
    "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 bitrate=4000 "
    "! rtph264pay name=pay0 pt=96 config-interval=1 aggregate-mode=zero-latency )"
)
H265 = (
    "( videotestsrc is-live=true ! video/x-raw,width=320,height=240,framerate=25/1 "
    "! x265enc tune=zerolatency speed-preset=ultrafast key-int-max=25 "
    "! rtph265pay name=pay0 pt=96 config-interval=1 )"
)
BARS = (
    "( videotestsrc is-live=true pattern=smpte100 ! video/x-raw,width=320,height=240,framerate=25/1 "
    "! x264enc tune=zerolatency speed-preset=ultrafast key-int-max=25 bitrate=800 "
    "! rtph264pay name=pay0 pt=96 config-interval=1 )"
)
AAC = (
    "( audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=16000,channels=1 ! voaacenc "
    "! rtpmp4gpay name=pay0 pt=97 )"
)
MJPEG = (
    "( videotestsrc is-live=true ! video/x-raw,format=I420,width=320,height=240,framerate=25/1 ! jpegenc "
    "! rtpjpegpay name=pay0 pt=26 )"
)
# A talk client may set up the back channel alone, as cameras allow: the
# audio it does not take must not stop the media (the tee lets it go unlinked).
TALK = (
    "( audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=8000,channels=1 "
    "! alawenc ! tee allow-not-linked=true ! rtppcmapay name=pay0 pt=8 )"
)
# Appended: every back-channel session writes the same file, which only grows.
BACKCHANNEL = (
    '( capsfilter caps="application/x-rtp, media=audio, payload=8, clock-rate=8000, encoding-name=PCMA" '
    'name=depay_backchannel ! rtppcmadepay ! filesink location=%s append=true async=false sync=false buffer-mode=2 )'
)
FILE = "( filesrc location=%s ! qtdemux name=d d.video_0 ! queue ! h264parse ! rtph264pay name=pay0 pt=96 )"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--udp-base", type=int, required=True, help="first port of the server's RTP range")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--password-file", help="the password on the file's first line, instead of --password")
    parser.add_argument("--auth", choices=["digest", "basic"], default="digest")
    parser.add_argument("--file")
    parser.add_argument("--clip", action="append", default=[], help="NAME=PATH, served as /NAME")
    parser.add_argument("--talk-file")
    parser.add_argument("--lifetime", type=int, default=600)
    parser.add_argument("--request-log")
    parser.add_argument("--session-timeout", type=int)
    parser.add_argument("--unshared", action="store_true")
    parser.add_argument("--users", help="further users, one \"user<TAB>password\" a line")
    parser.add_argument("--auth-log")
    args = parser.parse_args()
    if args.password_file:
        with open(args.password_file) as source:
            args.password = source.readline().rstrip("\n")

    Gst.init(None)
    for element in ("x264enc", "alawenc", "rtph264pay", "rtppcmapay", "videotestsrc", "x265enc", "voaacenc",
                    "rtpmp4gpay", "jpegenc", "rtpjpegpay"):
        if Gst.ElementFactory.find(element) is None:
            print("GStreamer element %s missing" % element, file=sys.stderr)
            sys.exit(77)

    # The ONVIF server answers the back-channel "Require" of a talk client.
    server = GstRtspServer.RTSPOnvifServer() if args.talk_file else GstRtspServer.RTSPServer()
    server.set_address("127.0.0.1")
    server.set_service("0")
    # The server's RTP and RTCP sockets on loopback too.
    pool = GstRtspServer.RTSPAddressPool()
    pool.add_range("127.0.0.1", "127.0.0.1", args.udp_base, args.udp_base + 199, 0)

    mounts = server.get_mount_points()
    launches = {"/live": LIVE, "/h265": H265, "/straight": LIVE, "/busy": BUSY, "/bars": BARS, "/aac": AAC, "/mjpeg": MJPEG}
    if args.file:
        launches["/file"] = FILE % args.file
        launches["/fastfile"] = FILE % args.file
    clips = ["/" + clip.split("=", 1)[0] for clip in args.clip]
    for clip in args.clip:
        name, path = clip.split("=", 1)
        launches["/" + name] = FILE % path
    if args.talk_file:
        launches["/talk"] = TALK
    for path, launch in launches.items():
        if path == "/talk":
            factory = GstRtspServer.RTSPOnvifMediaFactory()
            factory.set_backchannel_launch(BACKCHANNEL % args.talk_file)
            factory.set_media_gtype(GstRtspServer.RTSPOnvifMedia.__gtype__)
        else:
            factory = GstRtspServer.RTSPMediaFactory()
        factory.set_launch(launch)
        factory.set_shared(not args.unshared and path not in ["/file", "/fastfile", "/talk"] + clips)
        if path == "/fastfile":
            # Without a clock the pipeline runs as fast as its sinks take it.
            factory.connect("media-configure", lambda _f, media: media.get_element().get_parent().use_clock(None))
        factory.set_address_pool(pool)
        if args.user:
            factory.add_role_from_structure(
                Gst.Structure.from_string(
                    "user, media.factory.access=(boolean)true, media.factory.construct=(boolean)true"
                )[0]
            )
        mounts.add_factory(path, factory)

    auth_log = open(args.auth_log, "a", buffering=1, encoding="utf-8", errors="backslashreplace") if args.auth_log else None

    class LoggedAuth(GstRtspServer.RTSPAuth):
        """The server's own check of every answer, each one written down."""

        def do_authenticate(self, context):
            taken = GstRtspServer.RTSPAuth.do_authenticate(self, context)
            result, value = context.request.get_header(GstRtsp.RTSPHeaderField.AUTHORIZATION, 0)
            if result == GstRtsp.RTSPResult.OK:
                auth_log.write("%s %s\n" % ("ok" if taken and context.token is not None else "refused", value))
            return taken

    if args.user:
        auth = LoggedAuth() if auth_log else GstRtspServer.RTSPAuth()
        token = GstRtspServer.RTSPToken()
        token.set_string("media.factory.role", "user")
        users = [(args.user, args.password or "")]
        if args.users:
            with open(args.users, encoding="utf-8") as source:
                users += [tuple(line.rstrip("\n").split("\t", 1)) for line in source if line.strip("\n")]
        for user, password in users:
            if args.auth == "digest":
                auth.add_digest(user, password, token)
            else:
                auth.add_basic(GstRtspServer.RTSPAuth.make_basic(user, password), token)
        auth.set_supported_methods(
            GstRtsp.RTSPAuthMethod.DIGEST if args.auth == "digest" else GstRtsp.RTSPAuthMethod.BASIC
        )
        server.set_auth(auth)

    log = open(args.request_log, "a", buffering=1) if args.request_log else None

    def logged(method):
        def handler(_client, context):
            line = "%s %s" % (method, context.uri.abspath if context.uri else "-")
            for name, field in (("Scale", GstRtsp.RTSPHeaderField.SCALE), ("Speed", GstRtsp.RTSPHeaderField.SPEED)):
                result, value = context.request.get_header(field, 0)
                if result == GstRtsp.RTSPResult.OK:
                    line += " %s: %s" % (name, value)
            log.write(line + "\n")

        return handler

    def timed(_client, session):
        session.set_timeout(args.session_timeout)

    def connected(_server, client):
        if log:
            for method in ("PLAY", "PAUSE", "TEARDOWN", "GET_PARAMETER", "OPTIONS"):
                client.connect(method.lower().replace("_", "-") + "-request", logged(method))
        if args.session_timeout:
            client.connect("new-session", timed)

    server.connect("client-connected", connected)

    if server.attach(None) == 0:
        print("cannot listen", file=sys.stderr)
        sys.exit(1)
    loop = GLib.MainLoop()
    parent = os.getppid()

    def watch():
        if os.getppid() != parent:
            loop.quit()
        return True

    GLib.timeout_add(500, watch)
    GLib.timeout_add_seconds(args.lifetime, loop.quit)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d\n" % server.get_bound_port())
    os.rename(args.port_file + ".tmp", args.port_file)
    loop.run()


if __name__ == "__main__":
    main()
