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

# The shared reader of the library's code, one folder up; the source tree
# keeps no compiled copy of it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from library_code import library_code  # noqa: E402

THREAD_HOME = ("common/bp/jthread.h", "common/bp/jthread.cpp")
THREAD_START_RE = re.compile(r"\bpthread_create\s*\(|\bstd::thread\b(?!::id\b)|\bstd::jthread\b|\bstd::async\s*\(")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    found = [f"{rel}:{number}: {raw.strip()}" for rel, number, raw, code in library_code(root, THREAD_HOME)
             if THREAD_START_RE.search(code)]
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} line(s) make or hold a thread outside common/bp/jthread.h: start it there "
              "(JThread, beginThread, createThread or LibraryThread)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
