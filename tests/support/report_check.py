#!/usr/bin/env python3
"""Checks romquarry's reports with nothing but the standard library.

  report_check.py json FILE   the JSON report against its schema; prints "ok"
  report_check.py svg FILE    parses the map; prints each taken cell as
                              "X Y FILL TITLE" (the title's newlines as " | ")
                              and each legend line
  report_check.py png FILE [#RRGGBB...]
                              decodes a screenshot; prints its size, how many
                              colours and non-white pixels it has, and how
                              many pixels have each colour asked for
Exits with status 1 and a message when the file does not hold up.
"""
import json
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def fail(message):
    print(message)
    sys.exit(1)


def is_count(value):
    return isinstance(value, int) and not isinstance(value, bool) and value >= 0


def share(part, whole):
    """Hundredths of a percent, rounded half away from zero, as text."""
    if whole == 0:
        return "0.00"
    hundredths = (part * 20000 + whole) // (2 * whole)
    return "%d.%02d" % (hundredths // 100, hundredths % 100)


def check_fields(where, value, fields):
    if not isinstance(value, dict):
        fail("%s: not an object" % where)
    for key, kind in fields.items():
        if key not in value:
            fail("%s: no \"%s\"" % (where, key))
        item = value[key]
        if kind == "text" and not isinstance(item, str):
            fail("%s.%s: not a string" % (where, key))
        if kind == "count" and not is_count(item):
            fail("%s.%s: not a count" % (where, key))
        if kind == "line" and not (is_count(item) and item > 0):
            fail("%s.%s: not a line number" % (where, key))
        if kind == "percent" and not (isinstance(item, str) and re.fullmatch(r"\d+\.\d\d", item)):
            fail("%s.%s: %r is not a number with two decimals" % (where, key, item))


def check_json(path):
    with open(path, encoding="utf-8") as f:
        # Decimals kept as their text, to see exactly how they are written.
        report = json.load(f, parse_float=str, parse_int=int)
    if not isinstance(report, dict):
        fail("not an object")
    check_fields("rom", report.get("rom"), {"path": "text", "size": "count"})
    size = report["rom"]["size"]
    taken = report.get("taken")
    check_fields("taken", taken, {"bytes": "count", "percent": "percent", "directives": "count", "records": "count"})
    if taken["percent"] != share(taken["bytes"], size):
        fail("taken.percent %s is not %s" % (taken["percent"], share(taken["bytes"], size)))
    for key in ("folders", "sources"):
        groups = report.get(key)
        if not isinstance(groups, list):
            fail("%s: not an array" % key)
        for i, group in enumerate(groups):
            where = "%s[%d]" % (key, i)
            check_fields(where, group, {"path": "text", "bytes": "count", "percent": "percent", "directives": "count"})
            if group["percent"] != share(group["bytes"], size):
                fail("%s.percent %s is not %s" % (where, group["percent"], share(group["bytes"], size)))
            if group["bytes"] > taken["bytes"] or group["directives"] > taken["directives"]:
                fail("%s: more than the whole run takes" % where)
        order = [(-g["bytes"], g["path"].encode("utf-8", "surrogateescape")) for g in groups]
        if order != sorted(order) or len(set(g["path"] for g in groups)) != len(groups):
            fail("%s: not largest first, ties by path, each once" % key)
    largest = report.get("largest")
    if not isinstance(largest, list) or len(largest) > 20:
        fail("largest: not an array of at most 20")
    for i, span in enumerate(largest):
        check_fields("largest[%d]" % i, span, {"file": "text", "line": "line", "offset": "count", "size": "count"})
    if [s["size"] for s in largest] != sorted((s["size"] for s in largest), reverse=True):
        fail("largest: not largest first")
    if len(set((s["file"], s["line"]) for s in largest)) != len(largest):
        fail("largest: a source line twice")
    print("ok")


def find_id(root, name):
    for element in root.iter():
        if element.get("id") == name:
            return element
    fail("no element \"%s\"" % name)


def check_svg(path):
    root = ET.parse(path).getroot()
    if root.tag != SVG + "svg":
        fail("the root is not an svg element")
    print("title:", find_id(root, "title").text)
    for rect in find_id(root, "cells").iter(SVG + "rect"):
        title = rect.find(SVG + "title")
        if title is None:
            fail("a cell without a tooltip")
        print(rect.get("x"), rect.get("y"), rect.get("fill"), title.text.replace("\n", " | "))
    legend = find_id(root, "legend")
    swatches = legend.findall(SVG + "rect")
    for swatch, text in zip(swatches, legend.findall(SVG + "text")):
        print("legend:", swatch.get("fill"), text.text)


def png_pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        fail("a PNG kind this check does not read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + guess) & 0xFF
        rows.append(line)
        previous = line
    pixels = []
    for line in rows:
        for x in range(0, stride, channels):
            pixels.append(tuple(line[x:x + 3]))
    return width, height, pixels


def check_png(path, colours):
    width, height, pixels = png_pixels(path)
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    white = counts.get((255, 255, 255), 0)
    print("size %dx%d colours %d nonwhite %d" % (width, height, len(counts), len(pixels) - white))
    for colour in colours:
        want = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
        near = sum(n for p, n in counts.items() if all(abs(a - b) <= 2 for a, b in zip(p, want)))
        print("%s %d" % (colour, near))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        fail(__doc__)
    kind, path = sys.argv[1], sys.argv[2]
    try:
        if kind == "json":
            check_json(path)
        elif kind == "svg":
            check_svg(path)
        elif kind == "png":
            check_png(path, sys.argv[3:])
        else:
            fail(__doc__)
    except (OSError, ValueError, ET.ParseError) as error:
        fail("%s: %s" % (path, error))
