#!/usr/bin/env python3
"""Fails when a source file of the library includes a file of a higher layer.

    check_layers.py [ROOT] [--layers FILE]

ROOT is the top of the source tree (default: two folders above this script);
the layers and the place of every file come from tools/layers/layers.txt.
Every quoted #include of the library's files (base/, common/, platform/,
src/) and of the trees that stand apart is resolved the way the compiler
does: beside the including file first, then from the top of the tree and
from include/. An include may point to the public header (include/), to the
file's own layer or to a lower one. Each one that points up, leaves the
library, leaves a tree that stands apart or finds no file is printed with the
file, the line and the rule it breaks; the exit status is then 1.
"""

import argparse
import fnmatch
import os
import re
import sys

LIBRARY_TREES = ("base", "common", "platform", "src")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".def", ".inc")
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Layers:
    def __init__(self, path):
        self.rank = {}        # layer name -> rank (peers share one)
        self.order = []       # lines of peers, lowest first
        self.paths = []       # (specificity, pattern, layer)
        self.apart = []       # folders that stand apart
        section = None
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                line = raw.split("#", 1)[0].strip()
                if not line:
                    continue
                if line.startswith("[") and line.endswith("]"):
                    section = line[1:-1]
                    continue
                words = line.split()
                if section == "layers":
                    for name in words:
                        self.rank[name] = len(self.order)
                    self.order.append(words)
                elif section == "paths":
                    layer, pattern = words[0], words[1]
                    if layer not in self.rank:
                        raise SystemExit(f"{path}:{number}: unknown layer {layer}")
                    self.paths.append((self.specificity(pattern), pattern, layer))
                elif section == "apart":
                    self.apart.append(words[0])
                else:
                    raise SystemExit(f"{path}:{number}: line outside a section")

    @staticmethod
    def specificity(pattern):
        if pattern.endswith("/"):
            return (0, len(pattern))
        if any(c in pattern for c in "*?["):
            return (1, len(pattern))
        return (2, len(pattern))

    def layer_of(self, relpath):
        best = None
        for spec, pattern, layer in self.paths:
            if pattern.endswith("/"):
                hit = relpath.startswith(pattern)
            else:
                hit = fnmatch.fnmatchcase(relpath, pattern) and relpath.count("/") == pattern.count("/")
            if hit and (best is None or spec > best[0]):
                best = (spec, layer)
        return best[1] if best else None

    def apart_tree(self, relpath):
        for tree in self.apart:
            if relpath.startswith(tree):
                return tree
        return None

    def picture(self):
        return " < ".join("/".join(peers) for peers in self.order)


def source_files(root, trees):
    for tree in trees:
        top = os.path.join(root, tree)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, includer, target, tree=None):
    """The included file as a path from the top, or None when none exists.
    A tree that stands apart is an include folder of its own files."""
    here = os.path.dirname(includer)
    for base in (here, "", "include") + ((tree.rstrip("/"),) if tree else ()):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, "/")
        if not candidate.startswith("../") and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root, layers):
    faults = []
    checked = 0
    across = 0
    trees = list(LIBRARY_TREES) + [t.rstrip("/") for t in layers.apart]
    for relpath in source_files(root, trees):
        own_tree = layers.apart_tree(relpath)
        own = None if own_tree else layers.layer_of(relpath)
        if own_tree is None and own is None:
            faults.append(f"{relpath}: no layer places this file (add it to [paths])")
            continue
        with open(os.path.join(root, relpath), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE_RE.match(line)
                if not m:
                    continue
                checked += 1
                spelled = m.group(1)
                where = f'{relpath}:{number}: #include "{spelled}"'
                found = resolve(root, relpath, spelled, own_tree)
                if own_tree is not None:
                    if found is None:
                        faults.append(f"{where}: no such file")
                    elif not found.startswith(own_tree):
                        faults.append(f"{where}: {own_tree} stands apart and includes only its own files")
                    continue
                if found is not None and found.startswith("include/"):
                    continue  # the public header sits below every layer
                target = found if found is not None else spelled
                theirs = layers.layer_of(target)
                if theirs is None:
                    if found is None:
                        faults.append(f"{where}: no such file")
                    else:
                        faults.append(f"{where}: {found} is not part of the library")
                    continue
                if theirs != own:
                    across += 1
                if layers.rank[theirs] > layers.rank[own]:
                    faults.append(f"{where}: {own} may not include {theirs} ({target}), which lies above it")
                elif layers.rank[theirs] == layers.rank[own] and theirs != own:
                    faults.append(f"{where}: {own} and {theirs} are peers, neither includes the other ({target})")
    return faults, checked, across


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", nargs="?", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--layers", default=None)
    args = parser.parse_args()
    layers = Layers(args.layers or os.path.join(args.root, "tools", "layers", "layers.txt"))
    faults, checked, across = check(args.root, layers)
    for fault in faults:
        print(fault)
    print(f"layers: {layers.picture()}")
    print(f"{checked} includes checked, {across} between layers, {len(faults)} against the rule")
    if checked == 0 or across == 0:
        print("nothing was checked: is the root right?")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
