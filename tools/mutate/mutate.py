#!/usr/bin/env python3
"""Applies one plausible fault at a time to C++ sources and says whether the tests notice.

For each chosen file the harness lists every place where a fault fits (a flipped comparison, a
dropped guard or call, an off-by-one, swapped arguments, an early return, a negated condition),
picks some of them deterministically for the seed, and for each one in turn: writes the faulty
file, rebuilds incrementally, runs the tests, restores the file. A fault is "caught" when a test
fails or the run times out, "not caught" when every test passes, and "not built" when the faulty
source does not compile (those say nothing about the tests and are left out of the score).

    tools/mutate/mutate.py --build build-mutate engine/routine/RoutineScheduler.cpp
    tools/mutate/mutate.py --list engine/tween/TweenManager.cpp         # the faults, no run
    tools/mutate/mutate.py --only 3,17 --seed 5 engine/tween/Tween.cpp  # reproduce two faults

The fault ids depend only on the file's text, so `--only` with the same file reproduces a fault
exactly; `--seed` and `--max` choose which ids run when `--only` is not given.
"""

from __future__ import annotations

import argparse
import dataclasses
import difflib
import json
import os
import random
import re
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


@dataclasses.dataclass(frozen=True)
class Fault:
    id: int
    kind: str
    line: int          # 1-based
    start: int         # column span within the line that is replaced
    end: int
    replacement: str

    def apply(self, lines: list[str]) -> list[str]:
        out = list(lines)
        text = out[self.line - 1]
        out[self.line - 1] = text[: self.start] + self.replacement + text[self.end:]
        return out


# ---------------------------------------------------------------------------------------------
# Finding the places a fault fits. The scan is textual and conservative: it skips comments,
# preprocessor lines, string and character literals, and only rewrites operators written with
# spaces around them, the project's style, so template brackets and `->` are never touched.

COMPARISON_FLIPS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
LOGIC_FLIPS = {"&&": "||", "||": "&&"}
ARITH_FLIPS = {"+": "-", "-": "+"}

_OPERATOR = re.compile(r"(?<=\s)(<=|>=|==|!=|&&|\|\||<|>|\+|-)(?=\s)")
_INT_LITERAL = re.compile(r"(?<![\w.])(?<![eE][-+])(\d+)(?![\w.])")
_IF_CONDITION = re.compile(r"\b(if|while)\s*\(")
_RETURN_BOOL = re.compile(r"\breturn\s+(true|false)\s*;")
_CALL_STATEMENT = re.compile(r"^(\s*)([A-Za-z_][\w:.>\-]*\s*\(.*\))\s*;\s*$")
_TWO_ARG_CALL = re.compile(r"\b([A-Za-z_]\w*)\(([^(),]+),\s*([^(),]+)\)")
# Swapping these changes nothing, so such a fault could never be caught.
_SYMMETRIC = {"max", "min", "hypot", "swap", "Distance", "distance", "dot", "Dot"}
_VOID_FUNCTION = re.compile(r"^(?!\s)(?:static\s+|inline\s+)*void\s+[\w:]+\s*\(")

_DECLARES = re.compile(r"(?<![=!<>])=(?!=)|;")
_PARAMETER = re.compile(r"[A-Za-z_]\w*[\s*&]+[A-Za-z_]\w*\s*$")

_NOT_A_CALL = {"if", "while", "for", "switch", "return", "sizeof", "static_assert", "catch",
               "delete", "throw", "case", "alignof", "decltype"}


def _mask_literals_and_comments(lines: list[str]) -> list[str]:
    """Same lines with comments, strings and chars blanked, so patterns only meet code."""
    masked = []
    in_block = False
    for text in lines:
        out = []
        i = 0
        while i < len(text):
            if in_block:
                end = text.find("*/", i)
                if end < 0:
                    out.append(" " * (len(text) - i))
                    i = len(text)
                else:
                    out.append(" " * (end + 2 - i))
                    i = end + 2
                    in_block = False
                continue
            two = text[i:i + 2]
            if two == "//":
                out.append(" " * (len(text) - i))
                break
            if two == "/*":
                in_block = True
                continue
            ch = text[i]
            if ch in "\"'":
                # raw strings are rare here; a plain scan to the matching quote is enough
                j = i + 1
                while j < len(text) and text[j] != ch:
                    j += 2 if text[j] == "\\" else 1
                out.append(ch + " " * (min(j, len(text)) - i - 1) + (ch if j < len(text) else ""))
                i = j + 1
                continue
            out.append(ch)
            i += 1
        masked.append("".join(out))
    return masked


def _matching_paren(code: str, open_index: int) -> int:
    depth = 0
    for i in range(open_index, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def _starts_statement(code: list[str], index: int) -> bool:
    """Whether line `index` starts a statement (the code before it ends one), not a continuation."""
    for previous in reversed(code[:index]):
        stripped = previous.strip()
        if not stripped or stripped.startswith("#"):
            continue
        return stripped[-1] in ";{}:"
    return True


def find_faults(lines: list[str]) -> list[Fault]:
    code = _mask_literals_and_comments(lines)
    found: list[tuple[str, int, int, int, str]] = []
    for number, (text, masked) in enumerate(zip(lines, code), start=1):
        stripped = masked.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if "operator" in masked or "template" in masked:
            continue

        for m in _OPERATOR.finditer(masked):
            op = m.group(1)
            for table, kind in ((COMPARISON_FLIPS, "flip comparison"), (LOGIC_FLIPS, "swap logic"),
                                (ARITH_FLIPS, "swap arithmetic")):
                if kind == "swap arithmetic" and ('"' in masked or "std::string" in masked):
                    continue  # `+` joining strings has no `-`: such a fault only fails to build
                if op in table:
                    found.append((kind, number, m.start(1), m.end(1), table[op]))

        for m in _INT_LITERAL.finditer(masked):
            value = int(m.group(1))
            if value > 1_000_000:
                continue
            found.append(("off by one", number, m.start(1), m.end(1), str(value + 1)))

        for m in _IF_CONDITION.finditer(masked):
            open_index = m.end() - 1
            close_index = _matching_paren(masked, open_index)
            if close_index < 0:
                continue
            condition = text[open_index + 1:close_index]
            if _DECLARES.search(masked[open_index + 1:close_index]):
                continue  # `if (auto x = ...)` and `if (init; cond)` do not negate as a whole
            found.append(("negate condition", number, open_index + 1, close_index, f"!({condition})"))

        for m in _RETURN_BOOL.finditer(masked):
            flipped = "false" if m.group(1) == "true" else "true"
            found.append(("flip returned bool", number, m.start(1), m.end(1), flipped))

        call = _CALL_STATEMENT.match(masked)
        if call and _starts_statement(code, number - 1):
            head = re.match(r"[A-Za-z_]\w*", call.group(2))
            if head and head.group(0) not in _NOT_A_CALL:
                start = len(call.group(1))
                found.append(("drop call", number, start, len(text.rstrip()), ";"))

        for m in _TWO_ARG_CALL.finditer(masked):
            first, second = m.group(2).strip(), m.group(3).strip()
            if m.group(1) in _SYMMETRIC or first == second:
                continue
            if _PARAMETER.search(first) or _PARAMETER.search(second):
                continue  # a declaration's parameters, not a call's arguments
            a0, a1 = m.start(2), m.end(3)
            original_first = text[m.start(2):m.end(2)].strip()
            original_second = text[m.start(3):m.end(3)].strip()
            found.append(("swap arguments", number, a0, a1, f"{original_second}, {original_first}"))

        # An early return at the top of a void function body.
        if _VOID_FUNCTION.match(masked) and masked.rstrip().endswith("{") and "=" not in masked:
            end = len(text.rstrip())
            found.append(("return early", number, end, end, " return;"))

    faults = []
    for index, (kind, line, start, end, replacement) in enumerate(found, start=1):
        faults.append(Fault(index, kind, line, start, end, replacement))
    return faults


# ---------------------------------------------------------------------------------------------
# Running.

def run(cmd: list[str], timeout: float, cwd: Path, env: dict[str, str]) -> tuple[int | None, str]:
    """Runs a command in its own process group; None for the status means it timed out."""
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, start_new_session=True)
    try:
        out, _ = proc.communicate(timeout=timeout)
        return proc.returncode, out
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, _ = proc.communicate()
        return None, out


def tests_of_executables(build: Path, names: list[str], env: dict[str, str]) -> str:
    """A ctest -R expression matching exactly the tests that these executables run."""
    status, out = run(["ctest", "--test-dir", str(build), "--show-only=json-v1"], 300, ROOT, env)
    wanted = {n.strip() for n in names if n.strip()}
    tests = [t["name"] for t in json.loads(out).get("tests", [])
             if t.get("command") and Path(t["command"][0]).name in wanted]
    if not tests:
        raise SystemExit(f"mutate: no test runs in {', '.join(sorted(wanted))}")
    return "^(" + "|".join(re.escape(t) for t in tests) + ")$"


def diff_of(path: str, before: list[str], after: list[str]) -> str:
    return "".join(difflib.unified_diff(before, after, f"a/{path}", f"b/{path}", n=1))


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="+", help="sources to mutate, relative to the checkout")
    parser.add_argument("--build", default="build-mutate",
                        help="build folder (configured with the release preset when missing)")
    parser.add_argument("--tests", default="", help="ctest -R regular expression (default: every test)")
    parser.add_argument("--label", default="", help="ctest -L label")
    parser.add_argument("--exe", default="",
                        help="comma-separated test executables (e.g. engine_core_tests) whose tests run")
    parser.add_argument("--target", action="append", default=[],
                        help="build only these targets (default: all)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max", type=int, default=20, help="faults per file when --only is not given")
    parser.add_argument("--only", default="", help="comma-separated fault ids to run (per file)")
    parser.add_argument("--kinds", default="", help="comma-separated fault kinds to consider")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--test-timeout", type=float, default=600.0)
    parser.add_argument("--list", action="store_true", help="print the faults that would run and stop")
    parser.add_argument("--json", default="", help="also write the results to this file")
    args = parser.parse_args(argv)

    env = dict(os.environ)
    env["CCACHE_DISABLE"] = "1"  # faulty objects would only crowd the shared cache
    build = (ROOT / args.build).resolve()
    results = []
    only = {int(x) for x in args.only.split(",") if x.strip()}
    kinds = {k.strip() for k in args.kinds.split(",") if k.strip()}

    if not args.list and not (build / "CMakeCache.txt").exists():
        status, out = run(["cmake", "--preset", "release", "-B", str(build)], 600, ROOT, env)
        if status != 0:
            print(out)
            print(f"mutate: could not configure {build}")
            return 2

    # A SIGTERM must restore the file as Ctrl-C does.
    signal.signal(signal.SIGTERM, lambda *_: (_ for _ in ()).throw(KeyboardInterrupt()))
    interrupted = False
    for relative in args.files:
        path = ROOT / relative
        original_text = path.read_text()
        lines = original_text.splitlines(keepends=True)
        faults = [f for f in find_faults(lines) if not kinds or f.kind in kinds]
        if only:
            chosen = [f for f in faults if f.id in only]
        else:
            chosen = sorted(random.Random(f"{args.seed}:{relative}").sample(faults, min(args.max, len(faults))),
                            key=lambda f: f.id)
        print(f"== {relative}: {len(faults)} places, running {len(chosen)} (seed {args.seed})")
        if args.list:
            for fault in chosen:
                print(f"  #{fault.id} {fault.kind} line {fault.line}: {lines[fault.line - 1].strip()}"
                      f"  ->  {fault.apply(lines)[fault.line - 1].strip()}")
            continue

        # The untouched tree must build and pass first, or no fault can be judged.
        build_cmd = ["cmake", "--build", str(build), "-j", str(args.jobs)]
        for target in args.target:
            build_cmd += ["--target", target]
        test_cmd = ["ctest", "--test-dir", str(build), "-j", str(args.jobs), "--stop-on-failure",
                    "--timeout", "120"]
        status, out = run(build_cmd, 3600, ROOT, env)
        if status != 0:
            print(out[-4000:])
            print("mutate: the unchanged tree does not build")
            return 2
        if args.exe:  # the tests are known once their executables are built
            test_cmd += ["-R", tests_of_executables(build, args.exe.split(","), env)]
        elif args.tests:
            test_cmd += ["-R", args.tests]
        if args.label:
            test_cmd += ["-L", args.label]
        status, out = run(test_cmd, args.test_timeout, ROOT, env)
        if status != 0:
            print(out[-4000:])
            print("mutate: the unchanged tree does not pass its tests")
            return 2

        try:
            for fault in chosen:
                mutated = fault.apply(lines)
                path.write_text("".join(mutated))
                started = time.monotonic()
                status, out = run(build_cmd, 3600, ROOT, env)
                if status != 0:
                    verdict = "not built"
                else:
                    status, out = run(test_cmd, args.test_timeout, ROOT, env)
                    verdict = "caught" if status != 0 else "NOT CAUGHT"
                failed = re.findall(r"^\s*\d+ - (\S+)", out, re.M) if verdict == "caught" else []
                seconds = time.monotonic() - started
                print(f"#{fault.id} {fault.kind} line {fault.line}: {verdict} ({seconds:.0f} s)"
                      + (f" by {', '.join(failed[:3])}" if failed else ""))
                if verdict == "NOT CAUGHT":
                    print(diff_of(relative, lines, mutated), end="")
                results.append({"file": relative, "id": fault.id, "kind": fault.kind, "line": fault.line,
                                "verdict": verdict, "failed": failed,
                                "diff": diff_of(relative, lines, mutated)})
        except KeyboardInterrupt:
            interrupted = True
        finally:
            path.write_text(original_text)
        if interrupted:
            break

    if args.list:
        return 0
    # Rebuild with the original sources so the build folder is usable again.
    run(["cmake", "--build", str(build), "-j", str(args.jobs)], 3600, ROOT, env)

    print("== summary")
    by_file: dict[str, dict[str, int]] = {}
    for r in results:
        counts = by_file.setdefault(r["file"], {"caught": 0, "NOT CAUGHT": 0, "not built": 0})
        counts[r["verdict"]] += 1
    for name, counts in by_file.items():
        judged = counts["caught"] + counts["NOT CAUGHT"]
        print(f"{name}: {counts['caught']} of {judged} caught ({counts['not built']} not built)")
    if args.json:
        Path(args.json).write_text(json.dumps(results, indent=1))
    return 130 if interrupted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
