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

# The shared reader of the library's code, one folder up; the source tree
# keeps no compiled copy of it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from library_code import library_code  # noqa: E402

LOCALE_CALL_RE = re.compile(
    r"\b(?:strn?casecmp|strcasestr|tolower|toupper|atof|strto(?:d|f|ld)|sto(?:d|f|ld)"
    r"|cJSON_(?:GetObjectItem|HasObjectItem|DetachItemFromObject|DeleteItemFromObject|ReplaceItemInObject))\s*\(")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    found = [f"{rel}:{number}: {raw.strip()}" for rel, number, raw, code in library_code(root)
             if LOCALE_CALL_RE.search(code)]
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
