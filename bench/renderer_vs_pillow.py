#!/usr/bin/python3
"""gridora-cli beside Python + Pillow, each figure beside its yardstick in one run:

  cpu     the renderer writing a 4800 x 4800 PNG (start values, pen width 32) against
          pillow_standin.py drawing the same rectangles and saving a PNG; CPU time of
          the whole process (user + system), ranges over the runs and the ratio
  memory  peak resident memory of gridora-cli (/usr/bin/time -v) writing PNG, BMP and
          SVG at 1200 x 800, 4800 x 4800 and 13333 x 13333
  bytes   the renderer's PNG against the same picture saved by Pillow with zlib level 9
          and adaptive filters (optimize=True), for the start-values painting and a
          depth-7 painting at pen width 1; both decode to the same pixels

usage: renderer_vs_pillow.py [--cli build/gridora-cli] [--runs 5] [cpu] [memory] [bytes]
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
START = ['--seed', '11', '--set', 'Pen width=32']
DEEP = ['--seed', '11', '--set', 'Iterations=7', '--set', 'Minimum size=1', '--set', 'Grid size=2',
        '--set', 'Pen width=1']


def cpu_of(command):
    """CPU seconds (user + system) the command took."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def spread(values, unit=''):
    return f'{min(values):.3f}–{max(values):.3f}{unit}' if len(values) > 1 else f'{values[0]:.3f}{unit}'


def cpu(cli, runs, folder):
    svg = os.path.join(folder, 'standin.svg')
    subprocess.run([cli, *START, '--size', '4800x4800', '--out', svg], check=True)
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(cpu_of([cli, *START, '--size', '4800x4800', '--out', os.path.join(folder, 'ours.png')]))
        theirs.append(cpu_of([sys.executable, os.path.join(HERE, 'pillow_standin.py'), svg,
                              os.path.join(folder, 'theirs.png')]))
    same = (Image.open(os.path.join(folder, 'ours.png')).convert('RGB').tobytes() ==
            Image.open(os.path.join(folder, 'theirs.png')).convert('RGB').tobytes())
    median = lambda v: sorted(v)[len(v) // 2]
    least, most = min(theirs) / max(ours), max(theirs) / max(min(ours), 1e-6)
    print(f'cpu: gridora-cli {spread(ours, " s")}, Pillow stand-in {spread(theirs, " s")}; stand-in / renderer '
          f'{median(theirs) / max(median(ours), 1e-6):.1f}x of the medians ({least:.1f}–{most:.1f}x at the '
          f'extremes, target >= 15x); same pixels: {same}')


def memory(cli, folder):
    for size in ('1200x800', '4800x4800', '13333x13333'):
        line = []
        for ext in ('png', 'bmp', 'svg'):
            out = os.path.join(folder, 'm.' + ext)
            result = subprocess.run(['/usr/bin/time', '-v', cli, *START, '--size', size, '--out', out],
                                    check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            peak = next(int(l.split(':')[1]) for l in result.stderr.splitlines() if 'Maximum resident' in l)
            line.append(f'{ext.upper()} {peak / 1024:.1f} MB')
            os.remove(out)
        print(f'memory {size}: ' + ', '.join(line) + ' (target: under 64 MB)')


def png_bytes(cli, folder):
    for name, args in (('start values, pen 32', START), ('depth 7, pen 1', DEEP)):
        ours = os.path.join(folder, 'b.png')
        bmp = os.path.join(folder, 'b.bmp')
        subprocess.run([cli, *args, '--size', '4800x4800', '--out', ours, '--out', bmp], check=True)
        picture = Image.open(bmp).convert('RGB')
        reference = os.path.join(folder, 'ref.png')
        picture.save(reference, optimize=True)
        same = Image.open(ours).convert('RGB').tobytes() == picture.tobytes()
        a, b = os.path.getsize(ours), os.path.getsize(reference)
        print(f'bytes {name}: gridora-cli {a} B, zlib level 9 with adaptive filters {b} B: '
              f'{a / b:.2f}x (target <= 1); same pixels: {same}')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cli', default=os.path.join(HERE, '..', 'build', 'gridora-cli'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('parts', nargs='*', default=['cpu', 'memory', 'bytes'])
    options = parser.parse_args()
    print('load average:', ' '.join(f'{v:.2f}' for v in os.getloadavg()))
    with tempfile.TemporaryDirectory(prefix='gridora-bench-') as folder:
        if 'cpu' in options.parts:
            cpu(options.cli, options.runs, folder)
        if 'memory' in options.parts:
            memory(options.cli, folder)
        if 'bytes' in options.parts:
            png_bytes(options.cli, folder)


if __name__ == '__main__':
    main()
