"""Decodes animation frames with Pillow, for the animation tests.

decode_frames.py OUTDIR FILE          every frame of an animated FILE
decode_frames.py OUTDIR FILE FILE...  one frame per still FILE (a tool's extracted frames)

Writes OUTDIR/frame-N.rgb (8-bit RGB rows) and OUTDIR/info.txt: the frame count, the loop
count and each frame's duration in milliseconds.
"""
import os
import sys

from PIL import Image


def main():
    out, files = sys.argv[1], sys.argv[2:]
    durations = []
    loop = -1
    frames = 0
    if len(files) == 1:
        im = Image.open(files[0])
        loop = im.info.get("loop", -1)
        for i in range(getattr(im, "n_frames", 1)):
            im.seek(i)
            im.load()
            durations.append(int(round(im.info.get("duration", 0))))
            with open(os.path.join(out, "frame-%d.rgb" % i), "wb") as f:
                f.write(im.convert("RGB").tobytes())
            frames += 1
    else:
        for i, name in enumerate(files):
            with open(os.path.join(out, "frame-%d.rgb" % i), "wb") as f:
                f.write(Image.open(name).convert("RGB").tobytes())
            frames += 1
    with open(os.path.join(out, "info.txt"), "w") as f:
        f.write("%d %d\n%s\n" % (frames, loop, " ".join(str(d) for d in durations)))


if __name__ == "__main__":
    main()
