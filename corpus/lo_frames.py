#!/usr/bin/python3
"""lo_frames.py DOCUMENT.odt OUTPUT.txt: the text of every frame LibreOffice's PDF import made,
in document order, one frame per line."""
import re
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
DRAW = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"


def text_of(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag == "{%s}s" % TEXT:
            parts.append(" " * int(child.get("{%s}c" % TEXT, "1")))
        elif child.tag == "{%s}tab" % TEXT:
            parts.append("\t")
        else:
            parts.append(text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: lo_frames.py DOCUMENT.odt OUTPUT.txt\n")
        return 2
    try:
        root = ElementTree.fromstring(zipfile.ZipFile(sys.argv[1]).read("content.xml"))
    except Exception as error:  # a missing file, a bad archive or bad XML
        sys.stderr.write("%s: not readable as an OpenDocument file: %s\n" % (sys.argv[1], error))
        return 1
    lines = []
    for frame in root.iter("{%s}frame" % DRAW):
        paragraphs = [text_of(p) for p in frame.iter("{%s}p" % TEXT)]
        line = " ".join(p for p in paragraphs if p.strip())
        if line.strip():
            lines.append(re.sub(r"[\r\n]+", " ", line))
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
