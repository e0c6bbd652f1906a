#!/usr/bin/env python3
"""Whole-process conversions with plist-tool against libplist's plistutil and Python's plistlib.

  plist_tool_bench.py [--runs N] [--work DIR] PLIST_TOOL [OTHER_PLIST_TOOL]

Builds a document of settings-like records (the shape plist_bench uses) with plistlib and
prints, for each plist-tool given (the second one is, say, the build before a change):
  - XML -> binary of a 2 MB document (and of a 5 MB one holding one large dictionary), whole
    process, best of N runs, and the ratio to plistutil doing the same conversion;
  - the size of its binary output with --share against plistlib's binary file of the same
    document;
  - the peak resident memory of binary -> XML of a 10 MB binary file, as a multiple of the
    input's size, raw and above the tool's own footprint (plist-tool --help), beside
    plistlib's (above an empty interpreter's).
Peaks come from /usr/bin/time -v ("Maximum resident set size").
"""
import argparse
import datetime
import pathlib
import plistlib
import shutil
import subprocess
import sys
import tempfile
import time


def record(i):
    return {
        "id": i,
        "name": "player_%d" % (i * 7919 % 100000),
        "score": i * 1.0001,
        "active": i % 3 == 0,
        "tags": ["arena", "level%d" % (i % 50), "box"],
        "created": datetime.datetime(2020, 9, 13, 12, 26, 40) + datetime.timedelta(seconds=i),
        "blob": bytes([i % 256]) * 16,
        "nested": {"x": i % 1000, "y": i * 0.25},
    }


def document(records):
    return {"version": 3, "records": [record(i) for i in range(records)]}


def sized(fmt, target):
    per_record = len(plistlib.dumps(document(1000), fmt=fmt, sort_keys=False)) / 1000
    return document(int(target / per_record) + 1)


def best_time(command, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        spent = time.perf_counter() - start
        best = spent if best is None else min(best, spent)
    return best


def peak_kib(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, check=True, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak in the output of /usr/bin/time")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--work", type=pathlib.Path)
    parser.add_argument("tools", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    plistutil = shutil.which("plistutil")
    if not plistutil:
        print("plistutil not found (scripts/setup.sh installs libplist-utils)", file=sys.stderr)
        return 1
    work = args.work or pathlib.Path(tempfile.mkdtemp(prefix="plist_tool_bench_"))
    work.mkdir(parents=True, exist_ok=True)

    small = sized(plistlib.FMT_XML, 2 << 20)
    xml = work / "doc2.xml"
    xml.write_bytes(plistlib.dumps(small, fmt=plistlib.FMT_XML, sort_keys=False))
    theirs_binary = plistlib.dumps(small, fmt=plistlib.FMT_BINARY, sort_keys=False)
    big = work / "doc10.bin"
    big.write_bytes(plistlib.dumps(sized(plistlib.FMT_BINARY, 10 << 20), fmt=plistlib.FMT_BINARY, sort_keys=False))
    big_size_kib = big.stat().st_size / 1024

    out = work / "out"
    # A second document whose root is one large dictionary: libplist's dictionaries are
    # searched in order, so its time grows with the square of their size.
    flat = work / "flat.xml"
    flat.write_bytes(plistlib.dumps({"key_%06d" % i: {"v": i, "s": "text %d" % i} for i in range(40000)},
                                    fmt=plistlib.FMT_XML, sort_keys=False))
    for source, what in ((xml, "records"), (flat, "one dictionary of 40000 entries")):
        theirs = best_time([plistutil, "-i", str(source), "-o", str(out), "-f", "bin"], args.runs)
        print("XML -> binary, %.1f MB XML (%s), best of %d runs" % (source.stat().st_size / 1e6, what, args.runs))
        print("  %-40s %8.2f ms" % ("plistutil", theirs * 1e3))
        for tool in args.tools:
            ours = best_time([str(tool), "convert", "--to", "binary", str(source), str(out)], args.runs)
            print("  %-40s %8.2f ms   %.1fx plistutil" % (tool, ours * 1e3, theirs / ours))

    print("binary size of the same document (%d records)" % len(small["records"]))
    print("  %-40s %8d bytes" % ("plistlib", len(theirs_binary)))
    for tool in args.tools:
        shared = work / "shared.bin"
        if subprocess.run([str(tool), "convert", "--to", "binary", "--share", str(xml), str(shared)],
                          stderr=subprocess.DEVNULL).returncode != 0:
            subprocess.run([str(tool), "convert", "--to", "binary", str(xml), str(shared)], check=True)
            label = "(no --share)"
        else:
            label = "--share"
        size = shared.stat().st_size
        print("  %-40s %8d bytes   %.3fx plistlib %s" % (tool, size, size / len(theirs_binary), label))

    print("binary -> XML peak memory, %.1f MB binary input (multiples of the input)" % (big.stat().st_size / 1e6))
    python_base = peak_kib([sys.executable, "-c", "import plistlib"])
    python_peak = peak_kib([sys.executable, "-c",
                            "import plistlib,sys; open(sys.argv[2],'wb').write(plistlib.dumps("
                            "plistlib.loads(open(sys.argv[1],'rb').read()), fmt=plistlib.FMT_XML))",
                            str(big), str(out)])
    print("  %-40s %6.1fx raw  %6.1fx above the interpreter" %
          ("plistlib", python_peak / big_size_kib, (python_peak - python_base) / big_size_kib))
    for tool in args.tools:
        base = peak_kib([str(tool), "--help"])
        peak = peak_kib([str(tool), "convert", "--to", "xml", str(big), str(out)])
        print("  %-40s %6.1fx raw  %6.1fx above its footprint" %
              (tool, peak / big_size_kib, (peak - base) / big_size_kib))
    if not args.work:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
