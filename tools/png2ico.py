#!/usr/bin/env python3
"""Wraps a PNG picture into a Windows icon file (one image, stored as PNG, as Windows has read
since Vista): the windowed programs' .exe icons are made from the same pictures as their window
icons.

    tools/png2ico.py PICTURE.png ICON.ico
"""
import struct
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    with open(sys.argv[1], 'rb') as f:
        png = f.read()
    if png[:8] != b'\x89PNG\r\n\x1a\n' or png[12:16] != b'IHDR':
        sys.exit(f'{sys.argv[1]}: not a PNG picture')
    width, height = struct.unpack('>II', png[16:24])
    if width > 256 or height > 256:
        sys.exit(f'{sys.argv[1]}: {width} x {height}: an icon is at most 256 x 256')
    # ICONDIR, then one ICONDIRENTRY (256 is written as 0), then the picture itself.
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(sys.argv[2], 'wb') as f:
        f.write(header + entry + png)


if __name__ == '__main__':
    main()
