#!/usr/bin/env bash
# Whole-process time and peak memory of ardevo-make importing word lists as authors bring
# them: a 7,000-row spreadsheet CSV (quoted fields, semicolons, CR LF, a level column) and a
# 7,000-entry KVTML file in 70 lessons. Start, read, check, build, write, exit. Then the peak
# memory on a 100 MB CSV list.
#
#   bench/import_bench.sh [BUILD_DIR]        (default /work/main/build)
set -euo pipefail
. "$(dirname "$0")/import_times.sh"

import_bench_setup "${1:-/work/main/build}" import
rows=7000

awk -v n=$rows 'BEGIN {
    printf "\xEF\xBB\xBFfran\xC3\xA7ais;italien;niveau\r\n"
    for (i = 1; i <= n; i++)
        printf "\"le mot, num\xC3\xA9ro %d\";\"la parola \"\"%d\"\"\";%d\r\n", i, i, int((i - 1) / 100) + 1
}' >"$work/mots.csv"
awk -v n=$rows 'BEGIN {
    print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    print "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"
    print "<kvtml version=\"2.0\">"
    print " <information>\n  <title>Sept mille mots</title>\n </information>"
    print " <identifiers>"
    print "  <identifier id=\"0\">\n   <name>Fran\xC3\xA7ais</name>\n   <locale>fr</locale>\n  </identifier>"
    print "  <identifier id=\"1\">\n   <name>Italien</name>\n   <locale>it</locale>\n  </identifier>"
    print " </identifiers>\n <entries>"
    for (i = 0; i < n; i++) {
        printf "  <entry id=\"%d\">\n   <translation id=\"0\">\n    <text>le mot n&#176; %d</text>\n   </translation>\n", i, i
        printf "   <translation id=\"1\">\n    <text>la parola &amp; %d</text>\n    <comment>f.</comment>\n   </translation>\n  </entry>\n", i
    }
    print " </entries>\n <lessons>"
    for (l = 0; l < n / 100; l++) {
        printf "  <container>\n   <name>Le\xC3\xA7on %d</name>\n   <inpractice>true</inpractice>\n", l + 1
        for (i = l * 100; i < (l + 1) * 100 && i < n; i++)
            printf "   <entry id=\"%d\"/>\n", i
        print "  </container>"
    }
    print " </lessons>\n</kvtml>"
}' >"$work/mots.kvtml"

csv=("$make_tool" "$work/mots.csv" --level niveau --out "$work/csv" --seed 1)
kvtml=("$make_tool" "$work/mots.kvtml" --out "$work/kvtml" --seed 1)
# One run of each first, so that a list the tool refuses is not timed as a fast failure.
"${csv[@]}" >/dev/null
"${kvtml[@]}" >/dev/null

time_two_imports "$work" "$rows" csv CSV "$work/mots.csv" kvtml KVTML "$work/mots.kvtml"

# A 100 MB list, far more than one quiz holds: refused with the split it needs, then made into
# a thousand quizzes. Peak memory only; the time is mostly the thousands of files' flushes.
awk 'BEGIN { for (i = 1; i <= 3150000; i++) printf "le mot %d,la parola %d\n", i, i }' >"$work/big.csv"
big_size=$(stat -c %s "$work/big.csv")
for split in 0 1000; do
    args=("$make_tool" "$work/big.csv" --out "$work/big-$split" --seed 1)
    [ "$split" = 0 ] || args+=(--split "$split")
    /usr/bin/time -f %M -o "$work/rss" "${args[@]}" >/dev/null 2>&1 || true
    echo "peak memory, CSV of $big_size bytes, $([ "$split" = 0 ] && echo "refused as one quiz" || echo "--split $split"): $(tail -n 1 "$work/rss") KiB maximum resident set (one run, /usr/bin/time)"
    rm -rf "$work/big-$split"
done
