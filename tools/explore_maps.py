#!/usr/bin/env python3
"""The Explore view's maps, made when the site is built.

    tools/explore_maps.py ONDREVI2_MAP MAP_PNG_CPP WORK_FOLDER OUT.js

Runs ONDREVI2_MAP for each map below (its CSV in WORK_FOLDER), then writes OUT.js, an ES module
of the page: for each map its id, the settings its CSV names (as the CSV writes them) and its
cells, two bytes a cell (little-endian, x fastest, y from its first cell) in base64:
0 where the limit came first, the frame of the event, or 0x8000 plus the frame where the run
failed. Every time in the CSV is checked to be the frame's time as the map writes it. The
picture's colours (its scale and the colour of a failed run) come from MAP_PNG_CPP, the map's
own picture code, so that the page paints as the PNG does.
"""
import base64
import os
import re
import subprocess
import sys

AXIS = '-3.14159265358979:3.14159265358979:256'
MAPS = [
    ('part', ['--x', 'angle1:' + AXIS, '--y', 'angle2:' + AXIS]),
    ('classic', ['--x', 'angle1:' + AXIS, '--y', 'angle2:' + AXIS, '--ratio', '1',
                 '--mass', '1', '--omega', '0', '--until', 'flip-either']),
]
FAILED = 0x8000


def seconds_text(frames, step):
    """The time of `frames` frames as the map's CSV writes it."""
    return '%.15g' % (frames * step)


def pack(csv_path):
    with open(csv_path, encoding='ascii') as f:
        lines = f.read().split('\n')
    if lines[0] != 'x,y,seconds,outcome,setting,value' or lines[-1] != '':
        raise SystemExit(csv_path + ': not a complete CSV of ondrevi2-map')
    rows = [line.split(',') for line in lines[1:-1]]
    settings = {row[4]: row[5] for row in rows if len(row) == 6 and row[4]}
    step = float(settings['step'])
    cells = 1
    for axis in ('x', 'y'):
        cells *= int(settings[axis].rsplit(':', 1)[1])
    data = bytearray()
    for row in rows:
        if not row[0]:
            continue
        seconds, outcome = row[2], row[3]
        value = 0
        if outcome != 'none':
            frames = round(float(seconds) / step)
            if seconds_text(frames, step) != seconds or not 0 <= frames < FAILED:
                raise SystemExit('%s: %s s is no frame of the step %s' % (csv_path, seconds, step))
            value = frames | (FAILED if outcome == 'failed' else 0)
        data += value.to_bytes(2, 'little')
    if len(data) != 2 * cells:
        raise SystemExit(csv_path + ': not every cell is there')
    return settings, base64.b64encode(bytes(data)).decode('ascii')


def colours(source_path):
    """The scale's colours and the failed run's, as map_png.cpp defines them."""
    with open(source_path, encoding='utf-8') as f:
        source = f.read()
    rgb = r'\{\s*(\d+),\s*(\d+),\s*(\d+)\s*\}'
    scale = re.search(r'kScale\{\{(.*?)\}\}\s*;', source, re.S)
    failed = re.search(r'kFailed' + rgb, source)
    if not scale or not failed:
        raise SystemExit(source_path + ': kScale or kFailed not found')
    points = [[int(v) for v in m] for m in re.findall(rgb, '{' + scale.group(1) + '}')]
    if len(points) < 2:
        raise SystemExit(source_path + ': kScale has too few colours')
    return points, [int(v) for v in failed.groups()]


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    program, picture_source, work, out = sys.argv[1:]
    scale, failed = colours(picture_source)
    os.makedirs(work, exist_ok=True)
    entries = []
    for name, options in MAPS:
        csv_path = os.path.join(work, name + '.csv')
        # A CSV already there would be taken up: a map of this build is made afresh.
        if os.path.exists(csv_path):
            os.remove(csv_path)
        subprocess.run([program, *options, '--csv', csv_path], check=True,
                       stdout=subprocess.DEVNULL)
        settings, cells = pack(csv_path)
        entries.append('  {id: %r, settings: {%s},\n   cells: %r},' % (
            name, ', '.join('%s: %r' % (k, v) for k, v in settings.items()), cells))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out + '.part', 'w', encoding='ascii') as f:
        f.write('// Made by tools/explore_maps.py when the site was built.\n'
                'export const scaleColours = %r;\n'
                'export const failedColour = %r;\n'
                'export const maps = [\n' % (scale, failed) + '\n'.join(entries) + '\n];\n')
    os.replace(out + '.part', out)


main()
