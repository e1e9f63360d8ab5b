#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release and runs them; arguments go to the
# benchmark program (e.g. --benchmark_filter=Store). Prints each benchmark's ratio to its floor at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVO_BENCH=ON -DTARVO_TESTS=OFF -DTARVO_WERROR=ON
cmake --build build/bench
TARVO_BENCH_TIFF=1 QT_QPA_PLATFORM=offscreen build/bench/bench/tarvo_bench --benchmark_out=build/bench/results.json "$@"
# Each benchmark beside its floor of the same size, with the memory it added.
scripts/bench-ratios.py build/bench/results.json

# Beside the GML import and its floor: libxml2's own streaming reader over the same files.
if command -v xmllint >/dev/null; then
    for f in "${TMPDIR:-/tmp}"/tarvo-bench-gml-*.xml; do
        [ -f "$f" ] || continue
        TIMEFORMAT="xmllint --stream --noout $(basename "$f"): %R s"
        time xmllint --stream --noout "$f"
    done
fi

# Beside the DGN benchmark: an outside reader on the same generated files, where gdal-bin is installed.
if command -v ogrinfo >/dev/null; then
    for f in "${TMPDIR:-/tmp}"/tarvo-bench-dgn-*.dgn; do
        [ -f "$f" ] || continue
        TIMEFORMAT="ogrinfo -ro -al -q $(basename "$f"): %R s"
        time ogrinfo -ro -al -q "$f" >/dev/null 2>&1
        gpkg="${f%.dgn}.gpkg"
        rm -f "$gpkg"
        TIMEFORMAT="ogr2ogr -f GPKG $(basename "$f"): %R s"
        time ogr2ogr -f GPKG "$gpkg" "$f" >/dev/null 2>&1
        rm -f "$gpkg"
    done
    # Beside BM_ShpImport: GDAL's copy of the same shapefiles into a GeoPackage, with its peak memory.
    for f in "${TMPDIR:-/tmp}"/tarvo-bench-shp-*.shp; do
        [ -f "$f" ] || continue
        gpkg="${f%.shp}.gpkg"
        rm -f "$gpkg"
        /usr/bin/time -f "ogr2ogr -f GPKG $(basename "$f"): %e s, peak %M KB" ogr2ogr -f GPKG "$gpkg" "$f" 2>&1 >/dev/null | tail -1
        rm -f "$gpkg"
    done
    # Beside BM_DgnWrite: GDAL's DGN writer on the same shapes, taken from a GeoPackage made untimed.
    for f in "${TMPDIR:-/tmp}"/tarvo-bench-dgnw-*.dgn; do
        [ -f "$f" ] || continue
        gpkg="${f%.dgn}.gpkg" out="${f%.dgn}-gdal.dgn"
        rm -f "$gpkg" "$out"
        ogr2ogr -f GPKG "$gpkg" "$f" >/dev/null 2>&1
        TIMEFORMAT="ogr2ogr -f DGN $(basename "$f") from GPKG: %R s"
        time ogr2ogr -f DGN "$out" "$gpkg" >/dev/null 2>&1
        rm -f "$gpkg" "$out"
    done
fi

# Beside the tiled raster drawing: GDAL on the same image as a tiled JPEG TIFF with overviews, for the
# first pan frame and the zoom steps of BM_TbmDraw (1920 x 1080 views).
tif="${TMPDIR:-/tmp}/tarvo-bench-tbm-30000.tif"
if command -v gdal_translate >/dev/null && [ -f "$tif" ]; then
    gdalinfo "$tif" | grep -q Overviews || gdaladdo -q -r nearest "$tif" 2 4 8 16 32 64 128
    out="${TMPDIR:-/tmp}/tarvo-bench-gdal-frame.tif"
    for s in 1 1.6 2.56 4.096 6.5536 10.48576 16.777216 26.8435456 42.94967296 68.719476736; do
        if [ "$s" = 1 ]; then cx=3000 cy=3000; else cx=15000 cy=15000; fi
        win=$(awk -v s="$s" -v cx=$cx -v cy=$cy 'BEGIN { printf "%d %d %d %d", cx - 960 * s, cy - 540 * s, 1920 * s, 1080 * s }')
        TIMEFORMAT="gdal_translate -srcwin $win -outsize 1920 1080: %R s"
        time gdal_translate -q -srcwin $win -outsize 1920 1080 "$tif" "$out" >/dev/null 2>&1
    done
    rm -f "$out"
fi

# Beside the raster import: GDAL's tiled JPEG copy of the same striped TIFF and its averaged overviews.
src="${TMPDIR:-/tmp}/tarvo-bench-import-20000.tif"
if command -v gdal_translate >/dev/null && [ -f "$src" ]; then
    out="${TMPDIR:-/tmp}/tarvo-bench-gdal-import.tif"
    TIMEFORMAT="gdal_translate -co TILED=YES -co COMPRESS=JPEG + gdaladdo -r average: %R s"
    time { gdal_translate -q -co TILED=YES -co COMPRESS=JPEG "$src" "$out" && gdaladdo -q -r average "$out"; } >/dev/null 2>&1
    rm -f "$out"
fi
