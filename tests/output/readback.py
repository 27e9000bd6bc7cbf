#!/usr/bin/env python3
# Reads an exported file back the way other programs would and prints its rows as JSON (a list of lists).
import csv
import html.parser
import json
import subprocess
import sys

kind, path = sys.argv[1], sys.argv[2]
rows = []
if kind == "csv":
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = [r for r in csv.reader(f)]
elif kind == "html":
    class P(html.parser.HTMLParser):
        def __init__(self):
            super().__init__()
            self.cell = None
            self.charset = None
        def handle_starttag(self, tag, attrs):
            if tag == "meta":
                self.charset = dict(attrs).get("charset")
            if tag == "tr":
                rows.append([])
            if tag in ("td", "th"):
                self.cell = ""
            if tag == "br" and self.cell is not None:
                self.cell += "\n"
        def handle_endtag(self, tag):
            if tag in ("td", "th"):
                rows[-1].append(self.cell)
                self.cell = None
        def handle_data(self, data):
            if self.cell is not None:
                self.cell += data
    p = P()
    with open(path, "rb") as f:
        raw = f.read()
    p.feed(raw.decode("utf-8"))
    rows.insert(0, ["charset", p.charset])
elif kind == "xlsx":
    import openpyxl
    book = openpyxl.load_workbook(path, read_only=True)
    for sheet in book.worksheets:
        rows.append(["sheet", sheet.title])
        for r in sheet.iter_rows(values_only=True):
            rows.append([v for v in r])
elif kind == "rtf":
    # unrtf's HTML keeps the Unicode escapes (its plain text turns them into "?").
    out = subprocess.run(["unrtf", "--html", "--nopict", path], capture_output=True, check=True)
    class T(html.parser.HTMLParser):
        # Text between cell, row and line boundaries is one cell.
        def __init__(self):
            super().__init__()
            self.skip = False
            self.cur = ""
        def flush(self):
            if self.cur.strip():
                rows.append([self.cur.strip()])
            self.cur = ""
        def handle_starttag(self, tag, attrs):
            if tag in ("head", "title", "style"):
                self.skip = True
            if tag in ("td", "tr", "br", "p", "table"):
                self.flush()
        def handle_endtag(self, tag):
            if tag in ("head", "title", "style"):
                self.skip = False
            if tag in ("td", "tr", "p", "table", "body"):
                self.flush()
        def handle_data(self, data):
            if not self.skip:
                self.cur += data
    t = T()
    t.feed(out.stdout.decode("utf-8"))
    t.flush()
print(json.dumps(rows, ensure_ascii=False))
