#!/usr/bin/env python3
"""Writes the export sweep's generated sources from the public header, the
library's Ovra readers and its SOAP interface definition.

    sweep_gen.py --root ROOT --out DIR [--soap-import GSOAP_IMPORT_DIR]

From include/KorvalSDK.h and include/korval/*.h (in the order the public
header includes them) it reads every record typedef and every export, and
writes into DIR:

- sweep_records.h: a field list for every record (sweep::Fields<Rec>), which
  the fillers and checkers of record_visit.h walk, nested records and arrays
  of records included;
- sweep_calls_<header>.cpp: one call per export of that header that takes a
  session handle: every record a heap block of exactly its size, filled with
  plausible values, every output text buffer sized as the export asks; a Find
  export walks its list with the FindNext exports of its header (the nearest
  one that takes the handle) and closes it;
- sweep_table.cpp: the table of those calls, and of the exports left out with
  the reason (LEFT_OUT below).

From src/ovra it reads the JSON keys the Ovra readers look up, with what they
read under each key where the reader says it (a field table, an array of
entries, an object), and writes sweep_keys.cpp: the key table the hostile
document of each variant is built from.

From src/onvif/korval_onvif.h (sweep_soap.py) it reads the reply of every
SOAP operation, element by element, and writes sweep_replies.cpp: the
description the hostile camera's replies are built from.

Any export whose arguments it cannot classify stops it with the export's
name, so that a new export is classified when it is added.
"""

import argparse
import collections
import os
import re
import sys

# ---------------------------------------------------------------- what is left out

# Exports on a session that the sweep does not call, and why. They start a
# stream, a server or a thread that outlives the call, wait on purpose, end
# the session, or only register a callback (no reply of the device is read).
LEFT_OUT = {
    "KORVAL_Logout": "ends the session the sweep runs on",
    "KORVAL_RealPlay": "starts a live stream",
    "KORVAL_RealPlay_V30": "starts a live stream",
    "KORVAL_RealPlayByUrl": "starts a live stream",
    "KORVAL_FastRealPlayByUrl": "starts a live stream",
    "KORVAL_FastRealPlayByUrl_V30": "starts a live stream",
    "KORVAL_PlayBackByName": "starts a playback stream",
    "KORVAL_PlayBackByTime": "starts a playback stream",
    "KORVAL_PlayBackByTime_V30": "starts a playback stream",
    "KORVAL_PlayBackByUrl": "starts a playback stream",
    "KORVAL_FastPlayBackByUrl": "starts a playback stream",
    "KORVAL_PlayBackSmartRecord": "starts a playback stream",
    "KORVAL_GetFileByName": "starts a download thread",
    "KORVAL_GetFileByTime": "starts a download thread",
    "KORVAL_GetFileByURL": "starts a download thread",
    "KORVAL_SerialStart": "opens a serial channel with a receive thread",
    "KORVAL_StartVoiceCom": "starts a voice stream",
    "KORVAL_StartInputVoiceSrv": "starts a voice server",
    "KORVAL_StartInputVoiceSrv_V30": "starts a voice server",
    "KORVAL_StartRtmpKeepAlive": "starts an RTMP keep-alive thread on a play handle",
    "KORVAL_CreateVoiceBroadcastGroup": "starts a voice broadcast",
    "KORVAL_StartVoiceBroadcast": "starts a voice broadcast",
    "KORVAL_TransDCPlayBackToWin": "starts a playback into a window",
}
CALLBACK_REASON = "registers a callback; reads no reply"


# ---------------------------------------------------------------- the public header

COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.S)


def strip_comments(text):
    return COMMENT.sub(" ", text)


def header_files(root):
    """The family headers in the order the public header includes them."""
    main = os.path.join(root, "include", "KorvalSDK.h")
    with open(main, encoding="utf-8") as f:
        text = f.read()
    names = re.findall(r'#include\s+"korval/(\w+\.h)"', text)
    return [("KorvalSDK.h", main)] + [(n, os.path.join(root, "include", "korval", n)) for n in names]


def split_top(text, sep):
    """Splits text on sep outside braces, brackets and parentheses."""
    out, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch in "{[(":
            depth += 1
        elif ch in "}])":
            depth -= 1
        elif ch == sep and depth == 0:
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return out


def matching_brace(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced braces")


Field = collections.namedtuple("Field", "type name dims pointer const sub")
# type: the base type name; dims: the array dimensions as C++ texts; pointer:
# the number of '*'; sub: the fields of an inline union or struct (only its
# first member is visited for a union), else None.


def parse_declaration(decl):
    decl = " ".join(decl.replace("KORVAL_ALIGN8", " ").split())
    if not decl:
        return []
    fn = re.match(r"^\w+\s*\(\s*(?:KORVAL_STDCALL\s*)?\*\s*(\w+)\s*\)\s*\(.*\)$", decl)
    if fn:
        return [Field("fnptr", fn.group(1), [], 1, False, None)]
    const = False
    words = decl.split(" ")
    while words and words[0] in ("const", "struct"):
        const = const or words[0] == "const"
        words = words[1:]
    base = words[0]
    rest = " ".join(words[1:])
    fields = []
    for one in split_top(rest, ","):
        one = one.strip()
        m = re.match(r"^((?:\*\s*(?:const\s+)?)*)(\w+)\s*((?:\[[^\]]*\])*)$", one)
        if not m:
            raise ValueError("cannot read the declaration %r" % decl)
        dims = re.findall(r"\[([^\]]*)\]", m.group(3))
        fields.append(Field(base, m.group(2), dims, m.group(1).count("*"), const, None))
    return fields


MACROS = {}  # field-list macros: name -> the declarations they stand for


def parse_body(body):
    for _ in range(4):
        body = re.sub(r"\b(\w+)\s*;", lambda m: MACROS[m.group(1)] + ";" if m.group(1) in MACROS else m.group(0), body)
    fields = []
    pos = 0
    while pos < len(body):
        m = re.compile(r"\s*(union|struct)\s*\{").match(body, pos)
        if m:
            close = matching_brace(body, m.end() - 1)
            inner = parse_body(body[m.end():close])
            end = body.index(";", close)
            name = body[close + 1:end].strip()
            fields.append(Field(m.group(1), name, [], 0, False, inner))
            pos = end + 1
            continue
        end = body.find(";", pos)
        if end < 0:
            break
        fields.extend(parse_declaration(body[pos:end]))
        pos = end + 1
    return fields


class Header:
    def __init__(self, root):
        self.records = collections.OrderedDict()  # typedef name -> fields
        self.aliases = {}                         # alias -> record name
        self.char_arrays = set()                  # typedefs of char arrays
        self.callbacks = set()                    # function pointer typedefs
        self.exports = []                         # (header, ret, name, params, comment)
        self.defines = {}                         # object-like macros of one line
        for short, path in header_files(root):
            with open(path, encoding="utf-8") as f:
                raw = f.read()
            self.read(short, raw)

    def read(self, short, raw):
        text = strip_comments(raw)
        for m in re.finditer(r"^#define\s+(\w+)\s+((?:[^\n]*\\\n)+[^\n]*)", text, re.M):
            MACROS[m.group(1)] = m.group(2).replace("\\\n", " ")
        for m in re.finditer(r"^#define\s+(\w+)\s+([^\n\\]+)$", text, re.M):
            self.defines[m.group(1)] = m.group(2).strip()
        for m in re.finditer(r"typedef\s+struct\s*\w*\s*\{", text):
            close = matching_brace(text, m.end() - 1)
            name = re.match(r"\s*(\w+)\s*;", text[close + 1:]).group(1)
            self.records[name] = parse_body(text[m.end():close])
        for m in re.finditer(r"typedef\s+(\w+)\s+(\w+)\s*;", text):
            self.aliases[m.group(2)] = m.group(1)
        for m in re.finditer(r"typedef\s+(?:CHAR|char)\s+(\w+)\s*\[", text):
            self.char_arrays.add(m.group(1))
        for m in re.finditer(r"typedef\s+\w+\s*\(\s*KORVAL_STDCALL\s*\*\s*(\w+)\s*\)", text):
            self.callbacks.add(m.group(1))
        # The exports, each with the comment that stands right before it.
        export = re.compile(r"KORVAL_API\s+([\w\s\*]+?)\s*KORVAL_STDCALL\s+(KORVAL_\w+)\s*\(([^;]*?)\)\s*;", re.S)
        for m in export.finditer(raw):
            params = []
            args = " ".join(COMMENT.sub(" ", m.group(3)).split())
            if args not in ("", "VOID", "void"):
                for a in split_top(args, ","):
                    params.append(parse_param(a.strip()))
            before = raw[:m.start()].rstrip()
            comment = ""
            if before.endswith("*/"):
                comment = before[before.rindex("/*"):]
            self.exports.append((short, " ".join(m.group(1).split()), m.group(2), params, comment))

    def number(self, expr):
        """The value of an array dimension: a number or macros of numbers."""
        text = expr
        for _ in range(8):
            new = re.sub(r"\b[A-Za-z_]\w*\b", lambda m: "(%s)" % self.defines.get(m.group(0), m.group(0)), text)
            if new == text:
                break
            text = new
        text = re.sub(r"(\d+)[uUlL]+\b", r"\1", text)
        if not re.match(r"^[\d\s()+\-*/]+$", text):
            return None
        return int(eval(text.replace("/", "//")))

    def member(self, place):
        """The member "Rec::member" names (members may be nested,
        "stTime.szText", or indexed, "aszName[2]") and its dimensions left
        after the indexes, or None when it is no member of a public record."""
        rec, _, path = place.partition("::")
        fields = self.records.get(self.resolve(rec))
        parts = path.split(".")
        for i, part in enumerate(parts):
            name = re.sub(r"\[.*", "", part.strip())
            f = next((f for f in fields or [] if f.name == name), None)
            if f is None:
                return None
            if i == len(parts) - 1:
                return f, f.dims[part.count("["):]
            fields = self.records.get(self.resolve(f.type)) if f.sub is None else f.sub
        return None

    def text_size(self, place):
        """The size of the char array a place names, or None."""
        found = self.member(place)
        if found is None:
            return None
        f, dims = found
        if f.type not in ("CHAR", "char") and f.type not in self.char_arrays or f.pointer or not dims:
            return None
        return self.number(dims[-1])

    def capacity(self, place):
        """The entries the array a place names holds, or None."""
        found = self.member(place)
        if found is None or not found[1] or found[0].pointer:
            return None
        return self.number(found[1][0])

    def resolve(self, name):
        while name in self.aliases and name not in self.records:
            name = self.aliases[name]
        return name

    def is_record(self, name):
        return self.resolve(name) in self.records


Param = collections.namedtuple("Param", "type name pointer const dims")


def parse_param(text):
    const = text.startswith("const ")
    if const:
        text = text[len("const "):]
    m = re.match(r"^(\w+)\s*(\**)\s*(\w+)\s*((?:\[[^\]]*\])*)$", text)
    if not m:
        raise SystemExit("sweep_gen: cannot read the parameter %r" % text)
    dims = re.findall(r"\[([^\]]*)\]", m.group(4))
    return Param(m.group(1), m.group(3), len(m.group(2)), const, dims)


# ---------------------------------------------------------------- the calls

SCALARS = {"UINT32", "INT32", "UINT16", "INT16", "UINT64", "INT64", "BOOL", "FLOAT", "DOUBLE", "BYTE", "UINT8",
           "INT8", "UCHAR", "CHAR", "WORD", "DWORD"}
SIZE_NAME = re.compile(r"(Size|Len|Length)$|BufSize|BufLen", re.I)
# An output text buffer without a size parameter: the size its comment
# gives when it does not say it in the form "pszName: N bytes".
UNSIZED_TEXT = {
    ("KORVAL_GetStreamUrl_V30", "pszStreamUrl"): "260",
    ("KORVAL_GetStreamUrl_V30", "pszUserName"): "64",
    ("KORVAL_GetStreamUrl_V30", "pszPassword"): "64",
    ("KORVAL_GetReplayUrl_V30", "pszReplayUrl"): "260",
    ("KORVAL_GetNatIPAddr", "pszIPAddr"): "32",
    ("KORVAL_UpgradeDeviceChl", "pszTaskNo"): "KORVAL_UPGRADE_TASK_NO_LEN",
}
# Text parameters without const that the export only reads.
INPUT_TEXTS = {
    ("KORVAL_PTZTrackCruise", "pszTrackCruiseName"),
    ("KORVAL_PARK_SetEntrExitRecordInfo", "pszPlateNo"),
    ("KORVAL_SetFaceFeatureFile", "pcFilePath"),
}
# Exports answering a handle that is closed, and how.
CLOSERS = {
    "KORVAL_LoginCloudDevice_V30": "KORVAL_Logout",
}
# Texts the library allocates for the caller: the export, its parameter,
# the export that gives the block back and the parameter its length (plus
# one) comes back in.
LIBRARY_TEXTS = {
    ("KORVAL_HttpSendWithWait", "ppszReturnData"): ("KORVAL_HttpSendDataFree", "iLength"),
}


def comment_size(comment, pname):
    m = re.search(r"\b%s\b\s*(?::|\(|\s)\s*([A-Z][A-Z_0-9]*|\d+)\s+(?:bytes|characters)" % re.escape(pname), comment)
    return m.group(1) if m else None


class Unclassified(Exception):
    pass


class CallWriter:
    """The C++ call of one export."""

    def __init__(self, header, export, companions):
        self.h = header
        self.short, self.ret, self.name, self.params, self.comment = export
        self.companions = companions  # FindNext / FindClose exports declared after a Find
        self.lines = []
        self.args = []

    def size_param(self, i):
        """The index of the size parameter that goes with buffer parameter i, or None."""
        for j in (i + 1, i - 1):
            if 0 <= j < len(self.params) and j > 0:
                p = self.params[j]
                if p.type in SCALARS and p.type not in ("CHAR", "UCHAR", "BYTE") and SIZE_NAME.search(p.name):
                    return j
        return None

    def classify(self):
        # Buffers and the size parameters beside them.
        sizes = {}  # size parameter index -> buffer parameter index
        for i, p in enumerate(self.params[1:], 1):
            buffer = p.pointer == 1 and p.type in ("CHAR", "BYTE", "UCHAR", "VOID", "void") and not p.const
            if buffer or (p.type == "LPVOID" and p.pointer == 0 and p.name != "lpUserData"):
                j = self.size_param(i)
                if j is not None:
                    sizes[j] = i
        self.after = []
        for i, p in enumerate(self.params):
            var = "a%d" % i
            if i == 0:
                self.args.append("c.user()")
            elif p.type in self.h.callbacks:
                raise Unclassified("takes a callback")
            elif p.type == "LPVOID" and p.name == "lpUserData":
                self.args.append("nullptr")
            elif i in sizes.values():
                self.emit('auto *%s = c.buffer(sweep::kBufferSize, "%s");' % (var, p.name))
                if p.type == "CHAR":
                    self.args.append(var)
                elif p.type == "LPVOID":
                    self.args.append("static_cast<LPVOID>(%s)" % var)
                else:
                    self.args.append("reinterpret_cast<%s *>(%s)" % (p.type, var))
            elif i in sizes:
                if p.pointer:  # in and out: the buffer's size, then what the export says
                    self.emit('auto *%s = c.record<%s>("%s");' % (var, p.type, p.name))
                    self.emit("*%s = static_cast<%s>(sweep::kBufferSize);" % (var, p.type))
                    self.args.append(var)
                else:
                    self.args.append("static_cast<%s>(sweep::kBufferSize)" % p.type)
            elif p.pointer == 0 and p.type in SCALARS and not p.dims:
                self.args.append('c.number<%s>("%s")' % (p.type, p.name))
            elif p.type == "CHAR" and p.dims:
                # CHAR name[][N]: one text of N characters
                self.emit('auto *%s = c.buffer(%s, "%s");' % (var, p.dims[-1], p.name))
                self.args.append("reinterpret_cast<CHAR(*)[%s]>(%s)" % (p.dims[-1], var))
            elif p.type == "CHAR" and p.pointer == 1:
                if p.const or (self.name, p.name) in INPUT_TEXTS:
                    self.args.append(('c.input("%s")' if p.const else 'const_cast<CHAR *>(c.input("%s"))') % p.name)
                    continue
                size = UNSIZED_TEXT.get((self.name, p.name)) or comment_size(self.comment, p.name)
                if size is None:
                    raise Unclassified("output text %s without a size" % p.name)
                self.emit('auto *%s = c.buffer(%s, "%s");' % (var, size, p.name))
                self.args.append(var)
            elif p.type == "CHAR" and p.pointer == 2 and (self.name, p.name) in LIBRARY_TEXTS:
                free, length = LIBRARY_TEXTS[(self.name, p.name)]
                k = next(k for k, q in enumerate(self.params) if q.name == length)
                self.emit("CHAR *%s = nullptr;" % var)
                self.args.append("&%s" % var)
                self.after.append("if (%s != nullptr) {" % var)
                self.after.append('    c.libraryText(%s, *a%d, "%s");' % (var, k, p.name))
                self.after.append("    %s(%s);" % (free, var))
                self.after.append("}")
            elif p.pointer == 1 and (self.h.is_record(p.type) or p.type in SCALARS):
                self.emit('auto *%s = c.record<%s>("%s");' % (var, p.type, p.name))
                self.args.append(var)
            elif p.type == "LPVOID" and p.pointer == 0:
                self.emit('auto *%s = c.buffer(sweep::kVoidBuffer, "%s");' % (var, p.name))
                self.args.append(var)
            else:
                raise Unclassified("parameter %s %s" % (p.type, p.name))

    def emit(self, line):
        self.lines.append("    " + line)

    def write(self):
        self.classify()
        call = "%s(%s)" % (self.name, ", ".join(self.args))
        out = ["void call_%s(sweep::Call &c)" % self.name, "{"] + self.lines
        if self.ret == "LPVOID" and self.companions:
            # A Find export: its list walked with the FindNext exports of
            # its header, nearest first (one of another family refuses the
            # handle and leaves the list alone), then closed.
            nexts, closes = self.companions
            out.append("    LPVOID h = %s;" % call)
            out.append("    c.returned(h != nullptr);")
            out.append("    if (h != nullptr) {")
            out.append("        static const sweep::NextFn kNext[] = {%s};" % ", ".join("&next_" + n for n in nexts))
            out.append("        static const sweep::CloseFn kClose[] = {%s};" % ", ".join(closes))
            out.append("        c.walk(h, kNext, kClose);")
            out.append("    }")
        elif self.ret == "LPVOID":
            out.append("    LPVOID h = %s;" % call)
            out.append("    c.returned(h != nullptr);")
            closer = CLOSERS.get(self.name)
            if closer is None:
                raise Unclassified("answers a handle nothing closes")
            out.append("    if (h != nullptr) {")
            out.append("        %s(h);" % closer)
            out.append("    }")
        elif self.ret == "BOOL" and self.after:
            out.append("    c.returned(%s != FALSE);" % call)
            out.extend("    " + l for l in self.after)
        elif self.ret == "BOOL":
            out.append("    c.returned(%s != FALSE);" % call)
        else:
            out.append("    (void)%s;" % call)
            out.append("    c.returned(true);")
        out.append("}")
        return out


def next_thunk(h, export):
    """One FindNext call on a handle into a record of its own."""
    _, _, name, params, _ = export
    lines, args = [], ["h"]
    for i, p in enumerate(params[1:], 1):
        var = "n%d" % i
        if p.pointer == 1 and (h.is_record(p.type) or p.type in SCALARS):
            lines.append("    auto *%s = c.record<%s>(\"%s\");" % (var, p.type, p.name))
            args.append(var)
        elif p.type == "LPVOID":
            lines.append("    auto *%s = c.buffer(sweep::kVoidBuffer, \"%s\");" % (var, p.name))
            args.append(var)
        elif p.type in SCALARS and p.pointer == 0:
            args.append("static_cast<%s>(%s)" % (p.type, "sweep::kVoidBuffer" if SIZE_NAME.search(p.name) else "0"))
        else:
            raise SystemExit("sweep_gen: %s: cannot read parameter %s" % (name, p.name))
    return (["bool next_%s(sweep::Call &c, LPVOID h)" % name, "{"] + lines +
            ["    return %s(%s) != FALSE;" % (name, ", ".join(args)), "}"])


# ---------------------------------------------------------------- the files

# Exports called by hand-written code of the sweep (one call per command
# code of their dispatcher's table) instead of by a generated call.
BY_HAND = ("KORVAL_GetDevConfig", "KORVAL_SetDevConfig", "KORVAL_GetDeviceCapability", "KORVAL_GetDevConfig_V30")

GENERATED = ("// Generated by tests/sweep/sweep_gen.py from the public header, src/ovra and\n"
             "// src/onvif/korval_onvif.h: do not edit.\n")


def is_find(export):
    _, ret, name, params, _ = export
    return ret == "LPVOID" and "Find" in name and params and params[0].name == "lpUserID"


def on_find_handle(export):
    params = export[3]
    return params and params[0].name in ("lpFindHandle", "lpRoleHandle")


def record_fields(h, name, fields, prefix="r."):
    """The visits of one record's members (an inline union's first member only)."""
    out = []
    for f in fields:
        if f.type == "fnptr":
            continue
        if f.dims == [""]:
            continue  # a flexible text after the record: Fields<Rec>::kTail
        if f.sub is not None:
            members = f.sub[:1] if f.type == "union" else f.sub
            out.extend(record_fields(h, name, members, prefix + f.name + "."))
            continue
        out.append('v(%s%s, "%s%s");' % (prefix, f.name, prefix[2:], f.name))
    return out


def write_records(h, path):
    lines = [GENERATED, "#pragma once", "", '#include "KorvalSDK.h"', '#include "sweep/record_visit.h"', "",
             "namespace sweep {", ""]
    for name, fields in h.records.items():
        lines.append("template <>")
        lines.append("struct Fields<%s> {" % name)
        lines.append('    static constexpr const char *kName = "%s";' % name)
        if any(f.dims == [""] for f in fields):
            lines.append("    static constexpr size_t kTail = 2;  // the text that follows the record: \"1\"")
        lines.append("    template <typename V>")
        lines.append("    static void visit(V &v, %s &r)" % name)
        lines.append("    {")
        body = record_fields(h, name, fields)
        lines.extend("        " + l for l in body)
        if not body:
            lines.append("        (void)v;")
            lines.append("        (void)r;")
        lines.append("    }")
        lines.append("};")
    lines += ["", "}  // namespace sweep", ""]
    write(path, lines)


def write(path, lines):
    text = "\n".join(lines)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return  # unchanged: nothing rebuilt
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--soap-import", help="gSOAP's import directory (the namespace of xop.h)")
    args = ap.parse_args()
    h = Header(args.root)
    os.makedirs(args.out, exist_ok=True)
    write_records(h, os.path.join(args.out, "sweep_records.h"))

    by_header = collections.OrderedDict((short, []) for short, _ in header_files(args.root))
    for e in h.exports:
        by_header.setdefault(e[0], []).append(e)
    called, left_out, stems = [], [], []
    for short, exports in by_header.items():
        stem = short[:-2]
        nexts = [(i, e) for i, e in enumerate(exports) if on_find_handle(e) and "FindNext" in e[2]]
        closes = [(i, e) for i, e in enumerate(exports) if on_find_handle(e) and "FindClose" in e[2]]
        body, table, hand = [], [], []
        for i, e in enumerate(exports):
            _, _, name, params, _ = e
            if not params or params[0].name != "lpUserID":
                continue
            if name in LEFT_OUT:
                left_out.append((name, LEFT_OUT[name]))
                continue
            if any(p.type in h.callbacks for p in params):
                left_out.append((name, CALLBACK_REASON))
                continue
            if name in BY_HAND:
                hand.append("void hand_%s(sweep::Call &c);" % name)
                table.append('    {"%s", &hand_%s},' % (name, name))
                called.append(name)
                continue
            companions = None
            if is_find(e):
                near = lambda pairs: [x[2] for _, x in sorted(pairs, key=lambda p: (abs(p[0] - i), p[0]))]
                companions = (near(nexts), near(closes))
                if not companions[1]:
                    raise SystemExit("sweep_gen: %s: no FindClose in %s" % (name, short))
            try:
                body.extend(CallWriter(h, e, companions).write())
            except Unclassified as why:
                raise SystemExit("sweep_gen: %s: %s; classify it in tests/sweep/sweep_gen.py" % (name, why))
            body.append("")
            table.append('    {"%s", &call_%s},' % (name, name))
            called.append(name)
        stems.append(stem)
        thunks = []
        for _, n in nexts:
            thunks.extend(next_thunk(h, n))
            thunks.append("")
        if not table:
            thunks, body = [], []  # a header of no export on a session: its table is empty
        lines = [GENERATED, '#include "sweep_records.h"', '#include "sweep/sweep_call.h"', ""] + hand
        lines += ["", "namespace {", ""] + thunks + body + ["}  // namespace", "", "namespace sweep {", "",
                                                           "extern const Export kExports_%s[] = {" % stem]
        lines += table + ["    {nullptr, nullptr},", "};",
                          "extern const size_t kExportCount_%s = sizeof(kExports_%s) / sizeof(kExports_%s[0]) - 1;" %
                          (stem, stem, stem), "", "}  // namespace sweep", ""]
        write(os.path.join(args.out, "sweep_calls_%s.cpp" % stem), lines)

    lines = [GENERATED, '#include "sweep/sweep_call.h"', "", "namespace sweep {", ""]
    for stem in stems:
        lines.append("extern const Export kExports_%s[];" % stem)
        lines.append("extern const size_t kExportCount_%s;" % stem)
    lines += ["", "const std::vector<Export> &allExports()", "{", "    static const std::vector<Export> kAll = [] {",
              "        std::vector<Export> all;"]
    for stem in stems:
        lines.append("        all.insert(all.end(), kExports_%s, kExports_%s + kExportCount_%s);" % (stem, stem, stem))
    lines += ["        return all;", "    }();", "    return kAll;", "}", "",
              "const std::vector<LeftOut> &leftOut()", "{", "    static const std::vector<LeftOut> kLeftOut = {"]
    for name, why in left_out:
        lines.append('        {"%s", "%s"},' % (name, why))
    lines += ["    };", "    return kLeftOut;", "}", "", "}  // namespace sweep", ""]
    write(os.path.join(args.out, "sweep_table.cpp"), lines)

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import sweep_keys
    spec, placed, unplaced = sweep_keys.document_spec(args.root, h)
    lines = spec_source("kDocumentSpec", spec, [
        "// What the Ovra readers look up: key -> n (number), s[size] (text), b, u (no kind known),",
        "// x (a key of the library's no reader was seen to look up),",
        "// and for an array \"c\": the entries of the record array it lands in, where a table says.",
        '// {"o": keys} an object, {"a": keys} an array of entries, {"v": kind} an array of values.'],
        ["extern const unsigned kKeysPlaced = %d;" % placed, "extern const unsigned kKeysUnplaced = %d;" % unplaced])
    write(os.path.join(args.out, "sweep_keys.cpp"), lines)

    import sweep_soap
    replies, operations = sweep_soap.reply_spec(args.root, args.soap_import)
    write(os.path.join(args.out, "sweep_replies.cpp"), spec_source(
        "kReplySpec", replies, [
            "// The reply of every SOAP operation: \"ns\" prefix -> namespace, \"ops\" \"<request's",
            "// namespace> <request's element>\" -> [reply element, reply type], \"types\" type ->",
            "// [[element or attribute, kind, flags], ...] (sweep_soap.py says the kinds and flags)."],
        ["extern const unsigned kSoapOperations = %d;" % operations]))


def spec_source(name, spec, comment, extra):
    """A C++ source holding a description as one JSON text, in raw string pieces."""
    import json
    text = json.dumps(spec, sort_keys=True, separators=(",", ":"))
    chunks = [text[i:i + 4000] for i in range(0, len(text), 4000)]
    lines = [GENERATED, '#include "sweep/sweep_call.h"', "", "namespace sweep {", ""] + comment
    lines += ["extern const char %s[] =" % name] + ['    R"SPEC(%s)SPEC"' % c for c in chunks]
    lines[-1] += ";"
    return lines + extra + ["", "}  // namespace sweep", ""]


if __name__ == "__main__":
    main()
