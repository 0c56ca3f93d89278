#!/usr/bin/env bash
# Regenerates the picture fixtures of the corekit tests from pictures drawn
# here: JPEG files made by libjpeg-turbo's cjpeg with the pixels djpeg decodes
# from them (integer transform, no smoothing), and BMP files written by netpbm
# and ImageMagick with the pixels they hold. Run by hand when the corpus
# changes; the tests read only the committed files.
#   needs: libjpeg-turbo-progs, netpbm, imagemagick (scripts/setup.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jpeg="$root/libs/corekit/tests/data/jpeg"
bmp="$root/libs/corekit/tests/data/bmp"
mkdir -p "$jpeg" "$bmp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

im=""
for c in magick convert-im6.q16 convert; do
  if command -v "$c" >/dev/null; then im="$c"; break; fi
done
[ -n "$im" ] || { echo "ImageMagick is missing" >&2; exit 1; }

# draw W H NAME: a colour picture with smooth ramps, hard edges and a
# checkered patch, so that every block has detail.
draw() {
  awk -v w="$1" -v h="$2" 'BEGIN {
    print "P3"; print w, h; print 255
    for (y = 0; y < h; y++) {
      line = ""
      for (x = 0; x < w; x++) {
        r = int(255 * x / (w > 1 ? w - 1 : 1))
        g = int(255 * y / (h > 1 ? h - 1 : 1))
        b = int((x * 37 + y * 91) % 256)
        if (x > w / 2 && y < h / 3) { r = 250; g = 20; b = 40 }
        if ((int(x / 2) + int(y / 2)) % 2 == 0 && x < w / 3 && y > h / 2) { r = 255 - r; g = 255 - g; b = 255 - b }
        line = line sprintf("%d %d %d ", r, g, b)
      }
      print line
    }
  }' > "$work/$3.ppm"
}

draw 17 13 p17x13
draw 33 21 p33x21
draw 100 8 p100x8
draw 40 24 p40x24
draw 37 19 p37x19
draw 3 5 p3x5
draw 9 40 p9x40

# jpg NAME SOURCE CJPEG-OPTIONS...: a JPEG and its expected pixels.
jpg() {
  local name="$1" src="$2"
  shift 2
  cjpeg "$@" -outfile "$jpeg/$name.jpg" "$work/$src.ppm"
  djpeg -dct int -nosmooth -ppm -outfile "$jpeg/$name.ppm" "$jpeg/$name.jpg"
}

jpg grey_17x13 p17x13 -grayscale -quality 90
jpg grey_100x8 p100x8 -grayscale -quality 75
jpg grey_9x40 p9x40 -grayscale -quality 60
jpg c444_17x13 p17x13 -sample 1x1 -quality 92
jpg c422_33x21 p33x21 -sample 2x1 -quality 85
jpg c420_17x13 p17x13 -sample 2x2 -quality 80
jpg c420_37x19 p37x19 -sample 2x2 -quality 97 -optimize
jpg c440_37x19 p37x19 -sample 1x2 -quality 88
jpg c411_37x19 p37x19 -sample 4x1 -quality 90
jpg c420_40x24 p40x24 -sample 2x2 -quality 85
jpg c420_restart_40x24 p40x24 -sample 2x2 -quality 85 -restart 1B
jpg c444_restart_33x21 p33x21 -sample 1x1 -quality 70 -restart 1
jpg grey_restart_100x8 p100x8 -grayscale -quality 75 -restart 4B
jpg c444_3x5 p3x5 -sample 1x1 -quality 100
# Refused: only baseline files are read.
cjpeg -progressive -outfile "$jpeg/progressive_17x13.jpg" "$work/p17x13.ppm"
cjpeg -arithmetic -outfile "$jpeg/arithmetic_17x13.jpg" "$work/p17x13.ppm"

# BMP files with the pixels they were made from (netpbm) or that their
# writer reads back (ImageMagick).
ppmtobmp -windows -bpp=24 "$work/p17x13.ppm" > "$bmp/nb_rgb24_17x13.bmp" 2>/dev/null
cp "$work/p17x13.ppm" "$bmp/nb_rgb24_17x13.ppm"
ppmtobmp -windows -bpp=24 "$work/p3x5.ppm" > "$bmp/nb_rgb24_3x5.bmp" 2>/dev/null
cp "$work/p3x5.ppm" "$bmp/nb_rgb24_3x5.ppm"
pnmquant 16 "$work/p17x13.ppm" 2>/dev/null > "$work/q16.ppm"
ppmtobmp -windows -bpp=8 "$work/q16.ppm" > "$bmp/nb_pal8_17x13.bmp" 2>/dev/null
pnmtoplainpnm "$work/q16.ppm" > "$bmp/nb_pal8_17x13.ppm"
ppmtobmp -windows -bpp=4 "$work/q16.ppm" > "$bmp/nb_pal4_17x13.bmp" 2>/dev/null
ppmtobmp -os2 -bpp=24 "$work/p17x13.ppm" > "$bmp/nb_os2_17x13.bmp" 2>/dev/null

"$im" "$work/p33x21.ppm" -colors 200 -type Palette -compress RLE "BMP3:$bmp/im_rle8_33x21.bmp"
"$im" "$bmp/im_rle8_33x21.bmp" -compress none "ppm:$bmp/im_rle8_33x21.ppm"
"$im" "$work/p37x19.ppm" -colors 60 -type Palette -compress None "BMP3:$bmp/im_pal8_37x19.bmp"
"$im" "$bmp/im_pal8_37x19.bmp" -compress none "ppm:$bmp/im_pal8_37x19.ppm"
"$im" "$work/p37x19.ppm" -type TrueColor -compress None "BMP3:$bmp/im_rgb24_37x19.bmp"
"$im" "$bmp/im_rgb24_37x19.bmp" -compress none "ppm:$bmp/im_rgb24_37x19.ppm"
echo "fixtures written to $jpeg and $bmp"
