#!/usr/bin/env python3
"""Many pages in one window, measured on the whole process beside Geany in the same run.

Rows:
  30 pages named on the command line: processor time and wall time until the window has settled,
      peak memory and memory held, beside Geany with the same 30 pages.
  the same, then every tab shown once (Ctrl+PgDown 29 times, each followed by a settle), so that
      every page is loaded: memory held per page beyond one page.
  start-up with a session of 30 pages against start-up with one page: wall time until settled.

Each run has a home of its own; runs go round the editors in turn. The pages are 1 MB tables
written here. See whole_process.py for what "settled" means.

  tabs_process.py --velbrook build-bench/velbrook [--runs 5] [--pages 30] [--also geany]
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from whole_process import (Display, base_environment, describe, mb, ms, run_once, status_kb,
                           wait_until_settled, warm)

PAGE_BYTES = 1_000_000


def write_pages(folder, count):
    """1 MB pages of a table, each a different name in one folder."""
    # Each row is the target of its own link, so the page checks clean.
    row = "<tr id=\"r{0}\"><td>cell</td><td><a href=\"#r{0}\">row {0}</a></td><td>text of the row</td></tr>\n"
    paths = []
    for n in range(count):
        lines = ["<!DOCTYPE html>\n<html><head><title>Page %d</title></head>\n<body><table>\n" % n]
        size = len(lines[0])
        r = 0
        while size < PAGE_BYTES:
            line = row.format(r)
            lines.append(line)
            size += len(line)
            r += 1
        lines.append("</table></body></html>\n")
        path = os.path.join(folder, "page%02d.htm" % n)
        with open(path, "w") as f:
            f.writelines(lines)
        paths.append(path)
    return paths


def visit_every_tab(child, env, start, count):
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(child.pid)], env=env,
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["xdotool", "mousemove", "--window", window, "300", "300", "click", "1"], env=env, check=True)
    for _ in range(count - 1):
        subprocess.run(["xdotool", "key", "ctrl+Next"], env=env, check=True)
        wait_until_settled(child, env, start)


def run_visiting(command, pages, env):
    """Starts the editor with the pages, shows every tab once, settles; gives the readings."""
    start = time.monotonic()
    child = subprocess.Popen(command + pages, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    wait_until_settled(child, env, start)
    visit_every_tab(child, env, start, len(pages))
    held_kb = status_kb(child.pid, "VmRSS:")
    os.killpg(child.pid, signal.SIGKILL)
    _, _, usage = os.wait4(child.pid, 0)
    return {"cpu_ms": (usage.ru_utime + usage.ru_stime) * 1000, "wall_ms": float("nan"),
            "peak_mb": usage.ru_maxrss * 1024 / 1e6, "held_mb": held_kb * 1024 / 1e6}


def session_home(velbrook, pages, display, homes):
    """A home whose settings hold a session of `pages`: the program is started with them and left
    until its session is written (within two seconds of a change), then killed."""
    home = tempfile.mkdtemp(dir=homes)
    env = base_environment(display, home)
    env["NO_AT_BRIDGE"] = "1"
    start = time.monotonic()
    child = subprocess.Popen([velbrook, "--new-window"] + pages, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    wait_until_settled(child, env, start)
    time.sleep(3)
    os.killpg(child.pid, signal.SIGKILL)
    child.wait()
    confs = [os.path.join(folder, "velbrook.conf") for folder, _, files in os.walk(home) if "velbrook.conf" in files]
    if not confs:
        raise RuntimeError("no settings file was written")
    with open(confs[0]) as f:
        if "session" not in f.read():
            raise RuntimeError("the settings hold no session")
    return home


def copy_home(template, homes):
    home = tempfile.mkdtemp(dir=homes)
    shutil.copytree(template, home, dirs_exist_ok=True)
    return home


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velbrook", required=True)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--pages", type=int, default=30)
    parser.add_argument("--also", default="geany")
    args = parser.parse_args()

    velbrook = os.path.abspath(args.velbrook)
    editors = {"Velbrook": [velbrook, "--new-window"]}
    for other in filter(None, args.also.split(",")):
        if shutil.which(other):
            # Geany: a fresh configuration each run (its home), no socket shared with another run.
            editors[other.capitalize()] = [other, "--new-instance"] if other == "geany" else [other]
        else:
            print(f"{other} is not installed; left out", file=sys.stderr)

    results = {}
    with Display() as display, tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "pages")
        homes = os.path.join(work, "homes")
        os.makedirs(folder)
        os.makedirs(homes)
        pages = write_pages(folder, args.pages)
        many_session = session_home(velbrook, pages, display.name, homes)
        one_session = session_home(velbrook, pages[:1], display.name, homes)

        def env_for(home):
            env = base_environment(display.name, home)
            env["NO_AT_BRIDGE"] = "1"
            return env

        for run in range(args.runs):
            print(f"run {run + 1}/{args.runs}", file=sys.stderr)
            for editor, command in editors.items():
                reading = run_once(command + pages[:-1], pages[-1], env_for(tempfile.mkdtemp(dir=homes)))
                results.setdefault(("named", editor), []).append(reading)
                reading = run_once(command, pages[0], env_for(tempfile.mkdtemp(dir=homes)))
                results.setdefault(("one", editor), []).append(reading)
                reading = run_visiting(command, pages, env_for(tempfile.mkdtemp(dir=homes)))
                results.setdefault(("visited", editor), []).append(reading)
            # A start with no page named reopens the session kept in the home.
            for label, template in (("session of 30", many_session), ("session of 1", one_session)):
                home = copy_home(template, homes)
                start = time.monotonic()
                child = subprocess.Popen([velbrook, "--new-window"], env=env_for(home), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
                last_busy = wait_until_settled(child, env_for(home), start)
                held_kb = status_kb(child.pid, "VmRSS:")
                os.killpg(child.pid, signal.SIGKILL)
                _, _, usage = os.wait4(child.pid, 0)
                results.setdefault((label, "Velbrook"), []).append(
                    {"cpu_ms": (usage.ru_utime + usage.ru_stime) * 1000, "wall_ms": (last_busy - start) * 1000,
                     "peak_mb": usage.ru_maxrss * 1024 / 1e6, "held_mb": held_kb * 1024 / 1e6})

    n = args.pages
    print(f"Whole process, {args.runs} runs each, {n} pages of {PAGE_BYTES / 1e6:.0f} MB: the median of runs 2 to "
          f"{args.runs}, the first run in brackets. Settled: no processor time used for 0.6 s.\n")
    print("| What | Editor | Processor time | Wall time until settled | Peak memory | Memory held |")
    print("|---|---|--:|--:|--:|--:|")
    rows = [("named", f"{n} pages named on the command line"), ("one", "one page named on the command line"),
            ("visited", f"{n} pages named, then every tab shown once"),
            ("session of 30", f"start with no page named: a session of {n} pages"),
            ("session of 1", "start with no page named: a session of one page")]
    for key, label in rows:
        for editor in editors:
            readings = results.get((key, editor))
            if not readings:
                continue
            column = lambda k: [r[k] for r in readings]
            print(f"| {label} | {editor} | {describe(column('cpu_ms'), ms)} | {describe(column('wall_ms'), ms)} "
                  f"| {describe(column('peak_mb'), mb)} | {describe(column('held_mb'), mb)} |")

    def w(key, editor, field):
        return warm([r[field] for r in results[(key, editor)]])

    print("\nTargets:")
    if ("named", "Geany") in results:
        ours, theirs = w("named", "Velbrook", "cpu_ms"), w("named", "Geany", "cpu_ms")
        print(f"- {n} pages named, processor time until settled at most Geany's: {ours:.0f} ms against "
              f"{theirs:.0f} ms: {'met' if ours <= theirs else 'NOT met'}")
    per_tab = (w("visited", "Velbrook", "held_mb") - w("one", "Velbrook", "held_mb")) / (n - 1)
    limit = 3 * PAGE_BYTES / 1e6 + 2
    print(f"- each idle tab, every tab shown once, holds at most 3 x its page + 2 MB ({limit:.0f} MB): "
          f"{per_tab:.1f} MB a tab: {'met' if per_tab <= limit else 'NOT met'}")
    many, one = w("session of 30", "Velbrook", "wall_ms"), w("session of 1", "Velbrook", "wall_ms")
    print(f"- start-up with a {n}-page session at most 1.5 x start-up with one page: {many:.0f} ms against "
          f"{one:.0f} ms ({many / one:.2f} x): {'met' if many <= 1.5 * one else 'NOT met'}")


if __name__ == "__main__":
    main()
