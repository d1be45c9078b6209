#!/usr/bin/env python3
# cmyk16_planes.py IN.tif OUT.tif: writes the samples of a 16-bit CMYK TIFF
# again with one plane per ink (PlanarConfiguration 2), in uncompressed
# strips of 8 rows, little-endian; ImageMagick and tiffcp write 16-bit CMYK
# only with the inks interleaved. Needs ImageMagick's convert.
import struct, subprocess, sys

w, h = (int(v) for v in subprocess.check_output(
    ['convert', sys.argv[1], '-format', '%w %h', 'info:']).split())
raw = subprocess.check_output(['convert', sys.argv[1], '-depth', '16', '-endian', 'LSB', 'cmyk:-'])
px = struct.unpack('<%dH' % (w * h * 4), raw)
rows = 8
strips = [struct.pack('<%dH' % (min(rows, h - y0) * w),
                      *(px[(y * w + x) * 4 + ink] for y in range(y0, min(h, y0 + rows)) for x in range(w)))
          for ink in range(4) for y0 in range(0, h, rows)]
n = 11
bits_at = 8 + 2 + n * 12 + 4
offsets_at = bits_at + 8
counts_at = offsets_at + 4 * len(strips)
data_at = counts_at + 4 * len(strips)
offsets = [data_at + sum(len(s) for s in strips[:i]) for i in range(len(strips))]
# (tag, type, count, value or offset): SHORT 3, LONG 4
tags = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 4, bits_at), (259, 3, 1, 1), (262, 3, 1, 5),
        (273, 4, len(strips), offsets_at), (277, 3, 1, 4), (278, 3, 1, rows),
        (279, 4, len(strips), counts_at), (284, 3, 1, 2), (332, 3, 1, 1)]
assert len(tags) == n
out = b'II*\0' + struct.pack('<IH', 8, n)
for tag, kind, count, value in tags:
    out += struct.pack('<HHIHH' if kind == 3 and count == 1 else '<HHII', tag, kind, count, value,
                       *([0] if kind == 3 and count == 1 else []))
out += struct.pack('<I', 0) + struct.pack('<4H', 16, 16, 16, 16)
out += struct.pack('<%dI' % len(strips), *offsets) + struct.pack('<%dI' % len(strips), *map(len, strips))
open(sys.argv[2], 'wb').write(out + b''.join(strips))
