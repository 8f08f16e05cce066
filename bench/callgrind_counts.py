#!/usr/bin/env python3
"""Instruction counts of the scripted demo under callgrind.

Runs orvo_demo (the scripted demo: start, the task list, a scroll, a system
menu, a tool) under `valgrind --tool=callgrind` twice: once whole, and once
collecting only while the demo runs (orvobench::runDemo), so that building
the desktop is left out. Prints the instructions executed (Ir) of the whole
process, of the demo run, of the program's own code (functions in app/,
tasks/, tools/ and launch/, their own instructions), and where the rest of
the run goes, by part and by function. Then the same for the start alone
(to the task list painted) on desktops of 6, 40 and 500 windows. Last, how
the cost grows with the desktop: the whole process of a start on 100, 500,
1000 and 2000 windows (the desktop built, each window made, shown and
painted in turn, the program started, the list painted and cancelled),
with the instructions per window, which stay level when the growth is
linear.

Instruction counts do not depend on the machine's load: the same binary on
the same input gives the same figures, so they can be compared from one
change to the next. Build with debug information (RelWithDebInfo, the
default) so that functions map to their files.

usage: bench/callgrind_counts.py [--build BUILD_DIR] [--runs N] [--top N] [--start N...]
                                 [--scale N...]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(HERE)
PROGRAM_DIRS = ("app", "tasks", "tools", "launch")

LINE = re.compile(r"^\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(.*)$")


def split_location(location):
    """(file, function, object) of a callgrind_annotate 'file:function [object]'."""
    obj = ""
    m = re.match(r"^(.*) \[(/[^\]]*)\]$", location)
    if m:
        location, obj = m.group(1), m.group(2)
    file, _, function = location.partition(":")
    return file, function, obj


def part_of(file, obj):
    """The part of the system a function defined in `file` of `obj` is in."""
    rel = os.path.relpath(file, SOURCE_ROOT) if os.path.isabs(file) else file
    top = rel.split(os.sep)[0]
    if top in PROGRAM_DIRS:
        return "the program (" + top + "/)"
    if top == "win16":
        sub = rel.split(os.sep)[1] if os.sep in rel else ""
        return "stand-in win16/" + sub if "." not in sub else "stand-in win16/"
    if top in ("bench", "host", "tests"):
        return top + "/"
    base = os.path.basename(obj)
    if base.startswith("libc.so") or base.startswith("ld-linux") or base.startswith("libm.so"):
        return "C library"
    if "freetype" in base:
        return "FreeType"
    if "fontconfig" in base or "expat" in base:
        return "fontconfig"
    if "stdc++" in base or file.startswith("/usr/include/c++"):
        return "C++ library"
    if "png" in base or base.startswith("libz"):
        return "libpng"
    return "other"


def short_name(function):
    """A function's name without its parameter list."""
    depth = 0
    for i in range(len(function) - 1, -1, -1):
        c = function[i]
        if c == ")":
            depth += 1
        elif c == "(":
            depth -= 1
            if depth == 0:
                head = function[:i]
                # "(anonymous namespace)::f(int)" keeps its namespace.
                if head and not head.endswith("namespace"):
                    return head + function[function.find(")", i) + 1:].replace(" const", "")
                break
    return function


def without_template_arguments(name):
    out, depth = [], 0
    for c in name:
        if c == "<":
            if depth == 0:
                out.append("<…>")
            depth += 1
        elif c == ">" and depth:
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out)


def by_function(rows):
    """Each function's own instructions, wherever its code came from (code
    inlined from a header counts for the function it was inlined into),
    with the file and object the function is defined in."""
    home = {}  # from the row that names the function's object: its own file
    seen = {}  # else the first file it was seen in
    totals = {}
    for count, location in rows:
        file, function, obj = split_location(location)
        totals[function] = totals.get(function, 0) + count
        if obj and not file.startswith("/usr/include"):
            home.setdefault(function, (file, obj))
        seen.setdefault(function, (file, obj))
    out = []
    for function, count in totals.items():
        file, obj = home.get(function) or seen.get(function, ("???", ""))
        out.append((count, function, file, obj))
    return out


def annotate(out_file):
    """(total, [(self Ir, location)]) from callgrind_annotate."""
    text = subprocess.run(["callgrind_annotate", "--threshold=100", "--auto=no", out_file],
                          check=True, capture_output=True, text=True).stdout
    total = 0
    rows = []
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        count = int(m.group(1).replace(",", ""))
        where = m.group(2).strip()
        if where.startswith("PROGRAM TOTALS"):
            total = count
        else:
            rows.append((count, where))
    return total, rows


def run_callgrind(demo, args, out_file, toggle):
    cmd = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}"]
    if toggle:
        cmd.append(f"--toggle-collect={toggle}")
    cmd += [demo] + args
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.stderr.write(r.stderr)
        raise SystemExit(f"callgrind_counts: {' '.join(cmd)} failed ({r.returncode})")


def fmt(n):
    return f"{n:,}"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(SOURCE_ROOT, "build"),
                   help="the build folder that holds bench/orvo_demo")
    p.add_argument("--runs", type=int, default=1, help="runs of the demo (default 1)")
    p.add_argument("--top", type=int, default=12, help="functions to list (default 12)")
    p.add_argument("--start", type=int, nargs="*", default=[6, 40, 500],
                   help="desktops (numbers of windows) to count the start on (default 6 40 500)")
    p.add_argument("--scale", type=int, nargs="*", default=[100, 500, 1000, 2000],
                   help="desktops to count the whole process of a start on "
                        "(default 100 500 1000 2000; none to leave it out)")
    a = p.parse_args()

    for tool in ("valgrind", "callgrind_annotate"):
        if not shutil.which(tool):
            raise SystemExit(f"callgrind_counts: {tool} is not installed (Debian package valgrind)")
    demo = os.path.join(a.build, "bench", "orvo_demo")
    if not os.access(demo, os.X_OK):
        raise SystemExit(f"callgrind_counts: {demo} not found: build the target orvo_demo "
                         f"(ninja -C {a.build} orvo_demo) or give --build")

    runs_arg = ["--runs", str(a.runs)]
    starts = []
    with tempfile.TemporaryDirectory() as tmp:
        whole_file = os.path.join(tmp, "whole.out")
        demo_file = os.path.join(tmp, "demo.out")
        run_callgrind(demo, runs_arg, whole_file, None)
        run_callgrind(demo, runs_arg, demo_file, "orvobench::runDemo*")
        whole, _ = annotate(whole_file)
        total, rows = annotate(demo_file)
        def count_start(name, args, toggle):
            """(total, the program's own) of one run of orvo_demo."""
            out_file = os.path.join(tmp, name + ".out")
            run_callgrind(demo, args, out_file, toggle)
            run_total, run_rows = annotate(out_file)
            own = sum(c for c, f, file, obj in by_function(run_rows)
                      if part_of(file, obj).startswith("the program"))
            return run_total, own

        for windows in a.start:
            starts.append((windows, *count_start(f"start{windows}", runs_arg + ["--start", str(windows)],
                                                 "orvobench::runStartToList*")))
        scaled = []
        for windows in a.scale:
            scaled.append((windows, *count_start(f"scale{windows}", ["--start", str(windows)], None)))

    by_part = {}
    program = 0
    functions = []
    for count, function, file, obj in by_function(rows):
        part = part_of(file, obj)
        by_part[part] = by_part.get(part, 0) + count
        if part.startswith("the program"):
            program += count
        rel = os.path.relpath(file, SOURCE_ROOT) if os.path.isabs(file) else file
        where = rel if not rel.startswith("..") else os.path.basename(file)
        functions.append(
            (count, part, f"{without_template_arguments(short_name(function))} ({where})"))

    runs = f"{a.runs} run" + ("" if a.runs == 1 else "s")
    print(f"Instructions (Ir) of the scripted demo, {runs}, under callgrind")
    print()
    print("| what | instructions |")
    print("|---|---:|")
    print(f"| whole process (start-up, desktop, demo, exit) | {fmt(whole)} |")
    print(f"| the demo run: program start to its end | {fmt(total)} |")
    share = 100.0 * program / total if total else 0.0
    print(f"| the program's own code (app/ tasks/ tools/ launch/) | {fmt(program)} ({share:.2f}%) |")
    print()
    if starts:
        print("Start to the task list painted (the list then cancelled), per run:")
        print()
        print("| desktop | instructions | of them the program's own |")
        print("|---|---:|---:|")
        for windows, start_total, own in starts:
            n = max(1, a.runs)
            print(f"| {windows} windows | {fmt(start_total // n)} | {fmt(own // n)} |")
        print()
    if scaled:
        print("The whole process of a start, by the size of the desktop:")
        print()
        print("| desktop | instructions | per window | of them the program's own |")
        print("|---|---:|---:|---:|")
        for windows, total_ir, own in scaled:
            print(f"| {windows} windows | {fmt(total_ir)} | {fmt(total_ir // windows)} | {fmt(own)} |")
        print()
    print("By part (own instructions of its functions, during the demo run):")
    print()
    print("| part | instructions | share |")
    print("|---|---:|---:|")
    for part, count in sorted(by_part.items(), key=lambda kv: -kv[1]):
        print(f"| {part} | {fmt(count)} | {100.0 * count / total:.1f}% |")
    print()
    print(f"The {a.top} costliest functions (own instructions):")
    print()
    print("| function | part | instructions |")
    print("|---|---|---:|")
    for count, part, name in sorted(functions, key=lambda f: -f[0])[:a.top]:
        print(f"| {name.replace('|', '/')} | {part} | {fmt(count)} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
