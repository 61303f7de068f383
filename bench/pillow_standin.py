#!/usr/bin/python3
"""A painting made the plain way with Pillow, as a yardstick for the renderer: the
rectangles of an SVG that gridora-cli wrote, drawn one by one into an RGB image, saved
as PNG with Pillow's default settings.

usage: pillow_standin.py PICTURE.svg OUT.png
"""
import re
import sys

from PIL import Image, ImageDraw

RECT = re.compile(rb'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9A-Fa-f]{6})"/>')
SIZE = re.compile(rb'<svg [^>]*width="(\d+)" height="(\d+)"')


def main(svg_path, png_path):
    with open(svg_path, 'rb') as f:
        text = f.read()
    width, height = (int(v) for v in SIZE.search(text).groups())
    image = Image.new('RGB', (width, height), 'white')
    draw = ImageDraw.Draw(image)
    for x, y, w, h, colour in RECT.findall(text):
        x, y, w, h = int(x), int(y), int(w), int(h)
        draw.rectangle((x, y, x + w - 1, y + h - 1), fill='#' + colour.decode())
    image.save(png_path)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
