#!/usr/bin/env python3
"""Writes the channel simulator's customised pictures (small PNGs, one per channel and
picture index: 1 start screen, 2 loading screen, 3 main menu). Run from anywhere:
    python3 assets/channels/make_pictures.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 64, 36

# Channel colours: a diagonal blend from the first to the second, with a light band whose
# height marks the picture index.
CHANNELS = {
    "test": ((90, 90, 100), (200, 200, 210)),
    "vivo": ((20, 70, 220), (90, 170, 255)),
    "oppo": ((0, 140, 80), (120, 220, 150)),
    "huawei": ((200, 20, 30), (255, 140, 120)),
    "xiaomi": ((255, 105, 0), (255, 200, 110)),
    "douyin": ((20, 20, 30), (250, 40, 110)),
    "google": ((66, 133, 244), (52, 168, 83)),
}
# Which indexes each channel customises; the others answer with the game's default picture.
PICTURES = {
    "test": [1],
    "vivo": [1, 2, 3],
    "oppo": [1, 3],
    "huawei": [1, 2, 3],
    "xiaomi": [2],
    "douyin": [1, 2, 3],
    "google": [3],
}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def picture(a, b, index):
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            t = (x / (W - 1) + y / (H - 1)) / 2
            c = [round(a[k] + (b[k] - a[k]) * t) for k in range(3)]
            if H - 4 - 6 * index <= y < H - 4:  # the index band
                c = [min(255, v + 70) for v in c]
            row += c
        rows.append(row)
    return png(rows)


for name, (a, b) in CHANNELS.items():
    for index in PICTURES[name]:
        with open(os.path.join(HERE, f"{name}_{index}.png"), "wb") as f:
            f.write(picture(a, b, index))
