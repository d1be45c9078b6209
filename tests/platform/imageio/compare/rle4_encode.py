#!/usr/bin/env python3
# rle4_encode.py IN.bmp OUT.bmp: re-encodes an uncompressed 4-bit BMP as
# BI_RLE4 (runs where a colour repeats three times or more, absolute runs
# elsewhere, no deltas), for comparing RLE4 readers: ImageMagick writes RLE
# only at 8 bits.
import struct, sys

d = open(sys.argv[1], 'rb').read()
off = struct.unpack_from('<I', d, 10)[0]
size, w, h, _, bpp, comp = struct.unpack_from('<IiiHHI', d, 14)
assert bpp == 4 and comp == 0 and h > 0
stride = (w * 4 + 31) // 32 * 4
out = bytearray()
for r in range(h):
    row = d[off + r * stride:off + (r + 1) * stride]
    px = [row[i // 2] >> 4 if i % 2 == 0 else row[i // 2] & 15 for i in range(w)]
    i = 0
    while i < w:
        j = i
        while j < w and px[j] == px[i] and j - i < 255:
            j += 1
        if j - i >= 3:
            out += bytes([j - i, px[i] << 4 | px[i]])
            i = j
            continue
        k = i  # an absolute run, up to the next run of three
        while k < w and k - i < 255 and not (k + 2 < w and px[k] == px[k + 1] == px[k + 2]):
            k += 1
        if k - i < 3:  # absolute runs need three pixels: single runs instead
            for m in range(i, max(k, i + 1)):
                out += bytes([1, px[m] << 4])
            i = max(k, i + 1)
            continue
        nibbles = px[i:k] + [0] * ((k - i) % 2)
        data = bytes(nibbles[m] << 4 | nibbles[m + 1] for m in range(0, len(nibbles), 2))
        out += bytes([0, k - i]) + data + b'\0' * (len(data) % 2)
        i = k
    out += b'\0\0'
out[-2:] = b'\0\1'  # the last end of line becomes the end of the bitmap
palette = d[14 + size:off]
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 2, len(out), 2835, 2835, len(palette) // 4, 0)
body = info + palette + bytes(out)
open(sys.argv[2], 'wb').write(b'BM' + struct.pack('<IHHI', 14 + len(body), 0, 0, 14 + len(info) + len(palette)) + body)
