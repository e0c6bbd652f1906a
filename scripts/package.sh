#!/usr/bin/env bash
# Packs assets/ into one zip archive, the way an Android package holds them: every file under
# "assets/", deflated, in name order, with fixed timestamps (the same folder gives the same
# archive bytes). The game runs from it with `--assets OUT.zip` or `ARENA_ASSETS=OUT.zip`.
#
#   bash scripts/package.sh build/assets.zip [ASSETS_FOLDER]
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: bash scripts/package.sh OUT.zip [ASSETS_FOLDER]" >&2
  exit 2
fi
out=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=${2:-$root/assets}
if [ ! -d "$folder" ]; then
  echo "package: $folder is not a folder" >&2
  exit 1
fi

python3 - "$folder" "$out" <<'PY'
import os, sys, zipfile

folder, out = sys.argv[1], sys.argv[2]
files = []
for base, dirs, names in os.walk(folder):
    dirs.sort()
    for name in names:
        path = os.path.join(base, name)
        if os.path.isfile(path):
            files.append(os.path.relpath(path, folder).replace(os.sep, "/"))
files.sort()
partial = out + ".partial"
with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for name in files:
        info = zipfile.ZipInfo("assets/" + name, date_time=(1980, 1, 1, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o644 << 16
        with open(os.path.join(folder, name), "rb") as f:
            archive.writestr(info, f.read())
os.replace(partial, out)
print(f"package: {len(files)} files into {out}")
PY
