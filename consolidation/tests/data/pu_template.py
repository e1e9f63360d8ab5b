"""An outside writer and reader of the documents' workbooks (openpyxl).

make <file>: a template of one sheet with row macros in column A, a 2 x 3 merge, a number, a filled empty
cell, a bottom line and a row without lines, header macros and fit to one page wide.
read <file> <sheet>: what a sheet filled with the rows 1 (header), 4 (number), 2 (merge) and 5 (line),
then 6 over 5, holds: one fact a line.
"""
import sys

import openpyxl
from openpyxl.styles import Border, PatternFill, Side


def make(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Vzor"
    ws["A1"] = "!$_0_H_1"
    ws["B1"] = "Katastr:"
    ws["C1"] = "!$KATUZE"
    ws["D1"] = "!$NACRT"
    ws["A2"] = "!$_BLOK_1"
    ws["B2"] = "Blok"
    ws.merge_cells("B2:D3")
    ws["A4"] = "!$_CISLO_1"
    ws["B4"] = 42
    ws["B4"].number_format = "0.00"
    ws["C4"].fill = PatternFill("solid", fgColor="FFFF0000")
    ws["D4"] = "!$POCET_1"
    ws["A5"] = "!$_CARA_1"
    ws["B5"].border = Border(bottom=Side(style="thick"), left=Side(style="thin"))
    ws["A6"] = "!$_BEZ_1"
    ws["B6"].border = Border(top=Side(style="dashed"))
    ws["B6"] = "bez"
    for col, width in (("A", 4), ("B", 20), ("C", 12), ("D", 9)):
        ws.column_dimensions[col].width = width
    ws.row_dimensions[4].height = 30
    ws.oddHeader.left.text = "$KU-$NA-$KU-$NA"
    ws.oddHeader.center.text = "Strana &P"
    ws.oddHeader.right.text = "Obec $OB"
    ws.oddFooter.left.text = "Pata $KU"
    ws.page_margins.left = 0.3
    ws.page_margins.top = 1.1
    ws.page_setup.orientation = "landscape"
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_setup.fitToHeight = 0
    ws.page_setup.fitToWidth = 1
    wb.save(path)


def read(path, sheet):
    ws = openpyxl.load_workbook(path)[sheet]
    print("merges", sorted(map(str, ws.merged_cells.ranges)))
    for ref in ("B1", "C1", "D1", "B2", "C2", "D2", "B3", "B5"):
        c = ws[ref]
        print(ref, repr(c.value), c.data_type, c.number_format, c.fill.fill_type, c.fill.fgColor.rgb
              if c.fill.fill_type else None)
    b = ws["B5"].border
    print("B5 lines", *[side.style if side else None for side in (b.bottom, b.left, b.top)])
    print("height2", ws.row_dimensions[2].height, "widths", [ws.column_dimensions[c].width for c in "ABCD"])
    print("header", ws.oddHeader.left.text, "|", ws.oddHeader.center.text, "|", ws.oddHeader.right.text)
    print("footer", ws.oddFooter.left.text)
    print("margins", ws.page_margins.left, ws.page_margins.top, ws.page_setup.orientation)
    print("fit", ws.sheet_properties.pageSetUpPr.fitToPage, ws.page_setup.fitToHeight, ws.page_setup.fitToWidth)


if __name__ == "__main__":
    {"make": lambda: make(sys.argv[2]), "read": lambda: read(sys.argv[2], sys.argv[3])}[sys.argv[1]]()
