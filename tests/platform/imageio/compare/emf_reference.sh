#!/bin/bash
# emf_reference.sh NAME.emf: writes NAME.emf.ref.png, Inkscape's own drawing
# of an EMF at 96 dpi. Inkscape maps the reference device's pixels to
# millimetres by the header's whole millimetres, which shrinks a small
# device's drawing by up to 3% (a 100-pixel circle of a 150 x 109 pixel
# office suite drawing comes out 98 x 97); so the reference is drawn from a
# copy whose device size is given exactly: in thousandths of pixels per
# micrometre, as the header's micrometre fields have it. Needs inkscape and
# python3.
set -euo pipefail
emf=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$emf" "$work/exact.emf" <<'PY'
import struct, sys
d = bytearray(open(sys.argv[1], 'rb').read())
header = struct.unpack_from('<I', d, 4)[0]
if header >= 108:
    px = struct.unpack_from('<ii', d, 72)
    um = struct.unpack_from('<ii', d, 100)
    if um[0] > 0 and um[1] > 0:
        struct.pack_into('<iiii', d, 72, px[0] * 1000, px[1] * 1000, um[0], um[1])
open(sys.argv[2], 'wb').write(d)
PY
inkscape "$work/exact.emf" --export-type=png --export-dpi=96 --export-filename="$emf.ref.png" >/dev/null 2>&1
