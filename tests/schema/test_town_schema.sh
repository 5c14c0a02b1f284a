# data/town.schema.json holds for every town file the writer writes: the towns of town_corpus (empty,
# every kind, odd values, full, living, streets, random) and the golden files of the writer's tests,
# validated with Debian's python3-jsonschema. The schema is itself a valid JSON Schema, and it refuses
# what the writer never writes, so that a schema that took anything would not pass.
#
# Run by CTest as:  bash test_town_schema.sh TOWN_CORPUS SOURCE_DIR
set -euo pipefail
CORPUS=$(realpath "$1")
SOURCE_DIR=$(realpath "$2")
WORKDIR=$(mktemp -d "${TMPDIR:-/tmp}/brindlewick-schema.XXXXXX")
trap 'rm -rf "$WORKDIR"' EXIT

"$CORPUS" "$WORKDIR"
for golden in "$SOURCE_DIR"/tests/unit/golden/*.json; do cp "$golden" "$WORKDIR/golden-$(basename "$golden")"; done
[ "$(ls "$WORKDIR" | wc -l)" -ge 30 ] || { echo "FAIL: the corpus holds $(ls "$WORKDIR" | wc -l) files"; exit 1; }

python3 - "$SOURCE_DIR/data/town.schema.json" "$WORKDIR" <<'PYTHON'
import json, pathlib, sys
from jsonschema import Draft202012Validator

schema = json.loads(pathlib.Path(sys.argv[1]).read_text())
Draft202012Validator.check_schema(schema)
validator = Draft202012Validator(schema)
failures = 0
for path in sorted(pathlib.Path(sys.argv[2]).glob("*.json")):
    for error in validator.iter_errors(json.loads(path.read_text())):
        print(f"FAIL: {path.name}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
        failures += 1

# What the writer never writes.
tile = {"x": 1, "y": 2, "type": 1, "rotation": 0}
town = {"rows": 4, "cols": 5, "tiles": [tile], "buildings": [{"x": 1, "y": 1, "type": 2}]}
assert validator.is_valid(town)
refused = {
    "no buildings": {k: v for k, v in town.items() if k != "buildings"},
    "a member of its own": {**town, "name": "harbour"},
    "a tile of kind 0": {**town, "tiles": [{**tile, "type": 0}]},
    "a tile without rotation": {**town, "tiles": [{k: v for k, v in tile.items() if k != "rotation"}]},
    "a column in a string": {**town, "tiles": [{**tile, "x": "1"}]},
    "a fraction for a row": {**town, "tiles": [{**tile, "y": 2.5}]},
    "a row above the top": {**town, "tiles": [{**tile, "y": -1}]},
    "a building of kind None": {**town, "buildings": [{"x": 1, "y": 1, "type": 0}]},
    "a building with a rotation": {**town, "buildings": [{"x": 1, "y": 1, "type": 2, "rotation": 90}]},
    "tiles that are no list": {**town, "tiles": {}},
    "an array": [town],
}
for name, instance in refused.items():
    if validator.is_valid(instance):
        print(f"FAIL: the schema takes {name}")
        failures += 1
sys.exit(1 if failures else 0)
PYTHON
echo "PASS: every town file of the corpus holds to data/town.schema.json"
