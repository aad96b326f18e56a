#!/usr/bin/env python3
"""Writes the small seed corpus of the qev_mesh fuzz target:
fuzz/make_qev_seeds.py fuzz/corpus/qev_mesh"""
import os
import struct
import sys


def block(tag, count, payload, extra=0.0, size=None, pad=True):
    body = payload + (b"\0" * (-len(payload) % 4) if pad else b"")
    return struct.pack("<iiif", tag, 16 + len(body) if size is None else size, count, extra) + body


def vertices(*xyz):
    return block(10001, len(xyz) // 3, struct.pack("<%df" % len(xyz), *xyz))


def faces(*slots):
    return block(20001, len(slots) // 4, struct.pack("<%di" % len(slots), *slots))


def uvs(*uv):
    return block(25001, len(uv) // 8, struct.pack("<%df" % len(uv), *uv))


def groups(*ids):
    return block(40001, len(ids), struct.pack("<%dH" % len(ids), *ids))


def text(tag, path, extra=0.0):
    data = path.encode() + b"\0"
    return block(tag, len(data), data, extra)


HEADER = b"Qevb" + b"\0" * 28
END = b"\0" * 16
QUAD = vertices(0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0) + faces(0, 1, 2, 3, 1, 4, 2, -1)
QUAD_UVS = uvs(0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0)

seeds = {
    "empty.qev": HEADER + END,
    "two-faces.qev": HEADER + QUAD + QUAD_UVS + groups(3, 7) + text(45001, "C:\\maps\\a.png") + END,
    "odd-groups.qev": HEADER + vertices(0, 0, 0, 1, 0, 0, 0, 1, 0)
    + faces(0, 1, 2, -1, 0, 2, 1, -1, 1, 2, 0, -1) + groups(5, 5, 2) + text(45001, "tex/abc.png") + END,
    "unpadded-text.qev": b"Qevb 1.0 Ardune Qev Binary modo\0" + vertices(0, 0, 0, 1, 0, 0, 0, 1, 0)
    + block(45001, 1, b"a\\t.png\0", pad=False) + text(55001, "d.x", 0.5)
    + faces(0, 1, 2, -1) + struct.pack("<iiif", 0, 16, 1, 0.0),
    "weld.qev": HEADER + vertices(1, 0, 0, 0, 0, 0, 1, 0, 0, -0.0, 0, 0, float("nan"), 0, 0)
    + faces(0, 1, 2, -1, 3, 4, 0, 2) + uvs(*([0.5] * 16)) + END,
    "cut.qev": (HEADER + QUAD + QUAD_UVS)[:-9],
    "huge-count.qev": HEADER + struct.pack("<iiif", 10001, 68, 0x7FFFFFFF, 0.0) + b"\0" * 52,
    "bad-index.qev": HEADER + vertices(0, 0, 0) + faces(0, 1, 0, -1) + END,
}

folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
