#!/usr/bin/env python3
"""Draws the development server's pictures under devserver/data/images/.

Plain shapes and a small pixel font, written as PNG with the standard library only,
so the pictures are our own and can be drawn again at any time.
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'data')
OUT = os.path.join(DATA, 'images')

FONT = {  # 5x7, one string of 7 rows per glyph
    'A': '01110100011000111111100011000110001', 'B': '11110100011000111110100011000111110',
    'C': '01110100011000010000100001000101110', 'D': '11110100011000110001100011000111110',
    'E': '11111100001000011110100001000011111', 'F': '11111100001000011110100001000010000',
    'G': '01110100011000010111100011000101111', 'H': '10001100011000111111100011000110001',
    'I': '01110001000010000100001000010001110', 'J': '00111000100001000010000101001001100',
    'K': '10001100101010011000101001001010001', 'L': '10000100001000010000100001000011111',
    'M': '10001110111010110101100011000110001', 'N': '10001100011100110101100111000110001',
    'O': '01110100011000110001100011000101110', 'P': '11110100011000111110100001000010000',
    'Q': '01110100011000110001101011001001101', 'R': '11110100011000111110101001001010001',
    'S': '01111100001000001110000010000111110', 'T': '11111001000010000100001000010000100',
    'U': '10001100011000110001100011000101110', 'V': '10001100011000110001100010101000100',
    'W': '10001100011000110101101011010101010', 'X': '10001100010101000100010101000110001',
    'Y': '10001100010101000100001000010000100', 'Z': '11111000010001000100010001000011111',
    '0': '01110100011001110101110011000101110', '1': '00100011000010000100001000010001110',
    '2': '01110100010000100010001000100011111', '3': '11111000100010000010000011000101110',
    '4': '00010001100101010010111110001000010', '5': '11111100001111000001000011000101110',
    '6': '00110010001000011110100011000101110', '7': '11111000010001000100010000100001000',
    '8': '01110100011000101110100011000101110', '9': '01110100011000101111000010001001100',
    ' ': '0' * 35, '?': '01110100010000100010001000000000100', '!': '00100001000010000100001000000000100',
}


def hex_rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            a = rgba[3] / 255.0
            p = self.px[y * self.w + x]
            for i in range(3):
                p[i] = int(rgba[i] * a + p[i] * (1 - a))
            p[3] = max(p[3], rgba[3])

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, rgba)

    def shape(self, inside, rgba):
        for y in range(self.h):
            for x in range(self.w):
                if inside(x + 0.5, y + 0.5):
                    self.put(x, y, rgba)

    def text(self, s, cx, cy, scale, rgba):
        width = len(s) * 6 * scale - scale
        x0 = int(cx - width / 2)
        y0 = int(cy - 7 * scale / 2)
        for n, ch in enumerate(s.upper()):
            glyph = FONT.get(ch, FONT['?'])
            for row in range(7):
                for col in range(5):
                    if glyph[row * 5 + col] == '1':
                        gx = x0 + n * 6 * scale + col * scale
                        gy = y0 + row * scale
                        self.rect(gx, gy, gx + scale, gy + scale, rgba)

    def save(self, path):
        raw = b''.join(b'\x00' + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))

        def chunk(tag, data):
            return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)

        png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
               + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(png)


def badge(size, code, colors):
    c = Canvas(size, size)
    main, second = hex_rgb(colors[0]), hex_rgb(colors[1])
    m = size * 0.08

    def shield(x, y, inset=0.0):
        top, bottom = m + inset, size - m - inset
        left, right = m + inset, size - m - inset
        if y < top or y > bottom or x < left or x > right:
            return False
        mid = top + (bottom - top) * 0.55
        if y <= mid:
            return True
        # the lower part narrows to a point
        t = (y - mid) / (bottom - mid)
        half = (right - left) / 2 * math.sqrt(max(0.0, 1 - t * t))
        return abs(x - size / 2) <= half

    c.shape(lambda x, y: shield(x, y), second + (255,))
    c.shape(lambda x, y: shield(x, y, size * 0.06), main + (255,))
    lum = 0.299 * main[0] + 0.587 * main[1] + 0.114 * main[2]
    ink = (20, 20, 20, 255) if lum > 150 else (255, 255, 255, 255)
    scale = max(1, size // 40)
    c.text(code, size / 2, size * 0.45, scale, ink)
    return c


def avatar(size):
    c = Canvas(size, size, (205, 210, 218, 255))
    grey = (150, 156, 166, 255)
    c.shape(lambda x, y: (x - size / 2) ** 2 + (y - size * 0.38) ** 2 <= (size * 0.18) ** 2, grey)
    c.shape(lambda x, y: (x - size / 2) ** 2 / (size * 0.32) ** 2 + (y - size * 0.95) ** 2 / (size * 0.36) ** 2 <= 1,
            grey)
    return c


def banner(w, h):
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        c.rect(0, y, w, y + 1, (int(16 + 30 * t), int(90 - 40 * t), int(40 + 20 * t), 255))
    for k in range(0, w, 40):
        c.rect(k, 0, k + 20, h, (255, 255, 255, 14))
    c.text('KESTRANA', w / 2, h * 0.38, max(2, h // 28), (255, 255, 255, 255))
    c.text('PREDICT AND WIN', w / 2, h * 0.72, max(1, h // 60), (250, 215, 90, 255))
    return c


def background(w, h):
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        c.rect(0, y, w, y + 1, (int(10 + 20 * t), int(40 + 50 * t), int(20 + 25 * t), 255))
    c.shape(lambda x, y: abs(math.hypot(x - w / 2, y - h / 2) - w * 0.25) < 1.5, (255, 255, 255, 60))
    c.rect(0, h // 2 - 1, w, h // 2 + 1, (255, 255, 255, 60))
    return c


def product(size, n):
    palette = [(200, 40, 40), (30, 80, 170), (240, 240, 240), (40, 140, 70), (120, 60, 150), (90, 90, 90)]
    col = palette[(n - 1) % len(palette)]
    c = Canvas(size, size, (245, 245, 240, 255))
    r = size * 0.34
    c.shape(lambda x, y: (x - size / 2) ** 2 + (y - size / 2) ** 2 <= r * r, col + (255,))
    c.text(str(n), size / 2, size / 2, max(1, size // 24), (255, 255, 255, 255) if n != 3 else (30, 30, 30, 255))
    return c


def report(w, h, n):
    c = Canvas(w, h)
    for y in range(h):
        t = y / h
        c.rect(0, y, w, y + 1, (int(30 + 40 * t), int(120 - 30 * t), int(50 + 10 * n), 255))
    c.rect(0, int(h * 0.62), w, int(h * 0.64), (255, 255, 255, 120))
    c.shape(lambda x, y: (x - w * (0.2 + 0.12 * n)) ** 2 + (y - h * 0.5) ** 2 <= (h * 0.07) ** 2, (255, 255, 255, 255))
    c.text('REPORT ' + str(n), w / 2, h * 0.22, max(1, h // 50), (255, 255, 255, 255))
    return c


def main():
    with open(os.path.join(DATA, 'teams.json'), encoding='utf-8') as f:
        teams = json.load(f)
    for t in teams:
        s = t['short'].lower()
        for name, size in (('thumb', 48), ('medium', 96), ('large', 192)):
            badge(size, t['short'], t['colors']).save(os.path.join(OUT, 'teams', f'{s}_{name}.png'))
    avatar(100).save(os.path.join(OUT, 'missing.png'))
    banner(640, 200).save(os.path.join(OUT, 'banner.png'))
    background(320, 480).save(os.path.join(OUT, 'bg.png'))
    for n in range(1, 7):
        product(100, n).save(os.path.join(OUT, 'products', f'{n}_thumb.png'))
        product(300, n).save(os.path.join(OUT, 'products', f'{n}_medium.png'))
    for n in range(1, 6):
        report(640, 360, n).save(os.path.join(OUT, 'reports', f'{n}.png'))
        report(320, 180, n).save(os.path.join(OUT, 'reports', f'{n}_medium.png'))
        report(100, 100, n).save(os.path.join(OUT, 'reports', f'{n}_thumb.png'))
    print('pictures written to', os.path.normpath(OUT))


if __name__ == '__main__':
    main()
