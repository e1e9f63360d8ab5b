"""The rows of a workbook as an outside reader (openpyxl) sees them: a line "sheets" with the sheet names,
then "sheet|row|B|C|D|E|F|G" for every row that holds a value in columns B to G (None as empty)."""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1])
print("sheets|" + "|".join(wb.sheetnames))
for ws in wb.worksheets:
    for r in range(1, ws.max_row + 1):
        values = [ws.cell(r, c).value for c in range(2, 8)]
        if any(v not in (None, "") for v in values):
            print("|".join([ws.title, str(r)] + ["" if v is None else str(v) for v in values]))
