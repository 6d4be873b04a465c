"""The code of the library's source files, line by line, for the checks of
tools/ (the thread starts, the locale's calls).

library_code(root, skip) yields, for every line of every source file in the
library's trees (base/, common/, platform/, src/) but the files skip names,
the file's path from root, the line's number, the line as written and its
code: the line without its comments and its string literals.
"""

import os
import re

LIBRARY_TREES = ("base", "common", "platform", "src")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".def", ".inc")


def code_of(line):
    """The line without its // comment and without its string literals."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def library_code(root, skip=()):
    for tree in LIBRARY_TREES:
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel in skip:
                    continue
                in_block = False
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, raw in enumerate(f, 1):
                        line = raw
                        if in_block:
                            if "*/" not in line:
                                continue
                            line = line.split("*/", 1)[1]
                            in_block = False
                        line = re.sub(r"/\*.*?\*/", "", line)
                        if "/*" in line:
                            line, in_block = line.split("/*", 1)[0], True
                        yield rel, number, raw, code_of(line)
