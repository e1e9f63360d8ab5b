#!/usr/bin/env python3
"""Reference figures of HP-GL/2 plot files, written apart from the C++ decoder: the instructions the
decoder stores, the decoded polyline triples by kind and the plot's extent (thousandths of a plotter unit).

    python3 hpgl_reference.py FILE.plt...
"""
import collections
import math
import sys

STORED_ALWAYS = {"DF", "EP", "FP", "FT", "IN", "SL", "LT", "PA", "PD", "PR", "PU", "PM"}


def parse_numbers(text):
    return [round(float(p) * 1000) for p in text.replace(",", " ").split()]


def decode_pe(data, state, counts, extent):
    bits8, frac, m, scale = True, 0, 1, 1000.0
    absolute, pen_next, kind = False, False, 0
    low, power, pair = 0, 1, []
    triples = 0
    i = 0
    while i < len(data):
        c = data[i]
        base, t0, t1 = (64, 191, 254) if bits8 else (32, 95, 126)
        i += 1
        if 63 <= c < 63 + base:
            low += (c - 63) * power
            power *= base
            continue
        if not t0 <= c <= t1:
            if c == ord("7"):
                bits8 = False
            elif c == ord(":"):
                pen_next = True
            elif c == ord("<"):
                kind = 2
            elif c == ord("="):
                absolute = True
            elif c == ord(">") and i < len(data):
                v = data[i] - t0
                i += 1
                frac = -(v >> 1) if v & 1 else v >> 1
                m = max(1, round(10 ** round(0.3 * frac)))
                scale /= m
            continue
        v = (c - t0) * power + low
        low, power = 0, 1
        value = -(v >> 1) if v & 1 else v >> 1
        if frac > 0:
            value = round(value * m / 2 ** frac)
        value *= scale
        if pen_next:
            pen_next = False
            counts[1] += 1
            triples += 1
            continue
        pair.append(value)
        if len(pair) < 2:
            continue
        x, y = pair
        pair = []
        if not absolute:
            x += state["cur"][0]
            y += state["cur"][1]
        state["cur"] = (round(x), round(y))
        extent.append(state["cur"])
        absolute = False
        counts[kind] += 1
        triples += 1
        kind = 0
    return triples


def decode(path):
    data = open(path, "rb").read()
    stored = collections.Counter()
    counts = [0, 0, 0]
    extent = []
    state = {"cur": (0, 0), "abs": True, "width": 0}
    i = 0
    while i + 1 < len(data):
        if data[i] in b"\r\n \x1b;":
            i += 1
            continue
        mn = data[i:i + 2].decode("latin-1")
        i += 2
        if mn == "PE":
            end = data.find(b";", i)
            end = len(data) if end < 0 else end
            if decode_pe(data[i:end], state, counts, extent):
                stored["PE"] += 1
            i = end + 1
            continue
        if mn == "LB":
            end = data.find(b"\x03", i)
            if end > i:
                stored["LB"] += 1
            i = len(data) if end < 0 else end + 1
            continue
        j = i
        while j < len(data) and data[j] not in b";\x03" and not 65 <= data[j] <= 90:
            j += 1
        p = parse_numbers(data[i:j].decode("latin-1"))
        i = j + 1 if j < len(data) and data[j] in b";\x03" else j
        if mn in ("PA", "PR"):
            state["abs"] = mn == "PA"
        if mn in ("PA", "PD", "PR", "PU"):
            for k in range(0, len(p) - 1, 2):
                x, y = p[k], p[k + 1]
                if not state["abs"]:
                    x += state["cur"][0]
                    y += state["cur"][1]
                state["cur"] = (x, y)
                extent.append((x, y))
        if mn in ("PT", "PW") and len(p) == 1:
            if p[0] == state["width"]:
                continue
            state["width"] = p[0]
        if mn in STORED_ALWAYS or (mn in ("PT", "PW", "SP") and len(p) in (1, 2)) or (mn == "CI" and len(p) in (1, 2)):
            stored[mn] += 1
    xs = [p[0] for p in extent]
    ys = [p[1] for p in extent]
    return stored, counts, (min(xs), min(ys), max(xs), max(ys))


if __name__ == "__main__":
    for name in sys.argv[1:]:
        stored, counts, box = decode(name)
        print(name, sum(stored.values()), dict(stored), "triples", sum(counts), counts, "extent", box)
