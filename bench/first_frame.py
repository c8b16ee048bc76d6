#!/usr/bin/env python3
"""Starts a program and reports when its first frame is on the screen.

usage: first_frame.py X Y RRGGBB TOLERANCE -- command...

Polls the pixel (X, Y) of the X display's root window (every 2 ms) until it
is RRGGBB within TOLERANCE per channel, then prints "<ms> <VmHWM KiB>": the
time from starting the command to that frame, and the process's peak
resident memory one second later. Ends the process it started."""
import ctypes
import os
import subprocess
import sys
import time


def main():
    sep = sys.argv.index('--')
    x, y, colour, tolerance = sys.argv[1:sep]
    x, y, tolerance = int(x), int(y), int(tolerance)
    want = (int(colour[0:2], 16), int(colour[2:4], 16), int(colour[4:6], 16))
    command = sys.argv[sep + 1:]

    xlib = ctypes.cdll.LoadLibrary('libX11.so.6')
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit('no X display')
    root = xlib.XDefaultRootWindow(display)
    z_pixmap, all_planes = 2, 0xFFFFFFFF

    def pixel():
        image = xlib.XGetImage(display, root, x, y, 1, 1, all_planes, z_pixmap)
        if not image:
            return None
        value = xlib.XGetPixel(image, 0, 0)
        xlib.XDestroyImage(image)
        return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)

    # A window of an earlier run may still be on the screen: wait it out.
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        p = pixel()
        if not (p and all(abs(a - b) <= tolerance for a, b in zip(p, want))):
            break
        time.sleep(0.01)

    start = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = None
    while time.monotonic() - start < 60:
        p = pixel()
        if p and all(abs(a - b) <= tolerance for a, b in zip(p, want)):
            elapsed = (time.monotonic() - start) * 1000
            break
        if process.poll() is not None:
            break
        time.sleep(0.002)
    peak = 0
    if elapsed is not None:
        time.sleep(1.0)
        try:
            with open('/proc/%d/status' % process.pid) as status:
                for line in status:
                    if line.startswith('VmHWM:'):
                        peak = int(line.split()[1])
        except OSError:
            pass
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    if elapsed is None:
        sys.exit('the frame never showed (last pixel %s, wanted %s)' % (pixel(), want))
    print('%.1f %d' % (elapsed, peak))


if __name__ == '__main__':
    main()
