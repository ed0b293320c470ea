#!/usr/bin/python3
"""html_cells.py DOCUMENT.html OUTPUT.json: the document as one grid of cells, in the format of
xls_cells.py (not typed): each paragraph outside a table is a row of one cell; each table row is
a row, its cells placed by their column and row spans, so that a merged cell keeps the cells
after it in their columns."""
import json
import sys
from html.parser import HTMLParser

BLOCKS = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "div", "br"}


class Grid(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []  # finished rows: lists of cell texts (None for nothing)
        self.text = ""  # text outside tables, not yet ended
        self.tables = []  # open tables: {"rows": [...], "taken": {(r, c)}, "row": [...]}
        self.cell = None  # text of the open cell
        self.span = (1, 1)
        self.skip = 0  # inside <style>, <script> or <title>

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("style", "script", "title"):
            self.skip += 1
        elif tag == "table":
            self.end_paragraph()
            self.tables.append({"rows": [], "taken": set()})
        elif tag == "tr" and self.tables:
            self.tables[-1]["rows"].append([])
        elif tag in ("td", "th") and self.tables:
            self.cell = ""
            self.span = (int(attrs.get("rowspan", "1") or 1), int(attrs.get("colspan", "1") or 1))
        elif tag in BLOCKS and self.cell is None:
            self.end_paragraph()
        elif tag in BLOCKS and self.cell is not None and self.cell:
            self.cell += " "

    def handle_endtag(self, tag):
        if tag in ("style", "script", "title"):
            self.skip -= 1
        elif tag in ("td", "th") and self.tables and self.cell is not None:
            table = self.tables[-1]
            r = len(table["rows"]) - 1
            row = table["rows"][r]
            c = 0
            while (r, c) in table["taken"]:
                c += 1
            while len(row) < c:
                row.append(None)
            row.append(" ".join(self.cell.split()))
            rowspan, colspan = self.span
            for dr in range(rowspan):
                for dc in range(colspan):
                    table["taken"].add((r + dr, c + dc))
            for _ in range(colspan - 1):
                row.append(None)
            self.cell = None
        elif tag == "table" and self.tables:
            table = self.tables.pop()
            width = max([len(row) for row in table["rows"]] + [0])
            for r, row in enumerate(table["rows"]):
                # cells covered by a row span from above
                row = row + [None] * (width - len(row))
                self.rows.append(row)
        elif tag in BLOCKS and self.cell is None:
            self.end_paragraph()

    def handle_data(self, data):
        if self.skip:
            return
        if self.cell is not None:
            self.cell += data
        elif not self.tables:
            self.text += data

    def end_paragraph(self):
        line = " ".join(self.text.split())
        if line:
            self.rows.append([line])
        self.text = ""


def cell_json(text):
    return None if not text else {"type": "text", "text": text}


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: html_cells.py DOCUMENT.html OUTPUT.json\n")
        return 2
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as source:
            grid = Grid()
            grid.feed(source.read())
            grid.close()
            grid.end_paragraph()
    except OSError as error:
        sys.stderr.write("%s: cannot be read: %s\n" % (sys.argv[1], error))
        return 1
    rows = [[cell_json(text) for text in row] for row in grid.rows]
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        json.dump({"typed": False, "sheets": [{"name": "document", "rows": rows}]}, out,
                  ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
