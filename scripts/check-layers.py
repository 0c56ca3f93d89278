#!/usr/bin/env python3
"""One-way includes inside a library.

A library that keeps a layers.txt (libs/corekit, libs/common) lists its
folders lowest first; folders on one line share a layer and "." is the
library's own folder. Every source file of the library lives in a listed
folder, and each `#include "<library>/..."` names a header of the file's own
layer or of a lower one. Tests and test support (tests/, testing/) are not
layered.

Usage: check-layers.py [root]   (the repository; default: the current folder)
Prints one line per fault and exits 1 when there is any.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
UNLAYERED = ('tests', 'testing')


def read_layers(path):
    layers = {}
    with open(path) as f:
        level = 0
        for line in f:
            line = line.split('#', 1)[0].split()
            if not line:
                continue
            for folder in line:
                layers[os.path.normpath(folder)] = level
            level += 1
    return layers


def check_library(root, lib):
    faults = []
    lib_dir = os.path.join(root, 'libs', lib)
    layers = read_layers(os.path.join(lib_dir, 'layers.txt'))
    for dirpath, dirnames, filenames in os.walk(lib_dir):
        rel_dir = os.path.normpath(os.path.relpath(dirpath, lib_dir))
        if rel_dir.split(os.sep)[0] in UNLAYERED:
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if not name.endswith(('.h', '.cpp')):
                continue
            source = os.path.join('libs', lib, rel_dir, name) if rel_dir != '.' else os.path.join('libs', lib, name)
            if rel_dir not in layers:
                faults.append('%s: folder %s is not in libs/%s/layers.txt' % (source, rel_dir, lib))
                continue
            level = layers[rel_dir]
            with open(os.path.join(dirpath, name), errors='replace') as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if not target.startswith(lib + '/'):
                    continue
                target_dir = os.path.normpath(os.path.dirname(target[len(lib) + 1:]) or '.')
                if target_dir not in layers:
                    faults.append('%s includes %s from a folder outside the layers' % (source, target))
                elif layers[target_dir] > level:
                    faults.append('%s (layer %s) includes %s of the higher layer %s'
                                  % (source, rel_dir, target, target_dir))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    libs_dir = os.path.join(root, 'libs')
    faults = []
    for lib in sorted(os.listdir(libs_dir)):
        if os.path.isfile(os.path.join(libs_dir, lib, 'layers.txt')):
            faults += check_library(root, lib)
    for fault in faults:
        print('layers: ' + fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
