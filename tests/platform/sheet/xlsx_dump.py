"""Reads an .xlsx file with openpyxl and prints what a spreadsheet program
would see, as JSON: values (cached results), formulas, number formats,
fonts, fills, column widths, hidden rows and columns, page set-up."""
import json
import sys

import openpyxl

path = sys.argv[1]
formulas = openpyxl.load_workbook(path, data_only=False)
values = openpyxl.load_workbook(path, data_only=True)
out = {"sheets": [], "active": formulas.active.title}
for ws in formulas.worksheets:
    vs = values[ws.title]
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None and not c.has_style:
                continue
            v = vs[c.coordinate].value
            entry = {"v": v if not isinstance(v, (bytes,)) else None,
                     "fmt": c.number_format,
                     "bold": bool(c.font.b),
                     "locked": bool(c.protection.locked)}
            if isinstance(c.value, str) and c.value.startswith("="):
                entry["f"] = c.value
            if c.fill is not None and c.fill.fill_type == "solid":
                entry["fill"] = str(c.fill.fgColor.rgb)[-6:]
            if c.border is not None and c.border.bottom is not None and c.border.bottom.style:
                entry["bottom"] = c.border.bottom.style
            if c.alignment is not None and c.alignment.horizontal:
                entry["align"] = c.alignment.horizontal
            cells[c.coordinate] = entry
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.width}
    hidden_cols = []
    for k, d in ws.column_dimensions.items():
        if d.hidden:
            lo, hi = d.min or 0, d.max or 0
            hidden_cols.extend(range(lo, hi + 1))
    out["sheets"].append({
        "name": ws.title,
        "cells": cells,
        "widths": widths,
        "hiddenRows": sorted(r for r, d in ws.row_dimensions.items() if d.hidden),
        "heights": {str(r): d.height for r, d in ws.row_dimensions.items() if d.height},
        "hiddenCols": sorted(set(hidden_cols)),
        "landscape": ws.page_setup.orientation == "landscape",
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr and ws.sheet_properties.pageSetUpPr.fitToPage),
        "footer": ws.oddFooter.center.text or "",
        "freeze": ws.freeze_panes,
        "protected": bool(ws.protection.sheet),
        "printArea": str(ws.print_area),
    })
print(json.dumps(out, ensure_ascii=False, default=str))
