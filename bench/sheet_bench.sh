#!/usr/bin/env bash
# Whole-process time and peak memory of ardevo-make importing a 7,000-row spreadsheet as
# authors keep their lists: an .xlsx with shared strings, a header row and a level column of
# numbers, and the same list as an .ods with LibreOffice's repeated empty rows and columns.
# Start, unzip, parse, check, build, write, exit. The files are made here, not kept.
#
#   bench/sheet_bench.sh [BUILD_DIR]        (default /work/main/build)
set -euo pipefail
. "$(dirname "$0")/import_times.sh"

import_bench_setup "${1:-/work/main/build}" sheet
rows=7000

python3 - "$work" "$rows" <<'PY'
import sys, zipfile
from xml.sax.saxutils import escape
work, n = sys.argv[1], int(sys.argv[2])
rows = [("fran\u00e7ais", "italien", "niveau")] + [
    ("le mot, num\u00e9ro %d" % i, 'la parola "%d"' % i, (i - 1) // 100 + 1) for i in range(1, n + 1)]

ns = "http://schemas.openxmlformats.org/"
strings, index, sheet = [], {}, []
def shared(text):
    if text not in index:
        index[text] = len(strings)
        strings.append(text)
    return index[text]
for r, row in enumerate(rows, 1):
    cells = []
    for c, value in enumerate(row):
        ref = "ABC"[c] + str(r)
        if isinstance(value, int):
            cells.append('<c r="%s"><v>%d</v></c>' % (ref, value))
        else:
            cells.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, shared(value)))
    sheet.append('<row r="%d">%s</row>' % (r, "".join(cells)))
with zipfile.ZipFile(work + "/mots.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="%spackage/2006/relationships"><Relationship Id="rId1" Type="%sofficeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>' % (ns, ns))
    z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook xmlns="%sspreadsheetml/2006/main" xmlns:r="%sofficeDocument/2006/relationships"><sheets><sheet name="Mots" sheetId="1" r:id="rId1"/></sheets></workbook>' % (ns, ns))
    z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="%spackage/2006/relationships"><Relationship Id="rId1" Type="%sofficeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%sofficeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>' % (ns, ns, ns))
    z.writestr("xl/sharedStrings.xml", '<?xml version="1.0" encoding="UTF-8"?><sst xmlns="%sspreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (ns, len(strings), len(strings), "".join("<si><t>%s</t></si>" % escape(s) for s in strings)))
    z.writestr("xl/worksheets/sheet1.xml", '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="%sspreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % (ns, "".join(sheet)))

def cell(value):
    if isinstance(value, int):
        return '<table:table-cell office:value-type="float" office:value="%d"><text:p>%d</text:p></table:table-cell>' % (value, value)
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(value)
table = "".join('<table:table-row>%s<table:table-cell table:number-columns-repeated="1021"/></table:table-row>' % "".join(cell(v) for v in row) for row in rows)
content = ('<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="Mots">%s<table:table-row table:number-rows-repeated="%d"><table:table-cell table:number-columns-repeated="1024"/></table:table-row></table:table></office:spreadsheet></office:body></office:document-content>' % (table, 1048576 - len(rows)))
with zipfile.ZipFile(work + "/mots.ods", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
    z.writestr("content.xml", content)
PY

xlsx=("$make_tool" "$work/mots.xlsx" --level niveau --out "$work/xlsx" --seed 1)
ods=("$make_tool" "$work/mots.ods" --level niveau --out "$work/ods" --seed 1)
# One run of each first, so that a list the tool refuses is not timed as a fast failure.
"${xlsx[@]}" >/dev/null
"${ods[@]}" >/dev/null
cmp -s "$work/xlsx/mots.DIC" "$work/ods/mots.DIC" || { echo "the .xlsx and the .ods built other items" >&2; exit 1; }

time_two_imports "$work" "$rows" xlsx .xlsx "$work/mots.xlsx" ods .ods "$work/mots.ods"
