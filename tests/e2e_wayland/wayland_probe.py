#!/usr/bin/env python3
"""Small probes of the Wayland test session, each a subcommand:

  screenshot          asks the desktop portal for a non-interactive screenshot
                      and prints the file path of the uri it answers with
  png FILE X,Y...     prints an 8-bit PNG's size, WIDTHxHEIGHT, and its colour
                      at each point, #RRGGBB
  pointer             gives the seat a pointer device and holds it until ended:
                      a headless compositor has no input devices, and without
                      one no client is sent pointer events, not even those
                      of `swaymsg seat - cursor`
  window QUERY [SECONDS [PID]]
                      prints the content area "x y width height" of the first
                      visible view of sway's ($SWAYSOCK) that matches QUERY,
                      conditions joined by commas: "title=TEXT", "fullscreen",
                      "focused"; waits up to SECONDS for one, and no longer
                      than process PID runs
  gone QUERY [SECONDS [PID]]
                      waits up to SECONDS until no visible view matches

Exits non-zero, with the reason on stderr, when there is nothing to print.
"""
import json
import os
import socket
import struct
import subprocess
import sys
import time
import urllib.parse
import zlib


def screenshot(timeout_seconds=20):
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    token = "tintel_e2e"
    sender = bus.get_unique_name()[1:].replace(".", "_")
    request = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender, token)
    loop = GLib.MainLoop()
    answer = {}

    def on_response(_bus, _sender, _path, _interface, _signal, parameters):
        code, results = parameters.unpack()
        answer["code"] = code
        answer["results"] = results
        loop.quit()

    # Subscribed before the call: the answer may come before the call returns.
    bus.signal_subscribe("org.freedesktop.portal.Desktop", "org.freedesktop.portal.Request",
                         "Response", request, None, Gio.DBusSignalFlags.NONE, on_response)
    options = {"handle_token": GLib.Variant("s", token),
               "interactive": GLib.Variant("b", False)}
    bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                  "org.freedesktop.portal.Screenshot", "Screenshot",
                  GLib.Variant("(sa{sv})", ("", options)), GLib.VariantType("(o)"),
                  Gio.DBusCallFlags.NONE, timeout_seconds * 1000, None)
    GLib.timeout_add_seconds(timeout_seconds, loop.quit)
    loop.run()
    if "code" not in answer:
        sys.exit("no Response from the portal within %d s" % timeout_seconds)
    if answer["code"] != 0:
        sys.exit("the portal answered %d: %r" % (answer["code"], answer["results"]))
    uri = answer["results"].get("uri", "")
    if not uri.startswith("file://"):
        sys.exit("the portal's answer has no file uri: %r" % answer["results"])
    print(urllib.parse.unquote(urllib.parse.urlparse(uri).path))


def png(path, points):
    """Prints the picture's size and the colour at each point. Rows are undone
    only as far right as the rightmost point: no filter looks further right,
    and a whole screen in pure Python takes seconds."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s is no PNG" % path)
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit("%s: only 8-bit RGB or RGBA without interlacing is read" % path)
    points = [tuple(map(int, point.split(","))) for point in points]
    if any(not (0 <= x < width and 0 <= y < height) for x, y in points):
        sys.exit("a point lies outside the %dx%d picture" % (width, height))
    raw = zlib.decompress(idat)
    stride = width * channels
    used = (max(x for x, _ in points) + 1) * channels
    rows, previous = [], bytearray(used)
    for row in range(max(y for _, y in points) + 1):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + used])
        for i in range(used):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 0xFF
        rows.append(line)
        previous = line
    print("%dx%d" % (width, height),
          *("#%02X%02X%02X" % tuple(rows[y][x * channels:x * channels + 3]) for x, y in points))


def wayland_message(sender, opcode, arguments=b""):
    return struct.pack("=II", sender, (8 + len(arguments)) << 16 | opcode) + arguments


def wayland_string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def pointer():
    """Speaks the Wayland wire format itself: no client library needed."""
    path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    display, registry, callback, manager, device = 1, 2, 3, 4, 5
    # wl_display.get_registry, then wl_display.sync: its done marks the end of the globals.
    connection.sendall(wayland_message(display, 1, struct.pack("=I", registry)) +
                       wayland_message(display, 0, struct.pack("=I", callback)))
    received, manager_name = b"", None
    while True:
        chunk = connection.recv(65536)
        if not chunk:
            sys.exit("the compositor closed the connection")
        received += chunk
        while len(received) >= 8:
            sender, header = struct.unpack_from("=II", received)
            size = header >> 16
            if len(received) < size:
                break
            body, received = received[8:size], received[size:]
            if sender == registry and header & 0xFFFF == 0:  # wl_registry.global
                name, length = struct.unpack_from("=II", body)
                interface = body[8:8 + length - 1].decode()
                if interface == "zwlr_virtual_pointer_manager_v1":
                    manager_name = name
            elif sender == display and header & 0xFFFF == 0:  # wl_display.error
                sys.exit("the compositor refused a request: %r" % body)
            elif sender == callback:
                if manager_name is None:
                    sys.exit("the compositor offers no virtual pointers")
                # wl_registry.bind, then the manager's create_virtual_pointer on the default seat.
                connection.sendall(
                    wayland_message(registry, 0, struct.pack("=I", manager_name) +
                                    wayland_string("zwlr_virtual_pointer_manager_v1") +
                                    struct.pack("=II", 1, manager)) +
                    wayland_message(manager, 0, struct.pack("=II", 0, device)))
                callback = None
                print("pointer ready", flush=True)
        if callback is None and not received:
            break
    # Held until the compositor goes or the process is ended.
    while connection.recv(65536):
        pass


def views(node):
    if node.get("pid") and node.get("visible"):
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)


def matches(view, query):
    for condition in query.split(","):
        if condition == "fullscreen":
            found = view.get("fullscreen_mode", 0) != 0
        elif condition == "focused":
            found = view.get("focused", False)
        elif condition.startswith("title="):
            found = view.get("name") == condition[len("title="):]
        else:
            sys.exit("unknown condition %r" % condition)
        if not found:
            return False
    return True


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] in "ZX"
    except FileNotFoundError:
        return True


def window(query, seconds=0, pid=None, present=True):
    """Polls in one process: a shell loop would start Python ten times a
    second, time that the program under test needs on a small machine."""
    deadline = time.monotonic() + seconds
    while True:
        tree = json.loads(subprocess.run(["swaymsg", "-t", "get_tree", "-r"], check=True,
                                         capture_output=True, text=True).stdout)
        found = next((view for view in views(tree) if matches(view, query)), None)
        if found and present:
            rect, content = found["rect"], found["window_rect"]
            print(rect["x"] + content["x"], rect["y"] + content["y"],
                  content["width"], content["height"])
            return
        if not found and not present:
            return
        if pid is not None and ended(pid):
            sys.exit("the program ended")
        if time.monotonic() >= deadline:
            sys.exit("%s %r after %d s" % ("no visible view matches" if present else "still a view matches",
                                           query, seconds))
        time.sleep(0.1)


def main(args):
    if args[:1] == ["screenshot"] and len(args) == 1:
        screenshot()
    elif args[:1] == ["png"] and len(args) >= 3:
        png(args[1], args[2:])
    elif args[:1] == ["pointer"] and len(args) == 1:
        pointer()
    elif args[:1] in (["window"], ["gone"]) and 2 <= len(args) <= 4:
        window(args[1], *map(int, args[2:]), present=args[0] == "window")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
