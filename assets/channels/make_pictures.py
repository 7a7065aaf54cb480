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


def png(pixels, w=W, h=H):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)  # 8-bit RGB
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


# The native advertisement's pictures the simulator serves: a wide banner and a square
# icon, a sunny road with a red car on it, drawn from plain shapes.
def ad_picture(w, h):
    rows = []
    road = int(h * 0.72)
    sun = (w * 0.78, h * 0.28, h * 0.16)
    car_x0, car_x1 = w * 0.22, w * 0.58
    car_y0, car_y1 = road - h * 0.20, road - h * 0.02
    cabin = (car_x0 + (car_x1 - car_x0) * 0.22, car_x1 - (car_x1 - car_x0) * 0.18, car_y0 - h * 0.12)
    wheels = [(car_x0 + (car_x1 - car_x0) * 0.22, car_y1, h * 0.07), (car_x1 - (car_x1 - car_x0) * 0.22, car_y1, h * 0.07)]
    for y in range(h):
        row = []
        for x in range(w):
            t = y / (h - 1)
            c = [round(70 + 100 * t), round(150 + 70 * t), 250]
            if (x - sun[0]) ** 2 + (y - sun[1]) ** 2 < sun[2] ** 2:
                c = [255, 236, 130]
            if y >= road:
                c = [70, 78, 90]
                if abs(y - (road + (h - road) / 2)) < h * 0.015 and (x // max(1, w // 10)) % 2 == 0:
                    c = [245, 225, 120]
            if car_x0 <= x <= car_x1 and car_y0 <= y <= car_y1:
                c = [225, 50, 45]
            if cabin[0] <= x <= cabin[1] and cabin[2] <= y < car_y0:
                c = [160, 215, 250] if (x - cabin[0]) % max(1, int((cabin[1] - cabin[0]) / 2)) > 3 else [225, 50, 45]
            for wx, wy, r in wheels:
                if (x - wx) ** 2 + (y - wy) ** 2 < r * r:
                    c = [30, 30, 35] if (x - wx) ** 2 + (y - wy) ** 2 > (r * 0.45) ** 2 else [200, 200, 205]
            row += c
        rows.append(row)
    return png(rows, w, h)


for name, (w, h) in {"ad_banner.png": (480, 240), "ad_icon.png": (160, 160)}.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(ad_picture(w, h))
