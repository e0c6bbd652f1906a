#!/usr/bin/env python3
"""Property lists written and read by Python's plistlib, an implementation independent of ours.

  plist_conformance.py generate DIR   writes, for every case, DIR/<case>.xml and DIR/<case>.bin
                                      (plistlib's two encodings) and DIR/<case>.json (the case's
                                      canonical JSON, as plist-tool prints it); and, for every
                                      value our reader must refuse, DIR/refuse_<case>.xml/.bin
  plist_conformance.py check DIR      reads every DIR/<case>.ours.xml, DIR/<case>.ours.bin and
                                      DIR/<case>.ours.shared.bin (written by our writer, the
                                      last one sharing equal values) with plistlib and compares it
                                      with DIR/<case>.json; prints one line per mismatch and
                                      exits with status 1 if there is any
"""
import base64
import datetime
import json
import pathlib
import plistlib
import random
import sys


def canonical(value):
    if isinstance(value, dict):
        return {"dict": [[key, canonical(item)] for key, item in value.items()]}
    if isinstance(value, list):
        return [canonical(item) for item in value]
    if isinstance(value, str):
        return {"string": value}
    if isinstance(value, bool):
        return {"bool": value}
    if isinstance(value, int):
        return {"int": value}
    if isinstance(value, float):
        return {"real": value}
    if isinstance(value, datetime.datetime):
        return {"date": "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ" % (
            value.year, value.month, value.day, value.hour, value.minute, value.second,
            value.microsecond // 1000)}
    if isinstance(value, bytes):
        return {"data": base64.b64encode(value).decode("ascii")}
    raise TypeError(type(value))


def canonical_json(value):
    return json.dumps(canonical(value), ensure_ascii=False)


def cases():
    rng = random.Random(20240601)
    text = lambda n: "".join(chr(ord("a") + i % 26) for i in range(n))
    sizes = [0, 1, 14, 15, 16, 255, 256, 65535, 65536]
    c = {}
    c["string_kinds"] = ["", "a", "plain ascii", "<&>\"'", "tab\tline\nfeed", "café ÿ",
                         "中文字符", "emoji 😀 pair", "mixed é 中 😀", " ", "  two  "]
    for n in sizes:
        c["string_%d" % n] = text(n)
    c["string_unicode_300"] = "é中😀" * 100
    c["integers"] = [0, 1, 14, 15, 127, 128, 255, 256, 65535, 65536, 16777215, 16777216,
                     2**31 - 1, -1, -2, -255, -256, -65536, -2**31]
    c["reals"] = [0.0, 1.0, -1.0, 0.1, 0.5, 3.141592653589793, 2.718281828459045,
                  1e-5, 1e-4, 1e14, 1e15, 1e16, 1e300, -1e-300, 5e-324, 1.7976931348623157e308,
                  123456789.123456789, float("inf"), float("-inf"), 1.0 / 3.0]
    # plistlib shares one object between 0.0 and -0.0 (they compare equal), so -0.0 stands alone.
    c["real_negative_zero"] = -0.0
    c["reals_random"] = [rng.uniform(-1e6, 1e6) for _ in range(200)] + \
                        [rng.random() * 10 ** rng.randint(-300, 300) for _ in range(200)]
    c["booleans"] = [True, False, True]
    c["dates"] = [datetime.datetime(2001, 1, 1), datetime.datetime(2001, 1, 1, 0, 0, 1),
                  datetime.datetime(1970, 1, 1), datetime.datetime(1900, 6, 15, 12, 30, 45),
                  datetime.datetime(2024, 2, 29, 23, 59, 59), datetime.datetime(1, 1, 1),
                  datetime.datetime(9999, 12, 31, 23, 59, 59)]
    for n in [0, 1, 2, 3, 14, 15, 255, 256, 65536]:
        c["data_%d" % n] = bytes(rng.getrandbits(8) for _ in range(n))
    for n in [0, 1, 14, 15, 255, 256, 65536]:
        c["array_%d" % n] = list(range(n))
        c["dict_%d" % n] = {"k%06d" % i: i for i in range(n)}
    c["array_of_distinct_strings_256"] = ["s%d" % i for i in range(256)]
    c["nested"] = {"name": "arena", "level": 3, "ratio": 0.75, "on": True,
                   "when": datetime.datetime(2023, 7, 8, 9, 10, 11), "blob": b"\x00\xff",
                   "list": [1, "two", 3.0, [], {}, [[], [{}]], {"inner": {"deep": [1, [2, [3]]]}}],
                   "empty_string": "", "empty_data": b""}
    deep = 0
    for level in range(100):
        deep = [deep] if level % 2 else {"d": deep}
    c["deep_100"] = deep
    shared = [1, 2, 3]
    c["shared_containers"] = {"a": shared, "b": shared, "c": [shared, shared]}
    c["repeated_scalars"] = ["same"] * 1000 + [7] * 1000
    c["root_string"] = "just a string"
    c["root_integer"] = 42
    c["root_real"] = 2.5
    c["root_true"] = True
    c["root_date"] = datetime.datetime(2010, 10, 10, 10, 10, 10)
    c["root_data"] = b"root data"
    c["unicode_keys"] = {"ключ": 1, "键": 2, "😀": 3, "": 4, "é": 5}
    return c


def refusals():
    # Integers beyond the 32-bit range: our readers refuse them rather than cut them.
    return {"int_2p31": 2**31, "int_minus_2p31_minus_1": -2**31 - 1, "int_2p32": 2**32,
            "int_2p40_in_dict": {"a": 2**40}, "int_2p63": 2**63}


def generate(directory):
    directory.mkdir(parents=True, exist_ok=True)
    for name, value in cases().items():
        (directory / (name + ".xml")).write_bytes(
            plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=False))
        (directory / (name + ".bin")).write_bytes(
            plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False))
        (directory / (name + ".json")).write_text(canonical_json(value), encoding="utf-8")
    for name, value in refusals().items():
        for fmt, ext in ((plistlib.FMT_XML, ".xml"), (plistlib.FMT_BINARY, ".bin")):
            (directory / ("refuse_" + name + ext)).write_bytes(
                plistlib.dumps(value, fmt=fmt, sort_keys=False))
    return 0


def check(directory):
    failures = 0
    checked = 0
    for expected_file in sorted(directory.glob("*.json")):
        name = expected_file.stem
        expected = expected_file.read_text(encoding="utf-8")
        for ext in (".ours.xml", ".ours.bin", ".ours.shared.bin"):
            ours = directory / (name + ext)
            if not ours.exists():
                print("%s%s: missing" % (name, ext))
                failures += 1
                continue
            try:
                actual = canonical_json(plistlib.loads(ours.read_bytes()))
            except Exception as error:  # plistlib refuses the file
                print("%s%s: plistlib cannot read it: %r" % (name, ext, error))
                failures += 1
                continue
            checked += 1
            if actual != expected:
                print("%s%s: differs: %s... against %s..." % (name, ext, actual[:200], expected[:200]))
                failures += 1
    print("checked %d files, %d failures" % (checked, failures))
    return 1 if failures or checked == 0 else 0


def main(argv):
    if len(argv) != 3 or argv[1] not in ("generate", "check"):
        print(__doc__, file=sys.stderr)
        return 2
    directory = pathlib.Path(argv[2])
    return generate(directory) if argv[1] == "generate" else check(directory)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
