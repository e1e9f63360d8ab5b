"""The rows of a workbook as an outside reader (openpyxl) sees them: a line "sheets" with the sheet names,
then "sheet|row|B|C|..." up to the sheet's last column for every row that holds a value from column B on
(None as empty), and "area|sheet|print area" for a sheet that has one."""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
print("sheets|" + "|".join(wb.sheetnames))
for ws in wb.worksheets:
    for r in range(1, ws.max_row + 1):
        values = [ws.cell(r, c).value for c in range(2, max(ws.max_column, 7) + 1)]
        if any(v not in (None, "") for v in values):
            print("|".join([ws.title, str(r)] + ["" if v is None else str(v) for v in values]))
    if ws.print_area:  # openpyxl hands the workbook's defined name to its sheet
        print("area|%s|'%s'!%s" % (ws.title, ws.title, ",".join(ws.print_area)))
