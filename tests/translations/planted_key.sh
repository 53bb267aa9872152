#!/usr/bin/env bash
# The translation check finds a key written as two adjacent literals, which only Qt's own
# extractor reads whole, and passes once the key is translated.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src" "$tree/translations"
cp "$root/translations/kelvra_en.ts" "$root/translations/kelvra_zh_Hant.ts" "$tree/translations/"
cat >"$tree/src/Planted.cpp" <<'CPP'
const char *planted = QT_TRANSLATE_NOOP("Kelvra", "种下的" "两段键");
CPP
if output=$("$root/scripts/translations" missing "$tree"); then
    echo "the planted key was not reported" >&2
    exit 1
fi
if [ "$output" != "种下的两段键" ]; then
    echo "unexpected report: $output" >&2
    exit 1
fi
echo "种下的两段键	種下的兩段鍵	Planted two-part key" >"$tree/planted.tsv"
# merge writes into this tree's bundles when run from a copy of the script beside them.
mkdir -p "$tree/scripts"
cp "$root/scripts/translations" "$tree/scripts/translations"
"$tree/scripts/translations" merge "$tree/planted.tsv" >/dev/null
"$root/scripts/translations" missing "$tree"
