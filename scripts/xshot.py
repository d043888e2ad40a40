#!/usr/bin/env python3
"""Writes what the X screen ($DISPLAY) shows as a PNG: xshot.py picture.png
[x y width height]; with a rectangle, also prints the share of it the screen
shows black (a window left undrawn).
Reads the root window's pixels in one request through libX11, as they are on
the screen: `xwd -root` puts windows with a colormap of their own together
region by region, and leaves a window lying wholly inside another black."""
import ctypes
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]


def screen_rgb():
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                            ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    if not display:
        sys.exit('no X display')
    width, height = x.XDisplayWidth(display, 0), x.XDisplayHeight(display, 0)
    all_planes, z_pixmap = 0xffffffff, 2
    image = x.XGetImage(display, x.XDefaultRootWindow(display), 0, 0, width, height,
                        all_planes, z_pixmap).contents
    if image.bits_per_pixel != 32 or image.byte_order != 0:
        sys.exit('a screen of 32-bit pixels, least significant byte first, is expected')
    raw = ctypes.string_at(image.data, image.bytes_per_line * height)
    rows = []
    for y in range(height):
        line = raw[y * image.bytes_per_line:y * image.bytes_per_line + width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(b'\0' + bytes(rgb))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b''))


def black_share(rows, x, y, width, height):
    spots = [(col, row) for row in range(y, y + height, 4) for col in range(x, x + width, 4)]
    black = sum(rows[row][1 + 3 * col:4 + 3 * col] == b'\0\0\0' for col, row in spots)
    return 100 * black // max(1, len(spots))


if __name__ == '__main__':
    screen = screen_rgb()
    write_png(sys.argv[1], *screen)
    if len(sys.argv) == 6:
        print(f"{black_share(screen[2], *map(int, sys.argv[2:]))}%")
