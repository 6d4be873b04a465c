#!/usr/bin/env python3
"""Fails when a source file of the library makes a thread of its own.

    check_thread_starts.py [ROOT]

ROOT is the top of the source tree (default: two folders above this script).
Every thread of the library starts through common/bp/jthread.h (a JThread
run, beginThread, createThread or LibraryThread), which prepares the thread
before it runs anything else. Anywhere else in the library's trees, a
pthread_create, a std::thread (but std::thread::id), a std::jthread or a
std::async is printed with the file and the line; the exit status is then 1.
"""

import os
import re
import sys

LIBRARY_TREES = ("base", "common", "platform", "src")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".def", ".inc")
THREAD_HOME = ("common/bp/jthread.h", "common/bp/jthread.cpp")
THREAD_START_RE = re.compile(r"\bpthread_create\s*\(|\bstd::thread\b(?!::id\b)|\bstd::jthread\b|\bstd::async\s*\(")


def code_of(line):
    """The line without its // comment and without its string literals."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    return line.split("//", 1)[0]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    found = []
    for tree in LIBRARY_TREES:
        for folder, _, files in os.walk(os.path.join(root, tree)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel in THREAD_HOME:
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
                        if THREAD_START_RE.search(code_of(line)):
                            found.append(f"{rel}:{number}: {raw.strip()}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} line(s) make or hold a thread outside common/bp/jthread.h: start it there "
              "(JThread, beginThread, createThread or LibraryThread)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
