#!/bin/bash
# wmf_reference.sh NAME.wmf: writes NAME.wmf.ref.png, LibreOffice's own
# drawing of a WMF (its WMF reader, not libwmf) at 96 dpi. LibreOffice puts
# an opened WMF on an A4 page, so the picture goes into a drawing whose page
# is the placeable header's box, the picture at its corner, and the page is
# saved as PNG. Needs soffice (libreoffice-draw), unzip, zip and python3.
set -euo pipefail
wmf=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
soffice --headless --convert-to odg --outdir "$work" "$wmf" >/dev/null
cd "$work"
unzip -q ./*.odg -d x
python3 - "$wmf" x <<'PY'
import re, struct, sys
data = open(sys.argv[1], 'rb').read()
key, _, left, top, right, bottom, inch = struct.unpack('<IHhhhhH', data[:16])
assert key == 0x9AC6CDD7, 'needs a placeable header'
w, h = '%.4f' % (abs(right - left) * 2.54 / inch), '%.4f' % (abs(bottom - top) * 2.54 / inch)
d = sys.argv[2]
c = open(d + '/content.xml').read()
c = re.sub(r'(<draw:frame[^>]*?)svg:width="[^"]*" svg:height="[^"]*" svg:x="[^"]*" svg:y="[^"]*"',
           r'\1svg:width="%scm" svg:height="%scm" svg:x="0cm" svg:y="0cm"' % (w, h), c, count=1)
open(d + '/content.xml', 'w').write(c)
s = open(d + '/styles.xml').read()
s = re.sub(r'fo:page-width="[^"]*"', 'fo:page-width="%scm"' % w, s)
s = re.sub(r'fo:page-height="[^"]*"', 'fo:page-height="%scm"' % h, s)
s = re.sub(r'fo:margin-(top|bottom|left|right)="[^"]*"', r'fo:margin-\1="0cm"', s)
open(d + '/styles.xml', 'w').write(s)
PY
(cd x && zip -q -X -0 ../fit.odg mimetype && zip -q -X -r ../fit.odg . -x mimetype)
soffice --headless --convert-to png fit.odg >/dev/null
cp fit.png "$wmf.ref.png"
