#!/usr/bin/env python3
"""The Win16 budget of the program's own code (app/, tasks/, tools/, launch/).

Orvo runs as a 16-bit Windows program: one data segment holds its static
data, its stack (8 KB in the module definition) and its local heap. So the
program's objects must

  - allocate nothing on the heap: no object refers to malloc, calloc,
    realloc, free, strdup, operator new and their kin, nor to the Windows
    heap functions (LocalAlloc, GlobalAlloc, ...);
  - keep their static data within 8 KB: the writable sections (.data*,
    .bss*, COMMON) of all objects added up, each rounded up to its alignment
    as the linker places them one after the other; the read-only constants
    (.rodata*, .data.rel.ro*) are reported beside it;
  - use no more than 1 KB of stack in any function: the figures gcc writes
    with -fstack-usage into a .su file beside each object.

The figures are those of this 64-bit build. Every type here is at least as
large and as aligned as in a 16-bit build (char and the Win16 WORD, UINT
and handles are the same; int, long and pointers larger), so the figures
are upper bounds of the 16-bit ones, and the limits apply to them as they
are. The report also counts the pointers in the writable data (8-byte
relocations), which a 16-bit build holds in 2 (near) or 4 (far) bytes, to
show how far the upper bound is from the 16-bit figure.

Exit status 0 when every figure is within its limit; 1 with a message
naming the offending object, function or symbol otherwise; 2 when the
objects cannot be read.
"""

import argparse
import os
import re
import subprocess
import sys

HEAP_FUNCTIONS = {
    # C library
    "malloc", "calloc", "realloc", "reallocarray", "free", "aligned_alloc",
    "posix_memalign", "memalign", "valloc", "pvalloc", "strdup", "strndup",
    "wcsdup", "asprintf", "vasprintf", "getline", "getdelim",
    "open_memstream", "tempnam", "__strdup", "__libc_malloc",
    # 16-bit C libraries
    "_fmalloc", "_nmalloc", "_fcalloc", "_ncalloc", "_frealloc",
    "_nrealloc", "_ffree", "_nfree", "_fstrdup", "_nstrdup", "halloc",
    "farmalloc", "farcalloc", "farrealloc",
    # C++ run time
    "__cxa_allocate_exception", "__cxa_throw",
    # Windows heaps
    "LocalAlloc", "LocalReAlloc", "GlobalAlloc", "GlobalReAlloc",
}
# operator new, new[], delete, delete[] in every form (_Znwm, _ZnamRKSt9..., _ZdlPv...).
HEAP_MANGLED = re.compile(r"^_Z(nw|na|dl|da)")

WRITABLE_SECTION = re.compile(r"^\.(data|bss|tdata|tbss)(\..*)?$")
READONLY_SECTION = re.compile(r"^\.(rodata(\..*)?|data\.rel\.ro(\..*)?)$")


class BudgetError(Exception):
    pass


def run(args):
    try:
        out = subprocess.run(args, check=True, capture_output=True, text=True)
    except FileNotFoundError:
        raise BudgetError(f"{args[0]} is not installed (binutils)")
    except subprocess.CalledProcessError as e:
        raise BudgetError(f"{' '.join(args)} failed: {e.stderr.strip()}")
    return out.stdout


def demangle(names):
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True,
                         text=True).stdout.splitlines()
    return dict(zip(names, out)) if len(out) == len(names) else {n: n for n in names}


class Objects:
    """The objects and the sources they were built from."""

    def __init__(self, paths, source_root):
        self.paths = paths
        self.source_root = source_root
        self._sources = {}

    def source(self, obj):
        """The source file an object was built from, relative to the root:
        from CMake's object path (…/<target>.dir/__/app/winmain.cpp.o for
        app/winmain.cpp), else from the object's FILE symbol."""
        if obj not in self._sources:
            name = None
            norm = obj.replace(os.sep, "/")
            if ".dir/" in norm and norm.endswith(".o"):
                rel = norm.split(".dir/", 1)[1][:-2]
                parts = [p for p in rel.split("/") if p not in (".", "__")]
                candidate = "/".join(parts)
                if not self.source_root or os.path.exists(
                        os.path.join(self.source_root, candidate)):
                    name = candidate
            if name is None:
                for line in run(["readelf", "-s", "-W", obj]).splitlines():
                    fields = line.split()
                    if len(fields) >= 8 and fields[3] == "FILE":
                        name = fields[7]
                        break
            self._sources[obj] = name or os.path.basename(obj)
        return self._sources[obj]


# ---- heap -----------------------------------------------------------------

def heap_callers(obj, symbols):
    """For each heap symbol, the functions of obj whose code refers to it."""
    callers = {s: set() for s in symbols}
    function = "?"
    header = re.compile(r"^[0-9a-f]+ <(.+)>:$")
    for line in run(["objdump", "-dr", "--no-show-raw-insn", obj]).splitlines():
        m = header.match(line)
        if m:
            function = m.group(1)
            continue
        if "R_X86_64" in line or "R_386" in line:
            target = line.split()[-1]
            target = re.split(r"[-+]0x", target)[0]
            if target in callers:
                callers[target].add(function)
    return callers


def check_heap(objects):
    violations = []
    for obj in objects.paths:
        undefined = [l.split()[-1] for l in run(["nm", "-u", obj]).splitlines() if l.strip()]
        bad = sorted(s for s in undefined if s in HEAP_FUNCTIONS or HEAP_MANGLED.match(s))
        if not bad:
            continue
        callers = heap_callers(obj, bad)
        names = demangle(bad + sorted({f for fs in callers.values() for f in fs}))
        for s in bad:
            where = ", ".join(sorted(names.get(f, f) for f in callers[s])) or "its data"
            violations.append(f"{objects.source(obj)}: {where} refers to {names.get(s, s)}, "
                              "a heap allocation function")
    return violations


# ---- static data ----------------------------------------------------------

def sections(obj):
    """(name, size, alignment) of every section of obj that takes memory."""
    out = []
    row = re.compile(r"^\s*\[\s*\d+\]\s+(\S+)\s+(\S+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+)\s+"
                     r"[0-9a-f]+\s+(\S*)\s+\d+\s+\d+\s+(\d+)$")
    for line in run(["readelf", "-S", "-W", obj]).splitlines():
        m = row.match(line)
        if m and "A" in m.group(4):
            out.append((m.group(1), int(m.group(3), 16), max(1, int(m.group(5)))))
    return out


def round_up(n, alignment):
    return (n + alignment - 1) // alignment * alignment


def data_symbols(obj):
    """(size, name, kind) of the data symbols of obj, largest first."""
    out = []
    for line in run(["nm", "-S", "-C", "--size-sort", obj]).splitlines():
        m = re.match(r"^[0-9a-f]+ ([0-9a-f]+) ([a-zA-Z]) (.+)$", line)
        if m and m.group(2) in "dDbBCrRvV":
            out.append((int(m.group(1), 16), m.group(3), m.group(2)))
    return out


def pointer_relocations(obj, wanted):
    """Pointer-sized (8-byte) relocations into the sections named by wanted."""
    count = 0
    current = None
    for line in run(["readelf", "-r", "-W", obj]).splitlines():
        m = re.match(r"^Relocation section '\.rela?(\S+)'", line)
        if m:
            current = m.group(1)
            continue
        if current and wanted(current) and re.search(r"R_X86_64_(64|RELATIVE)\b", line):
            count += 1
    return count


def check_data(objects, limit):
    writable = 0
    readonly = 0
    common = 0
    pointers = 0
    symbols = []
    for obj in objects.paths:
        for name, size, alignment in sections(obj):
            if WRITABLE_SECTION.match(name) and not name.startswith(".data.rel.ro"):
                writable += round_up(size, alignment)
            elif READONLY_SECTION.match(name):
                readonly += round_up(size, alignment)
        for size, name, kind in data_symbols(obj):
            if kind == "C":
                common += size
            if kind in "dDbBC":
                symbols.append((size, name, objects.source(obj)))
        pointers += pointer_relocations(
            obj, lambda s: WRITABLE_SECTION.match(s) and not s.startswith(".data.rel.ro"))
    total = writable + common
    symbols.sort(key=lambda s: (-s[0], s[1]))
    largest = ", ".join(f"{n} {size} ({src})" for size, n, src in symbols[:5])
    report = [
        f"static data: {total} bytes of {limit} (sections {writable}, COMMON {common}); "
        f"{pointers} pointers among them (8 bytes here, 2 or 4 in a 16-bit build): "
        f"at most {total - 4 * pointers} bytes there",
        f"  largest: {largest or 'none'}",
        f"  constants (string literals, tables; not limited): {readonly} bytes",
    ]
    violations = []
    if total > limit:
        violations.append(f"static data {total} bytes exceeds {limit}; largest: {largest}")
    return report, violations


# ---- stack ----------------------------------------------------------------

def su_path(obj):
    base = obj[:-2] if obj.endswith(".o") else obj
    return base + ".su"


def check_stack(objects_by_level, limit, source_root):
    """objects_by_level: [(label, Objects)]; the largest figure per function."""
    frames = {}
    dynamic = []
    for label, objects in objects_by_level:
        for obj in objects.paths:
            path = su_path(obj)
            if not os.path.exists(path):
                raise BudgetError(f"{path} is missing: build {obj} with -fstack-usage")
            with open(path) as f:
                for line in f:
                    fields = line.rstrip("\n").split("\t")
                    if len(fields) != 3:
                        raise BudgetError(f"{path}: cannot read the line {line.strip()!r}")
                    place, size, qualifiers = fields
                    file, lineno, _col, function = place.split(":", 3)
                    if source_root and os.path.isabs(file):
                        file = os.path.relpath(file, source_root)
                    where = f"{file}:{lineno}"
                    key = (file, function)
                    size = int(size)
                    if qualifiers.strip() == "dynamic":
                        dynamic.append(f"{function} ({where}, {label}) has a stack frame of "
                                       "unbounded size (alloca or a variable-length array)")
                    if key not in frames or size > frames[key][0]:
                        frames[key] = (size, where, label)
    ranked = sorted(frames.items(), key=lambda kv: (-kv[1][0], kv[0]))
    violations = list(dynamic)
    for (file, function), (size, where, label) in ranked:
        if size > limit:
            violations.append(f"{function} ({where}) uses {size} bytes of stack at {label}, "
                              f"more than {limit}")
    top = ", ".join(f"{fn} {size} ({label})" for (_f, fn), (size, _w, label) in ranked[:3])
    report = [f"stack: largest frame {ranked[0][1][0] if ranked else 0} bytes of {limit}; "
              f"{len(frames)} functions",
              f"  largest: {top or 'none'}"]
    return report, violations


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--objects", nargs="+", required=True,
                   help="the program's objects, as the program is built")
    p.add_argument("--stack-objects", nargs="*", default=[],
                   help="more builds of the same objects whose .su files count too")
    p.add_argument("--source-root", default="")
    p.add_argument("--max-data", type=int, default=8192)
    p.add_argument("--max-stack", type=int, default=1024)
    p.add_argument("--expect-violations", default=None,
                   help="comma-separated kinds (heap, data, stack) that must fail, and no "
                        "others: tests the check itself on objects that break the budget")
    a = p.parse_args()

    objects = Objects(a.objects, a.source_root)
    try:
        heap = check_heap(objects)
        data_report, data = check_data(objects, a.max_data)
        levels = [("-O2", objects)]
        if a.stack_objects:
            levels.append(("-O0", Objects(a.stack_objects, a.source_root)))
        stack_report, stack = check_stack(levels, a.max_stack, a.source_root)
    except BudgetError as e:
        print(f"budget: {e}", file=sys.stderr)
        return 2

    print(f"Win16 budget of the program: {len(a.objects)} objects")
    print("heap: " + ("no allocation function referenced" if not heap else
                      f"{len(heap)} allocation references"))
    for line in data_report + stack_report:
        print(line)

    failed = {"heap": heap, "data": data, "stack": stack}
    for kind, messages in failed.items():
        for m in messages:
            print(f"OVER BUDGET ({kind}): {m}", file=sys.stderr)

    if a.expect_violations is not None:
        expected = {k for k in a.expect_violations.split(",") if k}
        got = {k for k, v in failed.items() if v}
        if got != expected:
            print(f"budget: expected violations {sorted(expected)}, found {sorted(got)}",
                  file=sys.stderr)
            return 1
        print(f"budget: the check catches {', '.join(sorted(expected))} as it should")
        return 0
    return 1 if any(failed.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
