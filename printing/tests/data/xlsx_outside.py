# The outside reader of the filler's workbooks (openpyxl): "make" writes a template with fonts, fills,
# borders, merges, widths, heights, page setup and a logo; "check" compares a filled workbook with its
# template cell by cell and prints what differs, or OK; "postal" writes the postal templates into a
# folder, "describe" tells the sheets of a postal workbook, "open" opens files as workbooks or pictures and
# "grid" writes a print template for the grid filler: a framed text, a framed merged macro cell and a second
# sheet; "nosheets" a workbook without sheets; "overlap" a sheet whose second merge overlaps its first.
import sys

import openpyxl
from openpyxl.drawing.image import Image
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from PIL import Image as PilImage

FILLED = {"A1", "A4", "D5"}


def make(path, logo):
    PilImage.new("RGB", (4, 3), "red").save(logo)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Výkaz"
    ws["A1"] = "!$nazev"
    ws["A1"].font = Font(name="Arial", size=14, bold=True, italic=True, color="FFFF0000")
    ws["B2"] = "pevný text"
    ws["B2"].fill = PatternFill("solid", fgColor="FFFFFF00")
    ws["C3"] = 12.5
    ws["C3"].number_format = "0.00"
    ws["C3"].border = Border(left=Side("thin"), bottom=Side("double", color="FF0000FF"))
    ws["A4"] = "!$pozn"
    ws["A4"].alignment = Alignment(horizontal="center", wrap_text=True)
    ws["D5"] = "!$logo"
    ws.merge_cells("D5:F6")
    for c in "DEF":
        ws.column_dimensions[c].width = 10
    ws.row_dimensions[5].height = 15
    ws.row_dimensions[6].height = 15
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = 9
    ws.page_setup.fitToHeight = 1
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins.left = 1.2
    ws.oddHeader.center.text = "Hlava"
    ws.add_image(Image(logo), "H1")
    wb.save(path)


def style(c):
    f, b = c.font, c.border
    return (f.name, f.sz, f.b, f.i, f.color.rgb if f.color else None, c.fill.fill_type,
            c.fill.fgColor.rgb, b.left.style, b.bottom.style, b.bottom.color.rgb if b.bottom.color else None,
            c.alignment.horizontal, c.alignment.wrap_text, c.number_format)


def check(template, filled, expected):
    t = openpyxl.load_workbook(template).active
    o = openpyxl.load_workbook(filled).active
    bad = []
    for row in t.iter_rows(min_row=1, max_row=8, max_col=8):
        for c in row:
            d = o[c.coordinate]
            if c.coordinate not in FILLED and d.value != c.value:
                bad.append("value %s %r" % (c.coordinate, d.value))
            if style(d) != style(c):
                bad.append("style %s %r" % (c.coordinate, style(d)))
    for ref, value in expected.items():
        if o[ref].value != value:
            bad.append("filled %s %r" % (ref, o[ref].value))
    if sorted(map(str, o.merged_cells.ranges)) != sorted(map(str, t.merged_cells.ranges)):
        bad.append("merges")
    for c in "DEF":
        if o.column_dimensions[c].width != t.column_dimensions[c].width:
            bad.append("width " + c)
    for r in (5, 6):
        if o.row_dimensions[r].height != t.row_dimensions[r].height:
            bad.append("height %d" % r)
    ps, pt = o.page_setup, t.page_setup
    if (ps.orientation, ps.paperSize, ps.fitToHeight, o.page_margins.left, o.oddHeader.center.text,
            o.sheet_properties.pageSetUpPr.fitToPage) != (pt.orientation, pt.paperSize, pt.fitToHeight,
                                                          t.page_margins.left, t.oddHeader.center.text,
                                                          t.sheet_properties.pageSetUpPr.fitToPage):
        bad.append("page setup")
    anchors = {(i.anchor._from.col, i.anchor._from.row): i.anchor for i in o._images}
    new = anchors.get((3, 4))
    if len(o._images) != 2 or (7, 0) not in anchors or new is None or (new.ext.cx, new.ext.cy) != (2082800, 381000):
        bad.append("pictures %r" % sorted(anchors))
    print("\n".join(bad) if bad else "OK")


def make_postal(folder):
    """TemplateXLS/VzorPostaN.xlsx with VzorPosta.xlsx and VzorPosta.bmp beside it."""
    import os
    os.makedirs(folder, exist_ok=True)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws["A1"] = "Podací arch"
    ws["A1"].font = Font(name="Arial", size=16, bold=True)
    ws["B2"] = "!$ODESILATEL"
    thin = Side("thin")
    for r in range(6, 16):
        ws.cell(r, 2, "!$ADRESA_%d" % (r - 5))
    for c in range(1, 6):
        cell = ws.cell(6, c)
        cell.border = Border(left=thin, right=thin, top=thin, bottom=Side("medium"))
        cell.fill = PatternFill("solid", fgColor="FFDDEEFF")
    ws["A6"] = "č."
    ws["E6"] = 0
    ws.merge_cells("B6:D6")
    ws.row_dimensions[6].height = 48
    for r in range(20, 26):
        ws.cell(r, 1, "pata %d" % r)
    ws.column_dimensions["A"].width = 5
    ws.column_dimensions["B"].width = 30
    ws.page_setup.orientation = "landscape"
    ws.page_setup.paperSize = 9
    ws.page_setup.fitToHeight = 1
    ws.page_setup.fitToWidth = 1
    ws.sheet_properties.pageSetUpPr.fitToPage = True
    ws.page_margins.left = 0.4
    ws.oddHeader.center.text = "Pošta"
    wb.save(os.path.join(folder, "VzorPostaN.xlsx"))
    openpyxl.Workbook().save(os.path.join(folder, "VzorPosta.xlsx"))
    PilImage.new("RGB", (8, 6), "blue").save(os.path.join(folder, "VzorPosta.bmp"))


def describe_postal(template, output):
    """One line per sheet: its name, then rows 1 to 21 as column B's value; then what differs from the
    template in borders, fills, merges, page setup and the picture."""
    t = openpyxl.load_workbook(template).active
    o = openpyxl.load_workbook(output)
    out = []
    for ws in o.worksheets:
        out.append(ws.title + ": " + "|".join(str(ws.cell(r, 2).value or "").replace("\n", "/")
                                             for r in range(1, 22)))
        bad = []
        for r in range(6, 16):
            for c in range(1, 6):
                a, b = ws.cell(r, c), t.cell(6, c)
                if (a.border.left.style, a.border.bottom.style, a.fill.fgColor.rgb) != \
                        (b.border.left.style, b.border.bottom.style, b.fill.fgColor.rgb):
                    bad.append("look %d,%d" % (r, c))
            if ws.row_dimensions[r].height != 48:
                bad.append("height %d" % r)
        merges = sorted(map(str, ws.merged_cells.ranges))
        if merges != sorted("B%d:D%d" % (r, r) for r in range(6, 16)):
            bad.append("merges %r" % merges)
        if ws.cell(16, 1).value != "pata 20" or ws.cell(21, 1).value != "pata 25":
            bad.append("footer")
        ps, pt = ws.page_setup, t.page_setup
        if (ps.orientation, ps.paperSize, ps.fitToHeight, ps.fitToWidth, ws.page_margins.left,
                ws.oddHeader.center.text, ws.sheet_properties.pageSetUpPr.fitToPage) != \
                (pt.orientation, pt.paperSize, pt.fitToHeight, pt.fitToWidth, t.page_margins.left,
                 t.oddHeader.center.text, t.sheet_properties.pageSetUpPr.fitToPage):
            bad.append("page setup")
        if ws.column_dimensions["B"].width != 30:
            bad.append("width")
        if [(i.anchor._from.col, i.anchor._from.row) for i in ws._images] != [(0, 0)]:
            bad.append("picture")
        out.append(" ".join(bad) if bad else "same")
    print("\n".join(out))


def make_grid(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.column_dimensions["A"].width = 10
    ws.column_dimensions["B"].width = 20
    ws.row_dimensions[2].height = 30
    ws["A1"] = "!$nazev"
    thick = Side("thick", color="FF000000")
    ws["B2"] = "MMMM"
    ws["B2"].font = Font(name="DejaVu Sans", size=20)
    ws["B2"].border = Border(left=thick, right=thick, top=thick, bottom=thick)
    ws["C3"] = "!$obr"
    ws.merge_cells("C3:D4")
    # The merged block framed as the spreadsheet program stores it: each edge on the cells along it.
    for ref, sides in {"C3": "lt", "D3": "tr", "C4": "lb", "D4": "rb"}.items():
        ws[ref].border = Border(**{ {"l": "left", "r": "right", "t": "top", "b": "bottom"}[k]: thick for k in sides})
    ws.page_margins.left = 0.25
    wb.create_sheet("Druhy")["A1"] = "!$jinde"
    wb.save(path)


def make_overlap(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    thick = Side("thick", color="FF000000")
    ws["A1"] = "prvni"
    ws["B1"].border = Border(right=thick)
    ws["B2"] = "druhy"
    ws.merge_cells("A1:B1")
    ws.merge_cells("B1:C2")
    wb.save(path)


def make_no_sheets(path):
    """A workbook whose sheet list is empty."""
    import shutil
    import zipfile
    wb = openpyxl.Workbook()
    wb.save(path + ".tmp")
    with zipfile.ZipFile(path + ".tmp") as src, zipfile.ZipFile(path, "w") as dst:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "xl/workbook.xml":
                text = data.decode()
                start = text.index("<sheets>")
                data = (text[:start] + "<sheets/>" + text[text.index("</sheets>") + 9:]).encode()
            dst.writestr(item, data)
    shutil.os.remove(path + ".tmp")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "postal":
        make_postal(sys.argv[2])
    elif sys.argv[1] == "grid":
        make_grid(sys.argv[2])
    elif sys.argv[1] == "nosheets":
        make_no_sheets(sys.argv[2])
    elif sys.argv[1] == "overlap":
        make_overlap(sys.argv[2])
    elif sys.argv[1] == "describe":
        describe_postal(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "open":
        for f in sys.argv[2:]:
            if f.endswith(".bmp"):
                print(PilImage.open(f).size)
            else:
                print(openpyxl.load_workbook(f).sheetnames)
    else:
        check(sys.argv[2], sys.argv[3], dict(a.split("=", 1) for a in sys.argv[4:]))
