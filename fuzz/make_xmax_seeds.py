#!/usr/bin/env python3
"""Writes the small seed corpus of the xmax fuzz target:
fuzz/make_xmax_seeds.py fuzz/corpus/xmax"""
import os
import struct
import sys


def array(tag, fmt, values):
    return struct.pack("<ii", tag, len(values)) + struct.pack("<%d%s" % (len(values), fmt), *values)


def vertices(*xyz):
    return struct.pack("<ii", 1, len(xyz) // 3) + struct.pack("<%df" % len(xyz), *xyz)


def corners(*v):
    return array(2, "i", v)


def visible(*flags):
    return array(3, "B", flags)


def groups(*g):
    return array(4, "H", g)


def masks(*m):
    return array(5, "i", m)


def uvs(*uv):
    return struct.pack("<ii", 6, len(uv) // 2) + struct.pack("<%df" % len(uv), *uv)


def texture_corners(*k):
    return array(7, "i", k)


def text(tag, s, amount=None):
    data = s.encode() + b"\0"
    head = struct.pack("<i", tag) + (struct.pack("<f", amount) if amount is not None else b"")
    return head + struct.pack("<i", len(data)) + data + b"\0" * (-len(data) % 4)


QUAD_VERTICES = vertices(0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0)
QUAD = QUAD_VERTICES + corners(0, 1, 2, 2, 1, 3)


def torus(w, h):
    """A w x h torus of quads split on alternating diagonals, hidden."""
    xyz, tris, flags = [], [], []
    for y in range(h):
        for x in range(w):
            xyz += [x, y, 0]
    at = lambda x, y: (y % h) * w + x % w
    for y in range(h):
        for x in range(w):
            a, b, c, d = at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y + 1)
            if (x + y) % 2:
                tris += [a, b, c, a, c, d]
            else:
                tris += [b, c, d, b, d, a]
            flags += [1, 1, 0, 0, 1, 1]
    n = len(tris)
    return (vertices(*xyz) + corners(*tris) + visible(*flags) + uvs(*([0.5] * 2 * n))
            + texture_corners(*range(n)) + groups(*[i % 3 for i in range(n // 3)]))


seeds = {
    "empty.xmax": b"",
    "map-names.xmax": text(8, "C:/maps/skin.tif") + text(9, "n.png") + text(10, "d.exr", 0.25),
    "quad.xmax": QUAD + visible(1, 0, 1, 0, 1, 1) + groups(7, 9) + masks(1, 2)
    + uvs(0, 0, 1, 0, 0, 1, 1, 1) + texture_corners(0, 1, 2, 2, 1, 3) + text(8, "t.tif"),
    "no-visibility.xmax": QUAD + groups(1, 2),
    "short-visibility.xmax": QUAD + visible(1, 0, 1),
    "fan.xmax": vertices(*range(15)) + corners(0, 1, 2, 0, 2, 3, 0, 3, 4) + visible(1, 1, 0, 0, 1, 0, 0, 1, 1),
    "degenerate.xmax": vertices(0, 0, 0) + corners(0, 0, 0) + visible(0, 1, 1),
    "false-pair.xmax": vertices(*range(15)) + corners(0, 1, 2, 3, 3, 4) + visible(0, 1, 1, 0, 1, 1),
    "edge-twice.xmax": vertices(*range(6)) + corners(0, 1, 0) + visible(0, 1, 1),
    "unknown-tag.xmax": struct.pack("<i", 11) + QUAD + visible(1, 0, 1, 0, 1, 1),
    "leftover-corners.xmax": QUAD_VERTICES + corners(0, 1, 2, 2, 1, 3, 99) + visible(1, 0, 1, 0, 1, 1),
    "bad-index.xmax": QUAD_VERTICES + corners(0, 1, 4) + visible(1, 0, 1),
    "short-groups.xmax": QUAD + visible(1, 0, 1, 0, 1, 1) + groups(1),
    "cut.xmax": (QUAD + visible(1, 0, 1, 0, 1, 1))[:-3],
    "huge-count.xmax": struct.pack("<ii", 2, 0x7FFFFFFF) + b"\0" * 12,
    "torus.xmax": torus(6, 5),
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
