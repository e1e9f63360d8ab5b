# The outside reader of the filler's workbooks (openpyxl): "make" writes a template with fonts, fills,
# borders, merges, widths, heights, page setup and a logo; "check" compares a filled workbook with its
# template cell by cell and prints what differs, or OK.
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


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2], sys.argv[3], dict(a.split("=", 1) for a in sys.argv[4:]))
