#!/usr/bin/python3
"""xls_cells.py WORKBOOK.xls OUTPUT.json: the cells of every sheet as python3-xlrd reads them."""
import json
import sys

import xlrd


def cell_json(cell):
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return {"type": "number", "value": cell.value}
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return {"type": "text", "text": cell.value}
    if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return None
    return {"type": "other", "text": str(cell.value)}


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: xls_cells.py WORKBOOK.xls OUTPUT.json\n")
        return 2
    try:
        book = xlrd.open_workbook(sys.argv[1])
    except Exception as error:  # xlrd raises several kinds for a file it cannot read
        sys.stderr.write("%s: not readable as an Excel 97-2003 workbook: %s\n"
                         % (sys.argv[1], error))
        return 1
    sheets = []
    for sheet in book.sheets():
        rows = [[cell_json(sheet.cell(r, c)) for c in range(sheet.ncols)]
                for r in range(sheet.nrows)]
        sheets.append({"name": sheet.name, "rows": rows})
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump({"sheets": sheets}, out, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
