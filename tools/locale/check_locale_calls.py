#!/usr/bin/env python3
"""Fails when a source file of the library reads a protocol's text by the locale.

    check_locale_calls.py [ROOT]

ROOT is the top of the source tree (default: two folders above this script).
The C library's case folding and its readers of decimals follow the locale
the application set (under tr_TR tolower('I') is not 'i', under de_DE strtod
reads "12.5" as 12), and so do cJSON's look-ups of a member by its key. The
library matches words and keys by the case of ASCII letters and reads
decimals with a point through common/base/protocol_text.h, and finds members
with jsonMember (common/bp/json_text.h). Anywhere in the library's trees, a
call of strcasecmp, strncasecmp, strcasestr, tolower, toupper, atof, strtod,
strtof, strtold, stod, stof, stold or of cJSON's look-ups that fold the case
(cJSON_GetObjectItem, cJSON_HasObjectItem, cJSON_DetachItemFromObject,
cJSON_DeleteItemFromObject, cJSON_ReplaceItemInObject) is printed with the
file and the line; the exit status is then 1.
"""

import os
import re
import sys

LIBRARY_TREES = ("base", "common", "platform", "src")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".def", ".inc")
LOCALE_CALL_RE = re.compile(
    r"\b(?:strn?casecmp|strcasestr|tolower|toupper|atof|strto(?:d|f|ld)|sto(?:d|f|ld)"
    r"|cJSON_(?:GetObjectItem|HasObjectItem|DetachItemFromObject|DeleteItemFromObject|ReplaceItemInObject))\s*\(")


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
                        if LOCALE_CALL_RE.search(code_of(line)):
                            found.append(f"{rel}:{number}: {raw.strip()}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} line(s) fold case, read a decimal or find a JSON member by the locale: use "
              "common/base/protocol_text.h (asciiEqualNoCase, asciiStartsNoCase, asciiLower, readDecimal) or "
              "jsonMember of common/bp/json_text.h")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
