"""The JSON keys the library's Ovra readers look up, and what they read under
each: a number, a text (with the size of the field it lands in where a field
table says), a value of no known kind, an object of further keys or an array
of entries.

It reads src/ovra as text, function by function, and follows the cJSON
values through each function: a value taken from another by a key
(jsonMember, or cJSON's own look-ups), an entry of an array (cJSON_ArrayForEach,
cJSON_GetArrayItem, ->child, a lambda given an array), a key read from a
value (the CJsonFunc getters or any call that names the value and a key), a
field table read from a value (ovraReadRecord and any call naming the value
and a table), and a value handed to another function of the library (what
that function reads from its parameter, keys passed as its arguments
included). Values taken from a reply's data(), tables read with no value
named (the route macros), and the parameters of functions that no analysed
code calls start at the top of the document. A key it cannot place is still
put at the top, of no known kind.

The result is an over-approximation: a document that holds every key where
a reader may look, not a model of any one reply.
"""

import collections
import os
import re

LITERAL = r'"(?:\\.|[^"\\])*"'
IDENT = re.compile(r"^[A-Za-z_]\w*$")
KEY_TEXT = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")

# The calls that take a member of an object by its key.
KEY_LOOKUPS = {"jsonMember", "cJSON_GetObjectItem", "cJSON_GetObjectItemCaseSensitive"}
NUMBER_GETTERS = {"GetUIntByKey", "GetINT32", "GetINT64", "GetFloat", "GetDouble", "GetUShortByKey"}
TEXT_GETTERS = {"GetStringByKey", "GetStdString"}
LEAF_KINDS = {"U32": "n", "I32": "n", "I64": "n", "U16": "n", "FLOAT": "n", "DOUBLE": "n", "BOOL": "b",
              "TEXT": "s", "STRING": "s", "CUSTOM": "u"}
ELEM_KINDS = {"U32": "n", "I32": "n", "I64": "n", "U16": "n", "Float": "n", "Double": "n", "Text": "s",
              "String": "s", "Bool": "b"}


def strip_comments(text):
    pattern = re.compile(LITERAL + r"|'(?:\\.|[^'\\])*'|/\*.*?\*/|//[^\n]*", re.S)
    return pattern.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'" else " ", text)


SKIP = re.compile(LITERAL + r"|'(?:\\.|[^'\\])*'")


def skip_literal(text, i):
    """The index after the string or character literal at i (i + 1 when none)."""
    m = SKIP.match(text, i)
    return m.end() if m else i + 1


def matching(text, at, open_ch, close_ch):
    depth = 0
    i = at
    while i < len(text):
        ch = text[i]
        if ch in "\"'":
            i = skip_literal(text, i)
            continue
        if ch == open_ch:
            depth += 1
        elif ch == close_ch:
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(text) - 1


def split_args(text):
    """The top-level arguments of an argument list."""
    out, depth, start, i = [], 0, 0, 0
    while i < len(text):
        ch = text[i]
        if ch in "\"'":
            i = skip_literal(text, i)
            continue
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "," and depth == 0:
            out.append(text[start:i].strip())
            start = i + 1
        i += 1
    last = text[start:].strip()
    if last or out:
        out.append(last)
    return out


class Node:
    """What a reader reads from one cJSON value."""

    __slots__ = ("leaves", "children", "entries", "includes", "array", "values", "pending", "label", "capacity")

    def __init__(self):
        self.leaves = {}       # key -> set of kinds ("n", "s", "s<size>", "b", "u")
        self.children = {}     # key -> Node
        self.entries = None    # Node of the entries when an array of objects
        self.values = set()    # kinds of the values when an array of values
        self.includes = []     # Nodes whose reads this value has too
        self.array = False
        self.pending = []      # (param index, Node): a child under a key the caller names
        self.label = ""        # the function and variable or table it stands for, to debug the harvest
        self.capacity = None   # entries of the record array it lands in, where a table says


# A function's name and parameters at the end of the text before its body.
SIGNATURE = re.compile(r"([A-Za-z_][\w:]*)\s*\(([^()]*(?:\([^()]*\)[^()]*)*)\)\s*(?:const\s*)?(?:override\s*)?"
                       r"(?:->[^{]*)?$", re.S)


class Harvest:
    def __init__(self, root, header):
        self.header = header          # the public header: sizes of texts and arrays
        self.consts = {}              # constant name -> its text
        self.tables = {}              # table name -> (its lines, the constants of its file)
        self.functions = collections.defaultdict(list)  # name -> [Function]
        self.top = Node()
        self.literals = set()
        self.called = set()
        self.file_consts = {}
        files = []
        for folder, _, names in os.walk(os.path.join(root, "src", "ovra")):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    files.append(os.path.join(folder, name))
        self.sources = []
        for path in sorted(files):
            with open(path, encoding="utf-8") as f:
                text = strip_comments(f.read())
            consts = self.read_consts(text)
            if path.endswith(".h"):
                self.consts.update(consts)
            self.sources.append((text, consts))
            self.read_tables(text, consts)
        for index, (text, consts) in enumerate(self.sources):
            self.file_consts = consts
            self.file_index = index
            self.read_functions(text)
        everything = [fn for fns in self.functions.values() for fn in fns]
        for _ in range(3):  # origins through up to three calls
            for fn in everything:
                self.file_consts = fn.consts
                fn.work_out_origins(self)
        for fn in everything:
            fn.analyse(self)
        for name, fns in self.functions.items():
            if name not in self.called:
                for fn in fns:
                    for node in fn.json_params.values():
                        self.top.includes.append(node)

    # ---- constants and tables

    def read_consts(self, text):
        consts = {}
        declaration = re.compile(r"(?:^|[;{}])\s*(?:constexpr|const)\s+(?:const\s+)?char\s*(?:\*\s*(?:const\s+)?)?"
                                 r"(\w+)\s*(?:\[\s*\])?\s*=\s*(" + LITERAL + ")", re.M)
        for m in declaration.finditer(text):
            consts[m.group(1)] = m.group(2)[1:-1]
        for m in re.finditer(LITERAL, text):
            value = m.group(0)[1:-1]
            if KEY_TEXT.match(value):
                self.literals.add(value)
        return consts

    def read_tables(self, text, consts):
        for m in re.finditer(r"OvraField\s+(\w+)\s*\[\s*\w*\s*\]\s*=\s*\{", text):
            close = matching(text, m.end() - 1, "{", "}")
            self.tables[m.group(1)] = (text[m.end():close], consts)

    def callees(self, name, caller):
        """The functions a call by that name reaches: those of the caller's
        own file when it has one of that name, else every one."""
        fns = self.functions.get(name, [])
        own = [fn for fn in fns if fn.file == caller.file]
        return own or fns

    def key_of(self, expr):
        expr = expr.strip()
        if expr.startswith('"') and expr.endswith('"'):
            value = expr[1:-1]
            return value if KEY_TEXT.match(value) else None
        if "." in expr or "->" in expr:
            return None  # a member of a value: known only at run time
        last = expr.split("::")[-1].strip()
        for consts in (self.file_consts, self.consts):
            if last in consts and KEY_TEXT.match(consts[last]):
                return consts[last]
        return None

    def table_node(self, name, seen=None):
        name = re.split(r"::", name)[-1]
        if name not in self.tables:
            return None
        seen = seen or {}
        if name in seen:
            return seen[name]
        node = Node()
        node.label = "table:" + name
        seen[name] = node
        lines, consts = self.tables[name]
        caller_consts, self.file_consts = self.file_consts, consts
        try:
            self.table_lines(node, lines, seen)
        finally:
            self.file_consts = caller_consts
        return node

    def table_lines(self, node, lines, seen):
        for call, args in calls_in(lines):
            kind = call.replace("OVRA_", "")
            if kind in LEAF_KINDS and len(args) >= 3:
                key = self.key_of(args[2])
                if key:
                    size = ""
                    if kind == "TEXT":
                        size = "%s::%s" % (args[0], args[1].replace(" ", ""))
                    add_leaf(node, key, LEAF_KINDS[kind] + size)
            elif kind in ("OBJ", "SUBOBJ", "MEMBER"):
                key = None if kind == "MEMBER" else self.key_of(args[1 if kind == "OBJ" else 2])
                sub = self.table_node(args[-1], seen)
                if sub is None:
                    continue
                if kind == "MEMBER":
                    node.includes.append(sub)
                elif key:
                    child_of(node, key).includes.append(sub)
            elif kind in ("ARRAY", "VALUES", "PTR_ARRAY", "PTR_VALUES"):
                at = 3 if kind in ("ARRAY", "VALUES") else 4
                if len(args) < at + 3:
                    continue
                count, key = self.key_of(args[at]), self.key_of(args[at + 1])
                if count:
                    add_leaf(node, count, "n")
                if not key:
                    continue
                child = child_of(node, key)
                child.array = True
                if not kind.startswith("PTR"):
                    cap = self.header.capacity("%s::%s" % (args[0], args[2].replace(" ", "")))
                    if cap:
                        child.capacity = max(child.capacity or 0, cap)
                if kind.endswith("VALUES"):
                    child.values.add(ELEM_KINDS.get(args[at + 2].split("::")[-1], "u"))
                else:
                    sub = self.table_node(args[at + 2], seen)
                    if sub is not None:
                        entries_of(child).includes.append(sub)
            # OVRA_WEEK_DAYS names its keys through a struct of key sets: those
            # keys are put at the top with the other keys not placed.

    # ---- functions

    def read_functions(self, text):
        """Every brace block at namespace level that follows a parameter list."""
        i = 0
        while True:
            m = re.compile(r"\{").search(text, i)
            if not m:
                return
            head_start = max(text.rfind(ch, 0, m.start()) for ch in ";{}")
            head = text[head_start + 1:m.start()]
            close = matching(text, m.start(), "{", "}")
            fm = SIGNATURE.search(head.strip())
            if re.search(r"\bnamespace\b[^{]*$", head) or re.search(r"\b(struct|class|enum|union)\b[^{(]*$", head) \
                    or fm is None or re.search(r"=\s*$", head.strip()):
                i = m.end()  # enter the namespace or the class body
                continue
            name = fm.group(1).split("::")[-1]
            if name in ("if", "for", "while", "switch", "catch"):
                i = m.end()
                continue
            fn = Function(name, split_args(fm.group(2)), text[m.end():close])
            fn.consts = self.file_consts
            fn.file = self.file_index
            self.functions[name].append(fn)
            i = close + 1


def calls_in(text):
    """(name, [argument texts]) of every call in text, nested calls included;
    calls through an object or a pointer (x.f(), x->f()) are left out."""
    out = []
    for m in re.finditer(r"(?<![\w.>])([A-Za-z_][\w:]*)\s*\(", text):
        close = matching(text, m.end() - 1, "(", ")")
        out.append((m.group(1).split("::")[-1], split_args(text[m.end():close])))
    return out


def add_leaf(node, key, kind):
    node.leaves.setdefault(key, set()).add(kind)


def child_of(node, key):
    if key not in node.children:
        node.children[key] = Node()
    return node.children[key]


def entries_of(node):
    node.array = True
    if node.entries is None:
        node.entries = Node()
    return node.entries


def param_name(decl):
    m = re.search(r"(\w+)\s*(?:=[^=].*)?$", decl.strip())
    return m.group(1) if m else ""


TOP = "top"
JSON_DECL = re.compile(r"\bcJSON\s*\*\s*(?:const\s+)?&?\s*(\w+)")
ASSIGN = re.compile(r"(?<![\w.>])(\w+)\s*(?<![!<>=+\-*/|&])=(?!=)\s*")
STATEMENT_END = re.compile(r"[;{}]")


class Function:
    """One function of the library and what it does with cJSON values.

    An origin says where a value comes from in terms of the function's own
    inputs: (base, [steps]), base a parameter's index or TOP (a reply's
    data), each step a key (a text) or the index of the parameter that names
    the key."""

    def __init__(self, name, params, body):
        self.name = name
        self.params = params
        self.body = body
        self.json_params = {}  # index -> Node
        self.key_params = {}   # name -> index
        self.out_params = {}   # name -> index of a const cJSON *& parameter
        for i, p in enumerate(params):
            pname = param_name(p)
            if re.search(r"\bcJSON\s*\*\s*&", p):
                self.out_params[pname] = i
            elif re.search(r"\bconst\s+cJSON\s*\*", p):  # a cJSON * parameter is a body being built
                self.json_params[i] = Node()
                self.json_params[i].label = name + ":param:" + pname
            elif re.search(r"\bchar\s*\*", p):
                self.key_params[pname] = i
        self.vars = {}
        self.origins = {}     # variable -> origin
        self.returns = None   # origin of the value returned
        self.outs = {}        # out parameter index -> origin of what it is given
        self.json_names = set(JSON_DECL.findall(body)) | set(self.out_params)
        self.consts = {}
        self.file = -1

    def var(self, name):
        if name not in self.vars:
            self.vars[name] = Node()
            self.vars[name].label = self.name + ":" + name
        return self.vars[name]

    # ---- origins, worked out before any value is linked

    def step_of(self, h, expr):
        name = expr.strip()
        if name in self.key_params:
            return self.key_params[name]
        return h.key_of(expr)

    def origin_of(self, h, expr):
        expr = expr.strip().lstrip("*&").strip()
        if re.search(r"\bdata\(\)$", expr):
            return (TOP, [])
        if IDENT.match(expr):
            if expr in self.origins:
                return self.origins[expr]
            for i, p in enumerate(self.params):
                if i in self.json_params and param_name(p) == expr:
                    return (i, [])
            return None
        m = re.match(r"^(?:[^?]*\?\s*)?([A-Za-z_][\w:]*)\s*\((.*)\)(?:\s*:\s*nullptr)?$", expr, re.S)
        if not m:
            return None
        name, args = m.group(1).split("::")[-1], split_args(m.group(2))
        if name in KEY_LOOKUPS and len(args) == 2:
            base, step = self.origin_of(h, args[0]), self.step_of(h, args[1])
            return (base[0], base[1] + [step]) if base is not None and step is not None else None
        for fn in h.callees(name, self):
            if fn.returns is not None:
                bound = self.bind(h, fn.returns, args)
                if bound is not None:
                    return bound
        return None

    def bind(self, h, origin, args):
        """A callee's origin in the terms of this function, given the call's arguments."""
        base, steps = origin
        if base == TOP:
            out = (TOP, [])
        elif base < len(args):
            out = self.origin_of(h, args[base])
            if out is None:
                return None
        else:
            return None
        out = (out[0], list(out[1]))
        for step in steps:
            if isinstance(step, int):
                step = self.step_of(h, args[step]) if step < len(args) else None
                if step is None:
                    return None
            out[1].append(step)
        return out

    def statements(self):
        """(assigned variable, the expression) of every assignment in the body."""
        for m in ASSIGN.finditer(self.body):
            end = STATEMENT_END.search(self.body, m.end())
            yield m.group(1), self.body[m.end():end.start() if end else len(self.body)].strip()

    def work_out_origins(self, h):
        for name, expr in self.statements():
            if name in self.json_names or name in self.out_params:
                origin = self.origin_of(h, expr)
                if origin is not None:
                    self.json_names.add(name)
                    if name in self.out_params:
                        self.outs[self.out_params[name]] = origin
                    else:
                        self.origins[name] = origin
        for m in re.finditer(r"\breturn\s+([^;]+);", self.body):
            expr = re.sub(r"^cJSON_IsArray\(\s*(\w+)\s*\)\s*\?\s*(\w+)\s*:\s*nullptr$", r"\2", m.group(1).strip())
            origin = self.origin_of(h, expr)
            if origin is not None:
                self.returns = origin
        for name, args in calls_in(self.body):
            for fn in h.callees(name, self):
                for o, origin in fn.outs.items():
                    if o < len(args) and IDENT.match(args[o].strip()):
                        bound = self.bind(h, origin, args)
                        if bound is not None:
                            self.json_names.add(args[o].strip())
                            self.origins[args[o].strip()] = bound

    # ---- values linked

    def node_at(self, h, origin):
        """The Node of an origin whose steps are all keys."""
        base, steps = origin
        node = h.top if base == TOP else self.json_params.get(base)
        for step in steps:
            if node is None or not isinstance(step, str):
                return None
            node = child_of(node, step)
        return node

    def node_of(self, h, expr):
        """The Node of a cJSON expression: a variable, a parameter, a reply's
        data, a value taken by a key from one of those."""
        expr = expr.strip().lstrip("*&").strip()
        if IDENT.match(expr) and expr in self.json_names and expr not in self.origins:
            return self.var(expr)
        origin = self.origin_of(h, expr)
        if origin is not None:
            return self.node_at(h, origin)
        m = re.match(r"^(?:[^?]*\?\s*)?([A-Za-z_][\w:]*)\s*\((.*)\)(?:\s*:\s*nullptr)?$", expr, re.S)
        if not m:
            return None
        name, args = m.group(1).split("::")[-1], split_args(m.group(2))
        if name in KEY_LOOKUPS and len(args) == 2:
            parent, key = self.node_of(h, args[0]), h.key_of(args[1])
            return child_of(parent, key) if parent is not None and key else None
        for fn in h.callees(name, self):
            if fn.returns is None or fn.returns[0] == TOP or fn.returns[0] >= len(args):
                continue
            node = self.node_of(h, args[fn.returns[0]])
            for step in fn.returns[1]:
                key = h.key_of(args[step]) if isinstance(step, int) and step < len(args) else step
                if node is None or not isinstance(key, str):
                    node = None
                    break
                node = child_of(node, key)
            if node is not None:
                return node
        return None

    def analyse(self, h):
        h.file_consts = self.consts
        body = self.body
        # A variable with an origin reads what it reads in the place it comes from.
        for name, origin in self.origins.items():
            node = self.node_at(h, origin)
            if node is not None:
                node.includes.append(self.var(name))
            elif isinstance(origin[0], int) and origin[1] and isinstance(origin[1][-1], int):
                parent = self.node_at(h, (origin[0], origin[1][:-1]))
                if parent is not None:  # the last key is named by the caller
                    parent.pending.append((origin[1][-1], self.var(name)))
        # A variable taken from another one by a key.
        for name, expr in self.statements():
            if name in self.json_names and name not in self.origins and not IDENT.match(expr):
                node = self.node_of(h, expr)
                if node is not None:
                    node.includes.append(self.var(name))
        # Entries: cJSON_ArrayForEach, cJSON_GetArrayItem, ->child.
        for m in re.finditer(r"\b(\w+)\s*=\s*cJSON_GetArrayItem\s*\(\s*([^,]+),", body):
            self.entry(h, m.group(2), m.group(1))
        for m in re.finditer(r"\b(\w+)\s*=[^;=]*?([\w.]+(?:\(\))?)\s*->\s*child\b", body):
            self.entry(h, m.group(2), m.group(1))
        for m in re.finditer(r"cJSON_ArrayForEach\s*\(\s*(\w+)\s*,\s*([^)]+(?:\(\))?)\)", body):
            self.entry(h, m.group(2), m.group(1))
        for m in re.finditer(r"cJSON_(?:GetArraySize|IsArray)\s*\(\s*([^()]+(?:\(\))?)\s*\)", body):
            parent = self.node_of(h, m.group(1))
            if parent is not None:
                parent.array = True
        # Calls: keys read, tables read, values handed on, lambdas given an array.
        self.entry_lambdas = set()
        for name, args in calls_in(body):
            self.call(h, name, args)
        # A lambda's value given no array is a reply's data (ovraRequest and the like).
        for m in re.finditer(r"\[[^\]]*\]\s*\(([^)]*)\)", body):
            for p in split_args(m.group(1)):
                pname = param_name(p)
                if re.search(r"\bconst\s+cJSON\s*\*", p) and pname not in self.entry_lambdas:
                    h.top.includes.append(self.var(pname))

    def entry(self, h, array_expr, name):
        parent = self.node_of(h, array_expr)
        self.json_names.add(name)
        if parent is not None:
            entries_of(parent).includes.append(self.var(name))

    def call(self, h, name, args):
        if name.startswith("cJSON_") or name in KEY_LOOKUPS:
            return
        nodes = [self.node_of(h, a) for a in args]
        # A table read from the value named before it, or from the reply.
        for i, a in enumerate(args):
            table = a.strip().split("::")[-1]
            if table in h.tables:
                node = h.table_node(table)
                before = [n for n in nodes[:i] if n is not None]
                if node is not None:
                    (before[-1] if before else h.top).includes.append(node)
        if name in NUMBER_GETTERS or name in TEXT_GETTERS:
            if len(args) >= 2 and nodes[0] is not None:
                key = self.step_of(h, args[1])
                kind = "n" if name in NUMBER_GETTERS else "s"
                if isinstance(key, str):
                    add_leaf(nodes[0], key, kind)
                elif isinstance(key, int):
                    nodes[0].pending.append((key, ("leaf", kind)))
            return
        callees = [fn for fn in h.callees(name, self) if fn is not self]
        if callees:
            h.called.add(name)
        for fn in callees:
            for i, node in fn.json_params.items():
                if i < len(nodes) and nodes[i] is not None:
                    nodes[i].includes.append(node)
                    # Keys the caller names for the callee's parameters.
                    bindings = {j: self.step_of(h, args[j]) for j in fn.key_params.values() if j < len(args)}
                    bound_pending(node, nodes[i], bindings)
        # Any other call naming a value and then a key reads that key from it.
        if not callees:
            for i, a in enumerate(args):
                key = h.key_of(a)
                if key and i > 0 and nodes[i - 1] is not None:
                    add_leaf(nodes[i - 1], key, "u")
        # A lambda given an array with it reads the array's entries.
        values = [n for n in nodes if n is not None]
        for a in args:
            lm = re.match(r"^\[[^\]]*\]\s*\(([^)]*)\)", a)
            if lm:
                for p in split_args(lm.group(1)):
                    if re.search(r"\bcJSON\s*\*", p) and values:
                        self.json_names.add(param_name(p))
                        self.entry_lambdas.add(param_name(p))
                        for n in values:
                            entries_of(n).includes.append(self.var(param_name(p)))


def bound_pending(callee, caller, bindings):
    """The callee's children under keys its caller names, given to the caller's value."""
    for index, target in callee.pending:
        key = bindings.get(index)
        if isinstance(key, int):
            continue  # named by the caller's caller: not followed further
        if not key:
            continue
        if isinstance(target, tuple):
            add_leaf(caller, key, target[1])
        else:
            child_of(caller, key).includes.append(target)


# ---- the document description

Folded = collections.namedtuple("Folded", "leaves children entries values array capacity")


def fold(nodes):
    """The reads of values with every include folded in."""
    leaves = collections.defaultdict(set)
    children = collections.defaultdict(list)
    entries, values, array, capacity = [], set(), False, None
    todo, seen = list(nodes), set()
    while todo:
        n = todo.pop()
        if id(n) in seen:
            continue
        seen.add(id(n))
        for k, kinds in n.leaves.items():
            leaves[k] |= kinds
        for k, c in n.children.items():
            children[k].append(c)
        if n.entries is not None:
            entries.append(n.entries)
        values |= n.values
        array = array or n.array
        if n.capacity:
            capacity = max(capacity or 0, n.capacity)
        todo.extend(n.includes)
    return Folded(leaves, children, entries, values, array, capacity)


def kind_text(kinds, sizes):
    """One kind for a key read several ways: a text (with the largest field
    it lands in), a number, a boolean, or u for a mix or none known."""
    plain = {k[0] for k in kinds}
    if plain == {"s"} or plain == {"s", "u"}:
        known = [sizes(k[1:]) for k in kinds if k.startswith("s") and len(k) > 1]  # sizes("Rec::member")
        known = [z for z in known if z]
        return "s%d" % max(known) if known else "s"
    if plain == {"n"} or plain == {"b"}:
        return plain.pop()
    if plain == {"n", "b"}:
        return "n"
    return "u"


def cap(folded):
    return {"c": folded.capacity} if folded.capacity else {}


def describe(nodes, sizes, depth=0, max_depth=7):
    """key -> kind text, {"o": {...}} for an object, {"a": {...}} for an
    array of entries, {"v": kind} for an array of values. Keys that differ
    only in case are one key (the readers look them up without regard to
    case)."""
    f = fold(nodes)
    out, spelling = {}, {}

    def put(key, value):
        low = key.lower()
        if low in spelling:
            old = out[spelling[low]]
            if isinstance(old, dict) or not isinstance(value, dict):
                return
            del out[spelling[low]]
        spelling[low] = key
        out[key] = value

    for key, kinds in sorted(f.leaves.items()):
        put(key, kind_text(kinds, sizes))
    for key, cnodes in sorted(f.children.items()):
        c = fold(cnodes)
        if depth >= max_depth:
            continue
        entries = describe(c.entries, sizes, depth + 1, max_depth) if c.array and c.entries else {}
        if entries:
            put(key, dict({"a": entries}, **cap(c)))
        elif c.array:  # an array whose entries are read as values, or of nothing known
            put(key, dict({"v": kind_text(c.values, sizes) if c.values else "u"}, **cap(c)))
        elif c.leaves or c.children:
            put(key, {"o": describe(cnodes, sizes, depth + 1, max_depth)})
    return out


def all_keys(spec, into):
    for key, value in spec.items():
        into.add(key.lower())
        if isinstance(value, dict):
            for inner in value.values():
                if isinstance(inner, dict):
                    all_keys(inner, into)
    return into


def document_spec(root, header):
    """The description of the hostile document, and the number of keys the
    readers' code placed and of those put at the top unplaced."""
    h = Harvest(root, header)
    spec = describe([h.top], header.text_size)
    placed = all_keys(spec, set())
    unplaced = sorted(k for k in h.literals if k.lower() not in placed)
    for key in unplaced:
        spec.setdefault(key, "x")  # x: no reader was seen to look it up
    return spec, len(placed), len(unplaced)
