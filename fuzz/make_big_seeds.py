#!/usr/bin/env python3
"""Writes the large seeds of the obj_import, qev_mesh and qev_rewrite fuzz
targets, so that fuzzing starts from inputs with blocks of thousands of
elements and lines of tens of kilobytes rather than a few hundred bytes:
fuzz/make_big_seeds.py fuzz/corpus"""
import os
import struct
import sys


def block(tag, count, payload, extra=0.0):
    body = payload + b"\0" * (-len(payload) % 4)
    return struct.pack("<iiif", tag, 16 + len(body), count, extra) + body


def grid(side):
    """A side x side grid of quads: vertices, face slots, corner UVs."""
    verts = []
    for y in range(side + 1):
        for x in range(side + 1):
            verts += [x * 0.25, y * 0.25, ((x * 7 + y * 3) % 11) * 0.125 - 0.5]
    slots, uvs = [], []
    for y in range(side):
        for x in range(side):
            for cx, cy in ((x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1)):
                slots.append(cy * (side + 1) + cx)
                uvs += [cx / side, cy / side]
    return verts, slots, uvs


def qev(face_tag, uv_tag, side, triangles_every=0):
    verts, slots, uvs = grid(side)
    if triangles_every:
        for f in range(0, len(slots) // 4, triangles_every):
            slots[4 * f + 3] = -1 if face_tag == 20001 else slots[4 * f + 2]
    faces = len(slots) // 4
    out = b"Qevb" + b"\0" * 28
    out += block(10001, len(verts) // 3, struct.pack("<%df" % len(verts), *verts))
    out += block(face_tag, faces, struct.pack("<%di" % len(slots), *slots))
    out += block(uv_tag, faces, struct.pack("<%df" % len(uvs), *uvs))
    out += block(40001, faces, struct.pack("<%dH" % faces, *[f // 64 for f in range(faces)]))
    out += block(45001, 40, b"C:/Users/Public/Marovek/" + b"x" * 15 + b"\0")
    return out + block(0, 0, b"")


def obj(side):
    verts, slots, uvs = grid(side)
    lines = ["# " + "long comment " * 2000, "mtllib sculpt.mtl", "usemtl defaultMat"]
    lines += ["v %.15f %.15f %.15f" % tuple(verts[i:i + 3]) for i in range(0, len(verts), 3)]
    lines += ["vt %.9f %.9f" % tuple(uvs[i:i + 2]) for i in range(0, len(uvs), 2)]
    for f in range(len(slots) // 4):
        lines.append("f " + " ".join("%d/%d" % (slots[4 * f + k] + 1, 4 * f + k + 1) for k in range(4)))
    # One face of thousands of corners: a line of tens of kilobytes.
    lines.append("f " + " ".join("%d/%d" % (i % (len(verts) // 3) + 1, i % (len(uvs) // 2) + 1)
                                 for i in range(4000)))
    return ("\r\n".join(lines) + "\r\n").encode()


def main(root):
    seeds = {
        "obj_import/big_grid_long_lines.obj": obj(20),
        "qev_mesh/big_grid.qev": qev(20001, 25001, 32, triangles_every=7),
        "qev_rewrite/big_grid_faces.qev": qev(20001, 25001, 32, triangles_every=7),
        "qev_rewrite/big_grid_faces_b.qev": qev(20002, 25002, 24, triangles_every=5),
    }
    for name, data in seeds.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
