#!/usr/bin/env python3
"""Prints each benchmark beside its floor of the same size, from Google Benchmark's JSON output:
   scripts/bench-ratios.py RESULTS.json"""
import json, re, sys

# A benchmark name (without its size) and the floor it is measured against.
FLOORS = [
    (r"BM_WalkDrawing", "BM_ReadByLengthFloor"),
    (r"BM_OpenDrawing", "BM_ReadByLengthFloor"),
    (r"BM_OpenPointList/\w+", "BM_OpenPointListFloor"),
    (r"BM_FindByNumber/\w+", "BM_FindByNumberFloor"),
    (r"BM_NearestPoint/\w+", "BM_NearestPointFloor"),
    (r"BM_SezLayerDraw", "BM_SezLayerDrawFloor"),
    (r"BM_SezGridPage", "BM_SezGridPageFloor"),
    (r"BM_DgnOpenAndDraw", "BM_DgnReadLengths"),
    (r"BM_DgnExport", "BM_OgrDgnExport"),
    (r"BM_DxfAnal", "BM_DxfLinesFloor"),
    (r"BM_DxfOpenAndDraw", "BM_DxfLinesFloor"),
    (r"BM_FeatTableFromDxf", "BM_DxfAnal"),
    (r"BM_WorkGdsRedraw", "BM_WorkGdsRedrawFloor"),
    (r"BM_WorkGdsRedrawZoomed", "BM_WorkGdsRedrawZoomedFloor"),
    (r"BM_VfkImport_AreaCodes", "BM_VfkImport_OneAreaCode"),
    (r"BM_CrossingPass", "BM_CrossingPassFloor"),
    (r"BM_CrossingPassDense", "BM_CrossingPassDenseFloor"),
    (r"BM_TbmDraw", "BM_TbmDrawFloor"),
    (r"BM_TbmDrawWarm", "BM_TbmDrawFloor"),
    (r"BM_ExportCsv", "BM_ExportCsvFloor"),
    (r"BM_ExportXlsx", "BM_ExportXlsxFloor"),
]
NS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}


def main(path):
    with open(path) as f:
        runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type", "iteration") == "iteration"
                and not b.get("error_occurred")]
    times, peaks = {}, {}
    for b in runs:
        # Fixed iteration counts and manual time are part of a name, not of its size.
        name = re.sub(r"/(iterations:\d+|manual_time)", "", b["name"])
        times[name] = b["real_time"] * NS[b["time_unit"]]
        if "peak_MB_added" in b:
            peaks[name] = b["peak_MB_added"]
    print(f"{'benchmark':45} {'× floor':>8} {'peak MB added':>14}")
    for name in sorted(times):
        m = re.fullmatch(r"(.*)/(\d+)", name)
        if not m:
            continue
        for pattern, floor in FLOORS:
            if re.fullmatch(pattern, m.group(1)) and f"{floor}/{m.group(2)}" in times:
                ratio = times[name] / times[f"{floor}/{m.group(2)}"]
                peak = f"{peaks[name]:14.1f}" if name in peaks else ""
                print(f"{name:45} {ratio:8.2f} {peak}")


if __name__ == "__main__":
    main(sys.argv[1])
