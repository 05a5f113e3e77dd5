#!/usr/bin/env python3
"""Writes the sixteen sample routine files of data/catalogue/FLASH with the packer.

    python3 data/make_sample_routines.py PATH/TO/zxpack

The images are sample data laid out as the module builder expects (0x310 bytes: a tag where
the routine code would start, the parameter block at 0x58-0x7F left zero, a filler pattern,
and the erase-table room at 0x300-0x30F set to 0xFF). They are NOT target code: a module built
from them must never be run on a board. Real routine images come from the user's kit.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FLASH = os.path.join(HERE, "catalogue", "FLASH")

# Slot order of ZXE10A.LST; the type-2 (on-chip) images go to a subfolder.
KEYS = ["B8", "B16", "B32", "B64", "L8", "L16", "L32", "L64",
        "B8I", "B16I", "B32I", "B64I", "L8I", "L16I", "L32I", "L64I"]


def file_name(key):
    name = "zxe10a_%s.rtn" % key.lower()
    return ("onchip/" + name) if key.endswith("I") else name


def sample_image(slot, key):
    image = bytearray(0x310)
    tag = ("SAMPLE ROUTINE %s (slot %d) - NOT TARGET CODE" % (key, slot)).encode("ascii")
    image[0:len(tag)] = tag
    for i in range(0x80, 0x300):
        image[i] = (i & 0xFF) ^ (slot * 0x11)
    image[0x300:0x310] = b"\xff" * 16
    return bytes(image)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    packer = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        for slot, key in enumerate(KEYS):
            plain = os.path.join(tmp, key + ".bin")
            with open(plain, "wb") as f:
                f.write(sample_image(slot, key))
            out = os.path.join(FLASH, file_name(key))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            key_hex = "%08X" % (0x1F2E3D4C + slot * 0x01010101)
            subprocess.run([packer, "-k", key_hex, plain, out], check=True)
    with open(os.path.join(HERE, "catalogue", "ZXE10A.LST"), "w", newline="\r\n") as f:
        f.write("// Zentrix for E10A - routine files under FLASH/ (sample data, not target code).\n")
        f.write("// Key: Name, B(ig)/L(ittle) byte order, device width, I for type-2 (on-chip) devices.\n")
        for slot, key in enumerate(KEYS):
            if slot == 8:
                f.write("---\n// Type-2 devices\n")
            f.write("Name%s=%s\n" % (key, file_name(key)))


if __name__ == "__main__":
    main()
