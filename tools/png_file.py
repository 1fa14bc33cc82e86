"""Writes an 8-bit RGBA PNG with the standard library only, for the picture scripts."""
import struct
import zlib


def write_rgba(path, width, height, pixels):
    """`pixels`: width * height (r, g, b, a) values from 0 to 1, row by row from the top."""
    it = iter(pixels)
    rows = bytearray()
    for _ in range(height):
        rows.append(0)  # no filter
        for _ in range(width):
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in next(it))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))
