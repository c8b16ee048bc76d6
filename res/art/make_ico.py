#!/usr/bin/env python3
"""Pack an 80 x 80 RGBA picture into the program's icon file.

usage: make_ico.py PIXELS.rgba OUT.ico
PIXELS.rgba holds 80 * 80 * 4 bytes: rows top first, each pixel R, G, B, A
(straight alpha), e.g. from `convert icon.png -depth 8 rgba:PIXELS.rgba`.

The icon holds one 32-bit image: ICONDIR, one ICONDIRENTRY, then a
BITMAPINFOHEADER (height doubled for the mask), the BGRA colour rows bottom
row first, and a 1-bit AND mask (rows padded to 32 bits, bottom row first,
bit set where the pixel is fully transparent).  The file is written and then
read back and checked field by field.
"""
import struct
import sys

SIZE = 80
COLOUR_BYTES = SIZE * SIZE * 4                 # 25,600
MASK_STRIDE = (SIZE + 31) // 32 * 4            # 12
MASK_BYTES = MASK_STRIDE * SIZE                # 960
HEADER_BYTES = 40
IMAGE_BYTES = HEADER_BYTES + COLOUR_BYTES + MASK_BYTES   # 26,600
IMAGE_OFFSET = 6 + 16                          # 22
FILE_BYTES = IMAGE_OFFSET + IMAGE_BYTES        # 26,622
PELS_PER_METRE = 2834                          # 72 dpi


def build(rgba: bytes) -> bytes:
    if len(rgba) != COLOUR_BYTES:
        raise ValueError(f"expected {COLOUR_BYTES} bytes of RGBA, got {len(rgba)}")
    out = bytearray()
    out += struct.pack("<HHH", 0, 1, 1)
    out += struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, IMAGE_BYTES, IMAGE_OFFSET)
    out += struct.pack("<IiiHHIIiiII", HEADER_BYTES, SIZE, SIZE * 2, 1, 32, 0,
                       COLOUR_BYTES + MASK_BYTES, PELS_PER_METRE, PELS_PER_METRE, 0, 0)
    rows = [rgba[y * SIZE * 4:(y + 1) * SIZE * 4] for y in range(SIZE)]
    for row in reversed(rows):
        for x in range(SIZE):
            r, g, b, a = row[x * 4:x * 4 + 4]
            out += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    for row in reversed(rows):
        bits = bytearray(MASK_STRIDE)
        for x in range(SIZE):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def check(data: bytes, rgba: bytes) -> None:
    def expect(what, got, want):
        if got != want:
            raise SystemExit(f"make_ico: {what} is {got}, expected {want}")

    expect("file size", len(data), FILE_BYTES)
    expect("ICONDIR", struct.unpack_from("<HHH", data, 0), (0, 1, 1))
    expect("ICONDIRENTRY", struct.unpack_from("<BBBBHHII", data, 6),
           (SIZE, SIZE, 0, 0, 1, 32, IMAGE_BYTES, IMAGE_OFFSET))
    expect("BITMAPINFOHEADER", struct.unpack_from("<IiiHHIIiiII", data, IMAGE_OFFSET),
           (40, SIZE, SIZE * 2, 1, 32, 0, COLOUR_BYTES + MASK_BYTES,
            PELS_PER_METRE, PELS_PER_METRE, 0, 0))
    colour = IMAGE_OFFSET + HEADER_BYTES
    mask = colour + COLOUR_BYTES
    expect("mask offset", mask, 25662)
    for y in range(SIZE):                       # y counts rows from the top
        src = (SIZE - 1 - y)                    # stored bottom row first
        for x in range(SIZE):
            r, g, b, a = rgba[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]
            b2, g2, r2, a2 = data[colour + (src * SIZE + x) * 4:colour + (src * SIZE + x) * 4 + 4]
            expect(f"alpha at {x},{y}", a2, a)
            if a:
                expect(f"colour at {x},{y}", (r2, g2, b2), (r, g, b))
            bit = data[mask + src * MASK_STRIDE + x // 8] >> (7 - x % 8) & 1
            expect(f"mask bit at {x},{y}", bit, 1 if a == 0 else 0)
    corner = rgba[3]
    expect("alpha of the top-left corner pixel", corner, 0)


def main() -> None:
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], "rb") as f:
        rgba = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(build(rgba))
    with open(sys.argv[2], "rb") as f:
        check(f.read(), rgba)


if __name__ == "__main__":
    main()
