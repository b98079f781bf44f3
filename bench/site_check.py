#!/usr/bin/env python3
"""Check site beside linkchecker, on the same folders in the same run.

Folders: a generated site (--pages pages, about 40 KB each, with links, anchors, images and
some broken ones) and a copy of the HTML under /usr/share/doc. Each is checked by Velbrook's
site check until its last result and by linkchecker (local files only, outside links not
checked); the times are printed, and so are the broken local links and anchors that one of the
two found and the other did not. linkchecker reports a broken address once however many pages
hold it, so the two are compared by what is broken: the missing file's name, or the page's name
and the anchor missing in it.

    python3 bench/site_check.py --bench build-bench/bench/site_check_bench [--pages 5000]
"""
import argparse
import configparser
import csv
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

PER_FOLDER = 100
SECTIONS = 8
# The smallest PNG: 1 x 1 pixel.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")
FILLER = ("Plain words fill this paragraph so that the page weighs what a real one does; "
          "a hand-written page holds text, lists and tables. ") * 6


def page_name(n):
    return f"s{n // PER_FOLDER:03d}/page{n:05d}.html"


def write_site(root, pages, seed=7):
    """Writes the site; returns how many broken links and anchors it holds."""
    rng = random.Random(seed)
    os.makedirs(os.path.join(root, "img"))
    for i in range(200):
        with open(os.path.join(root, "img", f"i{i:03d}.png"), "wb") as f:
            f.write(PNG)
    with open(os.path.join(root, "style.css"), "w") as f:
        f.write("body { font-family: serif }\n")
    broken = 0
    for n in range(pages):
        path = os.path.join(root, page_name(n))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        lines = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
                 f"<title>Page {n}</title>", '<link rel="stylesheet" href="../style.css">', "</head><body>"]
        for s in range(SECTIONS):
            lines.append(f'<h2 id="s{s}">Section {s}</h2>')
            for _ in range(7):
                lines.append(f"<p>{FILLER}</p>")
            links = []
            for _ in range(3):
                target = rng.randrange(pages)
                anchor = f"s{rng.randrange(SECTIONS)}"
                roll = rng.random()
                if roll < 0.005:
                    anchor, broken = "gone", broken + 1
                elif roll < 0.008:
                    target, broken = pages + target, broken + 1  # no such page
                links.append(f'<a href="../{page_name(target)}#{anchor}">page {target}</a>')
            lines.append("<p>" + " ".join(links) + "</p>")
            image = f"../img/i{rng.randrange(200):03d}.png"
            if rng.random() < 0.01:
                image, broken = "../img/missing.png", broken + 1
            lines.append(f'<p><img src="{image}" alt="" width="1" height="1"></p>')
        lines.append("</body></html>")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
    write_index(root, [page_name(n) for n in range(pages)])
    return broken


def write_index(root, pages):
    """A start page that links every page, so that a crawler reaches them all."""
    with open(os.path.join(root, "index.html"), "w") as f:
        f.write('<!DOCTYPE html>\n<html lang="en"><head><title>All pages</title></head><body>\n')
        for page in pages:
            f.write(f'<p><a href="{urllib.parse.quote(page)}">{page}</a></p>\n')
        f.write("</body></html>\n")


def copy_doc_html(root, source="/usr/share/doc"):
    """The folders of /usr/share/doc that hold HTML, copied with all their files."""
    pages = []
    for folder, dirs, files in os.walk(source):
        if not any(f.endswith((".html", ".htm")) for f in files):
            continue
        target = os.path.join(root, os.path.relpath(folder, source))
        os.makedirs(target, exist_ok=True)
        for name in files:
            src = os.path.join(folder, name)
            if os.path.isfile(src) and not os.path.exists(os.path.join(target, name)):
                shutil.copy(src, os.path.join(target, name))
            if name.endswith((".html", ".htm")):
                pages.append(os.path.relpath(os.path.join(target, name), root))
    write_index(root, sorted(pages))
    return len(pages)


def run_velbrook(bench, folder, out):
    start = time.perf_counter()
    result = subprocess.run([bench, folder, "--broken", out], check=True, capture_output=True, text=True)
    seconds = time.perf_counter() - start
    broken = set()
    with open(out) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3:
                broken.add(parts[2])
    return seconds, broken, result.stdout.strip()


def run_linkchecker(folder, out):
    config = configparser.ConfigParser()
    config["checking"] = {"threads": str(os.cpu_count() or 2)}
    config["filtering"] = {"checkextern": "0"}
    config["AnchorCheck"] = {}
    config_path = out + ".ini"
    with open(config_path, "w") as f:
        config.write(f)
    start = time.perf_counter()
    with open(out, "w") as f:
        subprocess.run(["linkchecker", "-f", config_path, "--no-status", "-o", "csv",
                        "file://" + urllib.parse.quote(os.path.join(folder, "index.html"))],
                       stdout=f, stderr=subprocess.DEVNULL, check=False)
    seconds = time.perf_counter() - start
    broken = set()
    with open(out) as f:
        rows = csv.DictReader((line for line in f if not line.startswith("#")), delimiter=";")
        for row in rows:
            url = urllib.parse.urlparse(row.get("url") or "")
            if url.scheme != "file" or not row.get("parentname"):
                continue
            anchor = "Anchor" in (row.get("warningstring") or "")
            if row.get("valid") == "True" and not anchor:
                continue
            name = os.path.basename(urllib.parse.unquote(url.path))
            broken.add(name + ("#" + urllib.parse.unquote(url.fragment) if anchor else ""))
    return seconds, broken


def compare(name, bench, folder, work):
    ours_seconds, ours, summary = run_velbrook(bench, folder, os.path.join(work, name + "-velbrook.txt"))
    theirs_seconds, theirs = run_linkchecker(folder, os.path.join(work, name + "-linkchecker.csv"))
    print(f"{name}: {summary}")
    print(f"{name}: Velbrook {ours_seconds:.2f} s, linkchecker {theirs_seconds:.2f} s, "
          f"{theirs_seconds / max(ours_seconds, 1e-6):.1f} times faster; "
          f"distinct broken files and anchors: Velbrook {len(ours)}, linkchecker {len(theirs)}")
    for label, found in (("only linkchecker", theirs - ours), ("only Velbrook", ours - theirs)):
        print(f"{name}: {label}: {len(found)}")
        for target in sorted(found)[:30]:
            print(f"    {target}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bench", required=True, help="the site_check_bench program")
    parser.add_argument("--pages", type=int, default=5000)
    parser.add_argument("--doc", default="/usr/share/doc", help="the HTML to copy; empty to skip")
    parser.add_argument("--keep", action="store_true", help="leave the folders in /tmp")
    args = parser.parse_args()
    if not shutil.which("linkchecker"):
        sys.exit("linkchecker is missing: apt-get install -y linkchecker")
    work = tempfile.mkdtemp(prefix="velbrook-site-", dir="/tmp")
    # linkchecker started as root reads as nobody.
    os.chmod(work, 0o755)
    try:
        site = os.path.join(work, "site")
        os.makedirs(site)
        planted = write_site(site, args.pages)
        size = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(site) for f in fs)
        print(f"generated site: {args.pages} pages, {size / 1e6:.0f} MB, {planted} broken links planted")
        compare("generated", os.path.abspath(args.bench), site, work)
        if args.doc:
            doc = os.path.join(work, "doc")
            os.makedirs(doc)
            pages = copy_doc_html(doc, args.doc)
            print(f"{args.doc} HTML: {pages} pages")
            compare("doc", os.path.abspath(args.bench), doc, work)
    finally:
        if args.keep:
            print(f"kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
