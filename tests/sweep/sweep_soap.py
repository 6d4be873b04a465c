"""The replies of the library's SOAP operations, as its own interface
definition (src/onvif/korval_onvif.h) declares them: for every operation, the
element of its request and the element and type of its reply, and for every
type the reply reaches, its members in order with what each holds.

The definition lists only what the library sends and reads, so a reply that
holds every member of its type holds every element the library's ONVIF
readers take. The description is handed to the sweep's writer of hostile
replies (hostile_replies.cpp), which fills each member with a hostile value.

Names follow the rules of the definition's compiler: a member is an element
of its structure's namespace unless its name carries a prefix of its own
("tt__Name"), an attribute ('@') is unqualified unless it carries one, an
array is the pointer after its "__size" count, "__item" is the element's own
text and "__any" literal XML.

A member is [name, kind, flags]; name is empty for the element's own text
and for literal XML. Kinds: s text, t token, h address of a service, stream
or endpoint, p address of a host, w date-time kept as text, i int, u
unsigned int, f float, b bool, T date-time, D duration, q qualified name,
6 Base64, x literal XML, X an MTOM attachment's reference, "e:A,B" an
enumeration of those symbols, "@Type" an element of that type. Flags: r
repeated, a attribute, c the element's own text.
"""

import re

MEMBER = re.compile(r"^(@)?\s*(?:(struct|enum)\s+)?((?:unsigned\s+)?\w+)\s*(\**)\s*(\w+)\b")
ADDRESS = re.compile(r"(XAddrs?|Uri|URI)$")
HOST = re.compile(r"^(IPv4Address|IPv6Address|DNSname|Address)$")
TOKEN = re.compile(r"(?i)token$")
TIME = re.compile(r"Time$")
PLAIN_TYPES = {
    "int": "i", "unsigned int": "u", "float": "f", "double": "f", "bool": "b", "time_t": "T",
    "xsd__duration": "D", "_QName": "q", "_XML": "x", "_xop__Include": "X",
}


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def element_name(name, owner_prefix):
    """The element (or attribute) a member's name stands for, prefix:local."""
    if "__" in name.strip("_"):
        prefix, local = name.split("__", 1)
        return "%s:%s" % (prefix, local)
    return "%s:%s" % (owner_prefix, name)


def prefix_of(type_name):
    return type_name.lstrip("_").split("__", 1)[0]


def text_kind(owner, local):
    """Texts the sweep tells apart: addresses of services, streams and
    endpoints (h), addresses of hosts (p), tokens (t), date-times kept as
    text (w), and the rest (s)."""
    if ADDRESS.search(local) or local == "Address" and "EndpointReference" in owner:
        return "h"
    if HOST.match(local):
        return "p"
    if TOKEN.search(local):
        return "t"
    if TIME.search(local):
        return "w"
    return "s"


class Definition:
    def __init__(self, path, import_dir=None):
        with open(path, encoding="utf-8") as f:
            raw = f.read()
        self.namespaces = dict(re.findall(r"^//gsoap\s+(\w+)\s+schema\s+namespace:\s*(\S+)", raw, re.M))
        for name in ("xop.h",):
            if import_dir:
                with open("%s/%s" % (import_dir, name), encoding="utf-8") as f:
                    self.namespaces.update(re.findall(r"^//gsoap\s+(\w+)\s+schema\s+namespace:\s*(\S+)", f.read(),
                                                      re.M))
        text = strip_comments(raw)
        self.enums = {}
        for m in re.finditer(r"\benum\s+(\w+)\s*\{([^}]*)\}\s*;", text):
            symbols = [s.split("=")[0].strip() for s in m.group(2).split(",") if s.strip()]
            # A symbol's text is its name after the type's, an underscore a hyphen.
            self.enums[m.group(1)] = [(s[len(m.group(1)) + 2:] if s.startswith(m.group(1) + "__") else s)
                                      .replace("_", "-") for s in symbols]
        self.texts = set(re.findall(r"\bextern\s+typedef\s+char\s*\*\s*(\w+)\s*;", text))
        # Types of the definition's own over plain ones (xsd:dateTime as time_t).
        self.aliases = {name: " ".join(base.split()) for base, name in
                        re.findall(r"\bextern\s+typedef\s+((?:unsigned\s+)?\w+)\s+(\w+)\s*;", text)}
        self.structs = {}
        for m in re.finditer(r"\bstruct\s+(\w+)\s*\{([^}]*)\}\s*;", text):
            self.structs[m.group(1)] = [d.strip() for d in m.group(2).split(";") if d.strip()]
        self.operations = []
        operation = r"\bint\s+__(\w+?)__(\w+)\s*\(\s*struct\s+(\w+)\s*\*\s*\w+\s*,\s*struct\s+(\w+)\s*&"
        for m in re.finditer(operation, text):
            self.operations.append((m.group(3), m.group(4)))

    def members(self, type_name):
        """[name, kind, flags] of each member: flags 'r' repeated, 'a'
        attribute, 'c' the element's own text."""
        out = []
        owner = prefix_of(type_name)
        decls = self.structs[type_name]
        i = 0
        while i < len(decls):
            m = MEMBER.match(decls[i])
            if not m:
                raise SystemExit("sweep_soap: %s: cannot read the member %r" % (type_name, decls[i]))
            attribute, tag, base, stars, name = m.groups()
            base = " ".join(base.split())
            i += 1
            repeated = False
            if name.startswith("__size"):
                m = MEMBER.match(decls[i])
                attribute, tag, base, stars, name = m.groups()
                base = " ".join(base.split())
                stars = stars[1:]
                repeated = True
                i += 1
            flags = ("r" if repeated else "") + ("a" if attribute else "")
            if name == "__item":
                out.append(["", text_kind(type_name, type_name.split("__")[-1]), "c"])
                continue
            if name == "__any":
                out.append(["", "x", flags])
                continue
            elem = element_name(name, owner) if not attribute or "__" in name.strip("_") else name
            local = elem.split(":")[-1]
            if tag == "enum":
                kind = "e:" + ",".join(self.enums[base])
            elif tag == "struct" and base == "xsd__base64Binary":
                kind = "6"
            elif tag == "struct":
                kind = "@" + base
            elif base == "char" and stars or base in self.texts:
                kind = text_kind(type_name, local)
            elif self.aliases.get(base, base) in PLAIN_TYPES:
                kind = PLAIN_TYPES[self.aliases.get(base, base)]
            else:
                raise SystemExit("sweep_soap: %s: no kind for the member %s %s" % (type_name, base, name))
            out.append([elem, kind, flags])
        return out


def reply_spec(root, import_dir=None):
    """The description of every operation's reply, and the number of
    operations."""
    d = Definition("%s/src/onvif/korval_onvif.h" % root, import_dir)
    ops = {}
    types = {}
    todo = []
    for request, reply in d.operations:
        prefix, local = prefix_of(request), request.lstrip("_").split("__", 1)[1]
        key = "%s %s" % (d.namespaces[prefix], local)
        ops[key] = ["%s:%s" % (prefix_of(reply), reply.lstrip("_").split("__", 1)[1]), reply]
        todo.append(reply)
    while todo:
        t = todo.pop()
        if t in types:
            continue
        types[t] = d.members(t)
        todo.extend(kind[1:] for _, kind, _ in types[t] if kind.startswith("@"))
    used = set()
    for t, members in types.items():
        used.add(prefix_of(t))
        for name, _, _ in members:
            if ":" in name:
                used.add(name.split(":")[0])
    used.update(prefix_of(reply) for _, reply in d.operations)
    namespaces = {p: d.namespaces[p] for p in sorted(used) if p in d.namespaces}
    return {"ns": namespaces, "ops": ops, "types": types}, len(ops)
