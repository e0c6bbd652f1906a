#!/usr/bin/env python3
"""The checker of generated content on a small assets folder of its own: two generators (the
second reads what the first wrote, as the game scene reads the battle's player) and committed
files that match, differ or are missing."""
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_generated_content  # noqa: E402

# Writes data/a.json and data/b.bin under ARENA_ASSETS (or into its own assets folder when unset).
FIRST = '''import os
root = os.environ.get("ARENA_ASSETS", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
os.makedirs(os.path.join(root, "data"), exist_ok=True)
open(os.path.join(root, "data", "a.json"), "w").write("{\\n \\"x\\": 1,\\n \\"y\\": 2\\n}\\n")
open(os.path.join(root, "data", "b.bin"), "wb").write(bytes([0, 255, 7]))
'''
# Writes scene.txt from what the first wrote.
SECOND = '''import os
root = os.environ.get("ARENA_ASSETS", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
open(os.path.join(root, "scene.txt"), "w").write("from " + open(os.path.join(root, "data", "a.json")).read())
'''
A = "{\n \"x\": 1,\n \"y\": 2\n}\n"
COMMITTED = {"data/a.json": A, "data/b.bin": bytes([0, 255, 7]), "scene.txt": "from " + A}


class CheckGeneratedContent(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="check-generated-test-")
        self.assets = self.tmp.name
        self.put("gen/first.py", FIRST)
        self.put("gen/second.py", SECOND)

    def tearDown(self):
        self.tmp.cleanup()

    def put(self, rel, content):
        path = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb" if isinstance(content, bytes) else "w") as f:
            f.write(content)

    def run_check(self, generators=("gen/first.py", "gen/second.py")):
        out = io.StringIO()
        status = check_generated_content.check(self.assets, list(generators), out)
        return status, out.getvalue()

    def test_each_committed_file_that_is_not_what_its_generator_writes_is_named(self):
        cases = [
            # (what is committed instead, the file named, what the line says)
            ({}, None, None),
            ({"data/a.json": A.replace("2", "3")}, "data/a.json", "differs (from line 3): run gen/first.py"),
            ({"data/b.bin": bytes([0, 254, 7])}, "data/b.bin", "differs: run gen/first.py"),
            ({"data/b.bin": None}, "data/b.bin", "is not committed: run gen/first.py"),
            ({"scene.txt": "from " + A + "more\n"}, "scene.txt", "differs (from line 5): run gen/second.py"),
        ]
        for changes, named, says in cases:
            with self.subTest(named=named, says=says):
                for rel, content in {**COMMITTED, **changes}.items():
                    path = os.path.join(self.assets, rel)
                    if content is None:
                        if os.path.exists(path):
                            os.remove(path)
                    else:
                        self.put(rel, content)
                status, out = self.run_check()
                if named is None:
                    self.assertEqual((status, out), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertEqual(out.splitlines(), ["%s %s and commit what it writes" % (named, says)])

    def test_every_wrong_file_is_named_and_the_committed_ones_stay_as_they_were(self):
        self.put("data/a.json", "stale\n")
        self.put("data/b.bin", bytes([1]))
        status, out = self.run_check()
        self.assertEqual(status, 1)
        self.assertEqual([line.split(" ")[0] for line in out.splitlines()], ["data/a.json", "data/b.bin", "scene.txt"])
        with open(os.path.join(self.assets, "data", "a.json")) as f:
            self.assertEqual(f.read(), "stale\n", "the generators wrote into the committed folder")

    def test_a_generator_that_fails_or_writes_nothing_is_named(self):
        for rel, content in COMMITTED.items():
            self.put(rel, content)
        self.put("gen/broken.py", "raise SystemExit('no luck')\n")
        self.put("gen/idle.py", "pass\n")
        for gens, says in [(("gen/first.py", "gen/broken.py"), "gen/broken.py: failed with status 1"),
                           (("gen/idle.py",), "gen/idle.py: wrote nothing"),
                           # the second reads the first's output, so alone it fails
                           (("gen/second.py",), "gen/second.py: failed with status 1")]:
            with self.subTest(gens=gens):
                status, out = self.run_check(gens)
                self.assertEqual(status, 2)
                self.assertEqual(out.splitlines()[0], says)


if __name__ == "__main__":
    unittest.main()
