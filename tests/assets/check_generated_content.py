#!/usr/bin/env python3
"""Checks that the generated content committed under assets/ is what its generators write now.

    check_generated_content.py ASSETS GENERATOR...

Each GENERATOR is a script's path below ASSETS (scenes/make_game_scene.py). They run in the
order given, each with ARENA_ASSETS naming one fresh temporary folder, so they never write into
ASSETS and a later one reads what an earlier one wrote (the game scene takes the player's tree
from the battle content). Then every file they wrote is compared, byte for byte, with the
committed file of the same path under ASSETS.

Prints one line per file that differs or is not committed, naming the file, the generator that
wrote it and, for text, the first line that differs; exits 1 when there is any. A generator
that fails or writes nothing is named too (exit 2). Files a generator no longer writes are not
looked for: nothing records what it wrote before.
"""
import os
import subprocess
import sys
import tempfile


def written_files(root):
    """Every file below `root`, as paths relative to it with forward slashes."""
    out = set()
    for folder, _, names in os.walk(root):
        for name in names:
            out.add(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return out


def first_differing_line(ours, theirs):
    """The 1-based number of the first line where two texts differ, or None for binary data."""
    try:
        a, b = ours.decode("utf-8").splitlines(), theirs.decode("utf-8").splitlines()
    except UnicodeDecodeError:
        return None
    for n, (x, y) in enumerate(zip(a, b), 1):
        if x != y:
            return n
    return min(len(a), len(b)) + 1


def compare(assets, out_root, rel):
    """What is wrong with the committed copy of `rel`, or None when it matches."""
    committed = os.path.join(assets, rel)
    with open(os.path.join(out_root, rel), "rb") as f:
        written = f.read()
    if not os.path.isfile(committed):
        return "is not committed"
    with open(committed, "rb") as f:
        held = f.read()
    if held == written:
        return None
    line = first_differing_line(held, written)
    return "differs" if line is None else "differs (from line %d)" % line


def check(assets, generators, out=sys.stdout):
    """Runs `generators` into a temporary folder and reports; returns the exit status."""
    assets = os.path.abspath(assets)
    status = 0
    with tempfile.TemporaryDirectory(prefix="generated-content-") as out_root:
        env = dict(os.environ, ARENA_ASSETS=out_root)
        writer = {}  # each file written, by the first generator that wrote it
        for gen in generators:
            run = subprocess.run([sys.executable, os.path.join(assets, gen)], cwd=out_root, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            if run.returncode != 0:
                print("%s: failed with status %d\n%s" % (gen, run.returncode, run.stdout), file=out)
                return 2
            new = written_files(out_root) - writer.keys()
            if not new:
                print("%s: wrote nothing" % gen, file=out)
                return 2
            writer.update((rel, gen) for rel in new)
        for rel in sorted(writer):
            problem = compare(assets, out_root, rel)
            if problem:
                print("%s %s: run %s and commit what it writes" % (rel, problem, writer[rel]), file=out)
                status = 1
    return status


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(check(sys.argv[1], sys.argv[2:]))
