#!/usr/bin/env python3
"""Writes the seed corpus of the modo_loader fuzz target: the mesh seeds of
make_qev_seeds.py and the blocks only the Modo loader takes.
fuzz/make_modo_seeds.py fuzz/corpus/modo_loader"""
import struct
import sys

from make_qev_seeds import END, HEADER, QUAD, QUAD_UVS, block, text, uvs  # writes its seeds too

seeds = {
    "maps-and-names.qev": HEADER + QUAD + QUAD_UVS + text(1, "Head") + text(2, "second")
    + text(50001, "n.png") + text(55001, "d.exr", 2.5) + text(45001, "c.png") + END,
    "uv-count-short.qev": HEADER + QUAD + uvs(0, 0, 1, 0, 1, 1, 0, 1) + END,
    "text-without-nul.qev": HEADER + QUAD + block(45001, 1, b"abcd", pad=False) + END,
    "size-below-16.qev": HEADER + QUAD + struct.pack("<iiif", 777, 8, 0, 0.0) + END,
    "no-end-block.qev": HEADER + QUAD + QUAD_UVS,
    "two-corners.qev": HEADER + QUAD + block(20001, 1, struct.pack("<4i", 0, -1, 1, -1)) + END,
}

folder = sys.argv[1]
for name, data in seeds.items():
    with open(folder + "/" + name, "wb") as f:
        f.write(data)
