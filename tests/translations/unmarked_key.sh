#!/usr/bin/env bash
# The translation check reports a Chinese key of a table that nothing marks and no bundle holds,
# and nothing else of a planted file: not comments, object names, logging, the service's words the
# code compares with, keys the bundles hold, nor what the tree's allow-list names. Once the key is
# marked it is a missing translation like any other, and passes once translated.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/table" "$tree/translations" "$tree/scripts"
cp "$root/translations/kelvra_en.ts" "$root/translations/kelvra_zh_Hant.ts" "$tree/translations/"
printf '# Planted.\nsrc/table/Planted.cpp\t允许的字\n' >"$tree/translations/unmarked-allowed.txt"
cat >"$tree/src/table/Planted.cpp" <<'CPP'
// 注释里的中文不是用户文字。
struct Row { int kind; const char *key; };
const Row rows[] = {
    {1, "种下的表键"},
    {2, QT_TRANSLATE_NOOP("Kelvra", "全部")},
};
/* 块注释里的"中文"也不是。 */
void planted(QWidget *widget, const QString &status)
{
    widget->setObjectName(QStringLiteral("planted-名字"));
    qWarning() << "只写进日志的" << "中文";
    if (status == QStringLiteral("服务的状态"))
        return;
    const QString known = QStringLiteral("全部");
    const QString allowed = QStringLiteral("允许的字");
    const char *english = "plain";
}
CPP
report() { "$root/scripts/translations" missing "$tree" || true; }
expect() {
    local output
    output=$(report)
    if [ "$output" != "$1" ]; then
        printf 'expected:\n%s\ngot:\n%s\n' "$1" "$output" >&2
        exit 1
    fi
}
expect "src/table/Planted.cpp:4: 种下的表键"
sed -i 's/{1, "种下的表键"}/{1, QT_TRANSLATE_NOOP("Kelvra", "种下的表键")}/' "$tree/src/table/Planted.cpp"
expect "种下的表键"
# merge writes into this tree's bundles when run from a copy of the script beside them.
cp "$root/scripts/translations" "$tree/scripts/translations"
printf '种下的表键\t種下的表鍵\tPlanted table key\n' >"$tree/planted.tsv"
"$tree/scripts/translations" merge "$tree/planted.tsv" >/dev/null
"$root/scripts/translations" missing "$tree"
