#!/usr/bin/env python3
"""Find in files beside ripgrep and grep -r, on the same files in the same run.

A generated site (PAGES pages of about PAGE_KB kilobytes in folders of a hundred, most UTF-8
with LF line ends, some with CR LF, some Latin-1 that says so, with style sheets and scripts
beside them) and Debian's HTML documentation under /usr/share/doc, when there is any. On each, a
literal word and a regular expression, letters compared without case, in the files the dialog
searches by default (*.htm *.html *.css *.js).

Velbrook's engine runs in bench/files_bench: from the start of the search until the last result
is handed over, the time to the first result, and the peak memory the search added. ripgrep and
grep write their lines to a pipe that is read to its end: wall time until the last byte, time to
the first byte, peak resident size of the process. Medians of the runs after the first (the
first, cold one, warms the page cache for all).

  find_in_files.py --bench build/bench/files_bench [--site DIR] [--pages 10000] [--page-kb 50]
                   [--docs /usr/share/doc] [--runs 4]
"""

import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import time

PATTERNS = ["*.htm", "*.html", "*.css", "*.js"]
WORDS = ("the of and a to in is was for on that with as by at from his her an are this which be "
         "river mountain garden window letter morning harbour lantern meadow orchard village "
         "journey summer winter autumn spring bridge castle forest island market station").split()


def paragraph(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words)).capitalize() + "."


def write_site(folder, pages, page_kb):
    """Writes the site unless it is there already with as many pages."""
    stamp = os.path.join(folder, ".complete")
    if os.path.exists(stamp) and open(stamp).read() == f"{pages} {page_kb}":
        return
    shutil.rmtree(folder, ignore_errors=True)
    rng = random.Random(1)
    blocks = [paragraph(rng, rng.randint(20, 60)) for _ in range(400)]
    for n in range(pages):
        sub = os.path.join(folder, f"section{n // 100:03d}")
        os.makedirs(sub, exist_ok=True)
        latin1 = n % 50 == 7
        charset = "iso-8859-1" if latin1 else "utf-8"
        lines = [f'<html><head><meta charset="{charset}"><title>Page {n}</title>',
                 '<link rel="stylesheet" href="../site.css"></head><body>']
        size = 0
        k = 0
        while size < page_kb * 1024:
            text = blocks[rng.randrange(len(blocks))]
            if k % 40 == 3:
                text += f' <span class="note-{k}">caf\u00e9</span>'
            if n % 97 == 5 and k == 10:
                text += " the quetzal flew over"
            line = f"<p>{text}</p>"
            lines.append(line)
            size += len(line) + 1
            k += 1
        lines.append("</body></html>")
        end = "\r\n" if n % 10 == 3 else "\n"
        data = end.join(lines) + end
        with open(os.path.join(sub, f"page{n:05d}.html"), "wb") as f:
            f.write(data.encode("latin-1" if latin1 else "utf-8"))
        if n % 100 == 0:
            with open(os.path.join(sub, "style.css"), "w") as f:
                f.write("".join(f".note-{k} {{ color: #{k:06x}; }}\n" for k in range(500)))
            with open(os.path.join(sub, "menu.js"), "w") as f:
                f.write("".join(f"function item{k}() {{ return {k}; }}\n" for k in range(500)))
    with open(stamp, "w") as f:
        f.write(f"{pages} {page_kb}")


def measure_command(argv):
    """Wall time to the first and the last byte of output, peak resident size, lines."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    first = None
    lines = 0
    while True:
        chunk = process.stdout.read1(1 << 16)
        if not chunk:
            break
        if first is None:
            first = time.perf_counter() - start
        lines += chunk.count(b"\n")
    last = time.perf_counter() - start
    _, _, usage = os.wait4(process.pid, 0)
    return {"first_ms": (first or last) * 1000, "last_ms": last * 1000,
            "peak_mb": usage.ru_maxrss / 1024, "matches": lines}


def rg(folder, text, regex):
    argv = ["rg", "--no-heading", "-n", "-i", "--no-ignore", "--no-messages"]
    for pattern in PATTERNS:
        argv += ["-g", pattern]
    return argv + ([] if regex else ["-F"]) + ["--", text, folder]


def grep(folder, text, regex):
    argv = ["grep", "-r", "-n", "-i", "-I", "-s"]
    argv += [f"--include={pattern}" for pattern in PATTERNS]
    return argv + (["-E"] if regex else ["-F"]) + ["--", text, folder]


def median_of(runs, key):
    rest = runs[1:] or runs
    return statistics.median(r[key] for r in rest)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True)
    parser.add_argument("--site", default="/tmp/velbrook-find-site")
    parser.add_argument("--pages", type=int, default=10000)
    parser.add_argument("--page-kb", type=int, default=50)
    parser.add_argument("--docs", default="/usr/share/doc")
    parser.add_argument("--runs", type=int, default=4)
    args = parser.parse_args()

    print(f"Writing the site ({args.pages} pages of about {args.page_kb} KB) in {args.site} ...", file=sys.stderr)
    write_site(args.site, args.pages, args.page_kb)
    corpora = [(f"site, {args.pages} pages", args.site, "quetzal", r'class="note-[0-9]+"')]
    if os.path.isdir(args.docs):
        corpora.append((args.docs + " (HTML)", args.docs, "deprecated", r'href="[^"]*\.css"'))

    rows = []
    for name, folder, word, expression in corpora:
        size = subprocess.run(["du", "-sh", "--apparent-size", folder], capture_output=True, text=True).stdout.split()[0]
        for kind, text, regex in (("literal", word, False), ("regular expression", expression, True)):
            ours = subprocess.run([args.bench, folder, text, "--runs", str(args.runs)] + (["--regex"] if regex else []),
                                  capture_output=True, text=True, check=True).stdout
            velbrook = [json.loads(line) for line in ours.splitlines()]
            peers = {"ripgrep": [], "grep -r": []}
            for _ in range(args.runs):
                peers["ripgrep"].append(measure_command(rg(folder, text, regex)))
                peers["grep -r"].append(measure_command(grep(folder, text, regex)))
            rg_last = median_of(peers["ripgrep"], "last_ms")
            v_last = median_of(velbrook, "last_ms")
            rows.append([f"{name} ({size})", f"{kind} `{text}`",
                         f"{v_last:.0f} ms ({v_last / rg_last:.2f}× rg)", f"{median_of(velbrook, 'first_ms'):.0f} ms",
                         f"+{max(r['peak_extra_mb'] for r in velbrook[1:] or velbrook):.0f} MB",
                         f"{velbrook[-1]['matches']} in {velbrook[-1]['files_matched']} of {velbrook[-1]['files_searched']} files",
                         f"{rg_last:.0f} ms", f"{median_of(peers['ripgrep'], 'first_ms'):.0f} ms",
                         f"{median_of(peers['ripgrep'], 'peak_mb'):.0f} MB", f"{peers['ripgrep'][-1]['matches']}",
                         f"{median_of(peers['grep -r'], 'last_ms'):.0f} ms", f"{median_of(peers['grep -r'], 'first_ms'):.0f} ms",
                         f"{median_of(peers['grep -r'], 'peak_mb'):.0f} MB", f"{peers['grep -r'][-1]['matches']}"])
            print(f"done: {name}, {kind}", file=sys.stderr)

    print(f"Medians of runs 2 to {args.runs}; {os.cpu_count()} processors.")
    print()
    print("| Files | Search | Velbrook, until the last result | first result | memory added | found "
          "| ripgrep | first line | peak | lines | grep -r | first line | peak | lines |")
    print("|---|---|--:|--:|--:|---|--:|--:|--:|--:|--:|--:|--:|--:|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
