#!/usr/bin/env python3
"""Opens pages as a user does and measures the whole process, beside other editors in the same run.

Each editor is started with the page on its command line under a virtual X display (Xvfb), and
watched from exec until its window is shown and it has settled (no processor time used for
SETTLE_SECONDS). Then it is killed, and what the kernel counted for it is read: processor time,
peak resident memory and minor page faults; the resident memory it held when settled is read
before the kill. Wall time runs from exec to the end of the last busy moment.

Runs go round the editors in turn, so a busy machine weighs on all of them alike; the first run of
each (the cold one) is shown beside the median of the others. Each run has a home folder of its
own, so that nothing one run leaves (settings, sessions, recovery files) changes the next.

A Velbrook that takes no page on its command line is given it through File, Open instead: the
window clicked, Ctrl+O, the name typed, Return. Its figures then include the file dialog, and
its wall time the waits between the keys, so that wall time is left out.

The accessibility bus is measured off and on:
  off  no session bus at all, and NO_AT_BRIDGE=1 for GTK: nothing to talk to;
  on   a session bus with the accessibility bus (at-spi-bus-launcher) and its status switched on
       (org.a11y.Status IsEnabled = true), as when a screen reader runs. Qt programs connect to it
       only then; GTK programs whenever the bus is there.
  reader  the same, with a stand-in for a screen reader registered for the events one listens to
       (objects, windows, focus, documents): toolkits send those only to a listener.

  whole_process.py --velbrook build/velbrook --pages DIR [--runs 5] [--also scite,featherpad]
                   [--bus off,on,reader]
"""

import argparse
import glob
import os
import resource
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

POLL_SECONDS = 0.005
SETTLE_SECONDS = 0.6
# Less than this in one poll counts as idle: a caret blinking, a timer ticking.
BUSY_NS_PER_POLL = 1_000_000
LONGEST_SECONDS = 60


def process_cpu_ns(pid):
    """Processor time of the process's living threads, in nanoseconds."""
    total = 0
    for path in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def window_shown(pid, env):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def wait_until_settled(child, env, start):
    """Waits until the process shows a window and has used no processor time for a while; gives
    the end of its last busy moment."""
    last_cpu = process_cpu_ns(child.pid)
    last_busy = time.monotonic()
    while True:
        time.sleep(POLL_SECONDS)
        now = time.monotonic()
        if child.poll() is not None:
            raise RuntimeError(f"{child.args[0]} ended by itself (exit {child.returncode})")
        cpu = process_cpu_ns(child.pid)
        if cpu - last_cpu > BUSY_NS_PER_POLL:
            last_busy = now
        last_cpu = cpu
        if now - last_busy >= SETTLE_SECONDS and window_shown(child.pid, env):
            return last_busy
        if now - start > LONGEST_SECONDS:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            raise RuntimeError(f"{child.args[0]} did not settle within {LONGEST_SECONDS} s")


def open_by_dialog(child, env, page, start):
    """File, Open as a user does it: the window clicked, Ctrl+O, the page's name typed, Return."""
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(child.pid)], env=env,
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", window, "300", "300", "click", "1"], env=env, check=True)
    subprocess.run(["xdotool", "key", "ctrl+o"], env=env, check=True)
    time.sleep(SETTLE_SECONDS)
    wait_until_settled(child, env, start)
    subprocess.run(["xdotool", "type", "--delay", "0", page], env=env, check=True)
    subprocess.run(["xdotool", "key", "Return"], env=env, check=True)
    time.sleep(POLL_SECONDS * 4)
    return wait_until_settled(child, env, start)


def run_once(command, page, env, by_dialog=False):
    """Starts the editor with the page, waits until it is shown and settled, kills it; gives the
    readings."""
    start = time.monotonic()
    child = subprocess.Popen(command + ([] if by_dialog else [page]), env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    last_busy = wait_until_settled(child, env, start)
    if by_dialog:
        last_busy = open_by_dialog(child, env, page, start)
    held_kb = status_kb(child.pid, "VmRSS:")
    os.killpg(child.pid, signal.SIGKILL)
    _, _, usage = os.wait4(child.pid, 0)
    child.returncode = -9
    return {
        "cpu_ms": (usage.ru_utime + usage.ru_stime) * 1000,
        "wall_ms": float("nan") if by_dialog else (last_busy - start) * 1000,
        # Megabytes of a million bytes, as the file's size is given.
        "peak_mb": usage.ru_maxrss * 1024 / 1e6,
        "held_mb": held_kb * 1024 / 1e6,
        "faults": usage.ru_minflt,
    }


class Display:
    """A virtual X display of its own for the run."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                        "-nolisten", "tcp"], pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            self.name = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.wait()


LISTENER = """
import dbus, sys
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib
DBusGMainLoop(set_as_default=True)
address = dbus.SessionBus().get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(dbus_interface='org.a11y.Bus')
bus = dbus.bus.BusConnection(address)
registry = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/registry')
for event in ('object:', 'window:', 'focus:', 'document:'):
    registry.RegisterEvent(event, dbus.Array([], signature='s'), '', dbus_interface='org.a11y.atspi.Registry')
bus.add_signal_receiver(lambda *args: None)
print('listening', flush=True)
GLib.MainLoop().run()
"""


class AccessibilityBus:
    """A session bus whose accessibility bus is switched on, as for a screen reader; with
    `listener`, a stand-in for the screen reader too (the system's Python, with its D-Bus and
    GLib modules)."""

    def __init__(self, listener=False):
        self.listener = None
        self.with_listener = listener

    def __enter__(self):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             check=True, capture_output=True, text=True).stdout.split()
        self.address, self.pid = out[0], int(out[1])
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                        "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        enabled = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                  "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Get",
                                  "org.a11y.Status", "IsEnabled"], env=env, check=True, capture_output=True,
                                 text=True).stdout
        if "true" not in enabled:
            raise RuntimeError("the accessibility bus did not switch on")
        if self.with_listener:
            # The registry is started on the stand-in's first call and now and then drops that
            # call while it starts: the stand-in is started again then.
            for attempt in range(3):
                self.listener = subprocess.Popen(["/usr/bin/python3", "-c", LISTENER], env=env,
                                                 stdout=subprocess.PIPE, text=True)
                if self.listener.stdout.readline().strip() == "listening":
                    break
                self.listener.kill()
                self.listener.wait()
                time.sleep(0.5)
            else:
                raise RuntimeError("the screen reader's stand-in did not start")
        return self

    def __exit__(self, *exc):
        if self.listener:
            self.listener.kill()
            self.listener.wait()
        # The bus launcher and its registry belong to this bus; they leave when it goes.
        os.kill(self.pid, signal.SIGTERM)


def base_environment(display, home):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("DBUS_", "AT_SPI", "QT_", "GTK_", "XDG_", "WAYLAND", "NO_AT_BRIDGE"))}
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(DISPLAY=display, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local/share"),
               LANG=os.environ.get("LANG", "C.UTF-8"))
    return env


def warm(values):
    return statistics.median(values[1:] or values[:1])


def describe(values, fmt):
    return f"{fmt(warm(values))} (first {fmt(values[0])})"


def ms(v):
    if v != v:
        return "—"
    return f"{v:.0f} ms" if v >= 10 else f"{v:.1f} ms"


def takes_page_argument(velbrook):
    """Whether this Velbrook opens a page given on its command line (it then knows --help)."""
    try:
        answer = subprocess.run([velbrook, "--help"], capture_output=True, text=True, timeout=10,
                                env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    except subprocess.TimeoutExpired:
        return False
    return answer.returncode == 0 and "usage" in answer.stdout.lower()


def print_targets(results, large_label, large_mb, buses):
    """The targets for the large page, each with what was measured."""
    def get(editor, label, bus, key):
        readings = results.get((editor, label, bus))
        return warm([r[key] for r in readings]) if readings else None

    lines = []
    for bus in buses:
        mine, scite = get("Velbrook", large_label, bus, "cpu_ms"), get("SciTE", large_label, bus, "cpu_ms")
        if scite is not None:
            lines.append((f"open {large_label}, bus {bus}: processor time {ms(mine)} ≤ SciTE's {ms(scite)}", mine <= scite))
        held, base = get("Velbrook", large_label, bus, "held_mb"), get("Velbrook", "small page", bus, "held_mb")
        lines.append((f"open {large_label}, bus {bus}: memory held by the whole process {held:.0f} MB "
                      f"≤ 3 × the file ({3 * large_mb:.0f} MB)", held <= 3 * large_mb))
        lines.append((f"open {large_label}, bus {bus}: memory held beyond the small page's {held - base:.0f} MB "
                      f"≤ 3 × the file", held - base <= 3 * large_mb))
        faults = get("Velbrook", large_label, bus, "faults")
        lines.append((f"open {large_label}, bus {bus}: {faults:,.0f} minor page faults ≤ 5,000", faults <= 5000))
        for key, what in (("cpu_ms", "processor time"), ("wall_ms", "wall time")):
            mine, scite = get("Velbrook", "small page", bus, key), get("SciTE", "small page", bus, key)
            if scite is not None and mine == mine:
                lines.append((f"start-up with a small page, bus {bus}: {what} {ms(mine)} ≤ SciTE's {ms(scite)}",
                              mine <= scite))
    for bus in buses:
        if bus != "off" and "off" in buses:
            on, off = get("Velbrook", large_label, bus, "cpu_ms"), get("Velbrook", large_label, "off", "cpu_ms")
            lines.append((f"open {large_label}: processor time with the bus {bus} {on / off:.2f} × off ≤ 1.2",
                          on <= 1.2 * off))
    print("\nTargets (Velbrook, medians):")
    for text, met in lines:
        print(f"- {text}: {'met' if met else '**not met**'}")


def mb(v):
    return f"{v:.0f} MB"


def count(v):
    return f"{v:,.0f}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velbrook", required=True)
    parser.add_argument("--pages", required=True, help="folder holding table.htm (the large page) and small.htm")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--also", default="scite,featherpad")
    parser.add_argument("--bus", default="off,on,reader")
    args = parser.parse_args()

    editors = {"Velbrook": [os.path.abspath(args.velbrook)]}
    names = {"scite": "SciTE", "featherpad": "FeatherPad"}
    for other in filter(None, args.also.split(",")):
        if shutil.which(other):
            editors[names.get(other, other)] = [other]
        else:
            print(f"{other} is not installed; left out", file=sys.stderr)
    large = os.path.join(args.pages, "table.htm")
    small = os.path.join(args.pages, "small.htm")
    pages = [("small page", small), (f"table {os.path.getsize(large) / 1e6:.0f} MB", large)]
    buses = args.bus.split(",")

    by_dialog = not takes_page_argument(editors["Velbrook"][0])
    if by_dialog:
        print("Velbrook takes no page on its command line: opening through File, Open", file=sys.stderr)

    results = {}
    with Display() as display, tempfile.TemporaryDirectory() as homes:
        for run in range(args.runs):
            for bus in buses:
                bus_context = AccessibilityBus(listener=bus == "reader") if bus != "off" else None
                if bus_context:
                    bus_context.__enter__()
                try:
                    for editor, command in editors.items():
                        for label, path in pages:
                            print(f"run {run + 1}/{args.runs}, bus {bus}: {editor} {label}", file=sys.stderr)
                            env = base_environment(display.name, tempfile.mkdtemp(dir=homes))
                            if bus_context:
                                env["DBUS_SESSION_BUS_ADDRESS"] = bus_context.address
                            else:
                                env["NO_AT_BRIDGE"] = "1"
                            reading = run_once(command, path, env, by_dialog and editor == "Velbrook")
                            results.setdefault((editor, label, bus), []).append(reading)
                finally:
                    if bus_context:
                        bus_context.__exit__(None, None, None)

    print(f"Whole process, {args.runs} runs each: the median of runs 2 to {args.runs}, the first run in brackets. "
          f"Settled: no processor time used for {SETTLE_SECONDS} s."
          + (" Velbrook opened the page through File, Open." if by_dialog else "") + "\n")
    print("| Page | Accessibility bus | Editor | Processor time | Wall time until settled | Peak memory "
          "| Memory held | Minor page faults |")
    print("|---|---|---|--:|--:|--:|--:|--:|")
    for label, _ in pages:
        for bus in buses:
            for editor in editors:
                readings = results[(editor, label, bus)]
                column = lambda key: [r[key] for r in readings]
                print(f"| {label} | {bus} | {editor} | {describe(column('cpu_ms'), ms)} "
                      f"| {describe(column('wall_ms'), ms)} | {describe(column('peak_mb'), mb)} "
                      f"| {describe(column('held_mb'), mb)} | {describe(column('faults'), count)} |")
    print_targets(results, pages[1][0], os.path.getsize(large) / 1e6, buses)


if __name__ == "__main__":
    main()
