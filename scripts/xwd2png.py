#!/usr/bin/env python3
"""Turns a screen dump of xwd (TrueColor, 24 or 32 bits a pixel) into a PNG,
without PIL or netpbm: xwd2png.py dump.xwd picture.png"""
import struct
import sys
import zlib


def convert(src, dst):
    data = open(src, 'rb').read()
    header = struct.unpack('>25I', data[:100])
    size, width, height = header[0], header[4], header[5]
    byte_order, bits, line_bytes, colours = header[7], header[11], header[12], header[19]
    step = bits // 8  # xwd of a depth-24 screen may pack 3 bytes a pixel
    pixels = data[size + colours * 12:]
    rows = []
    for y in range(height):
        line = pixels[y * line_bytes:y * line_bytes + width * step]
        rgb = bytearray(width * 3)
        if byte_order == 0:  # least significant byte first: blue, green, red
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        else:
            first = step - 3
            rgb[0::3], rgb[1::3], rgb[2::3] = line[first::step], line[first + 1::step], line[first + 2::step]
        rows.append(b'\0' + bytes(rgb))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) \
        + chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b'')
    open(dst, 'wb').write(png)


if __name__ == '__main__':
    convert(sys.argv[1], sys.argv[2])
