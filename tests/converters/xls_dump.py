"""Writes what xlrd reads from an .xls file, one fact a line, for the workbook tests.

Usage: xls_dump.py WORKBOOK.xls OUTPUT.txt [--styles]
Lines: sheet NAME / cell ROW COL text TEXT / cell ROW COL number REPR FORMAT /
merge FIRSTROW LASTROW FIRSTCOL LASTCOL / width COL UNITS, texts and formats JSON-quoted.
With --styles also: style ROW COL bold=B wrap=W border=LEFT,RIGHT,TOP,BOTTOM hor=H vert=V
[rotation=XF] [size=TWIPS] [colour=R,G,B] [fill=R,G,B]
for
cells (blank ones too) whose look differs from the default, and height ROW TWIPS for rows of
a set height.
"""
import json
import sys

import xlrd


def style_line(book, row, col, cell):
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    border = xf.border
    borders = (border.left_line_style, border.right_line_style, border.top_line_style,
               border.bottom_line_style)
    align = xf.alignment
    fill = "none"
    if xf.background.fill_pattern == 1:
        fill = ",".join(str(c) for c in book.colour_map[xf.background.pattern_colour_index])
    facts = (font.bold, align.text_wrapped, borders, align.hor_align, align.vert_align, fill,
             font.height, align.rotation, font.colour_index)
    if facts == (0, 0, (0, 0, 0, 0), 0, 2, "none", 220, 0, 0x7FFF):
        return None
    line = "style %d %d bold=%d wrap=%d border=%s hor=%d vert=%d" % (
        row, col, font.bold, align.text_wrapped, ",".join(str(b) for b in borders),
        align.hor_align, align.vert_align)
    if align.rotation != 0:
        line += " rotation=%d" % align.rotation
    if font.height != 220:
        line += " size=%d" % font.height
    if font.colour_index != 0x7FFF:
        line += " colour=" + ",".join(str(c) for c in book.colour_map[font.colour_index])
    return line if fill == "none" else line + " fill=" + fill


def main(path, output, styles=False):
    book = xlrd.open_workbook(path, formatting_info=True)
    lines = []
    for sheet in book.sheets():
        lines.append("sheet %s" % json.dumps(sheet.name, ensure_ascii=False))
        for row in range(sheet.nrows):
            for col in range(sheet.ncols):
                cell = sheet.cell(row, col)
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    lines.append("cell %d %d text %s" % (row, col, json.dumps(cell.value, ensure_ascii=False)))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    xf = book.xf_list[cell.xf_index]
                    fmt = book.format_map[xf.format_key].format_str
                    lines.append("cell %d %d number %r %s" % (row, col, cell.value, json.dumps(fmt, ensure_ascii=False)))
                elif cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    lines.append("cell %d %d type%d %r" % (row, col, cell.ctype, cell.value))
                if styles and cell.ctype != xlrd.XL_CELL_EMPTY:
                    line = style_line(book, row, col, cell)
                    if line:
                        lines.append(line)
        for first_row, end_row, first_col, end_col in sheet.merged_cells:
            lines.append("merge %d %d %d %d" % (first_row, end_row - 1, first_col, end_col - 1))
        for col in sorted(sheet.colinfo_map):
            lines.append("width %d %d" % (col, sheet.colinfo_map[col].width))
        if styles:
            for row in sorted(sheet.rowinfo_map):
                info = sheet.rowinfo_map[row]
                if info.height_mismatch:
                    lines.append("height %d %d" % (row, info.height))
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], "--styles" in sys.argv[3:])
