"""Has ezdxf, an independent reader, judge a DXF file.

    audit_dxf.py FILE [CHECK...]

Fails when the audit finds or fixes anything, when a handle is used twice or does not resolve, when an object has two
owners, or when a CHECK is false: a Python expression over `doc`, `model` and `first(type)`.
"""
import sys
from collections import Counter

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
from ezdxf.lldxf.types import POINTER_CODES


def handle_faults(path):
    with open(path, encoding="utf-8") as stream:
        tags = list(ascii_tags_loader(stream))
    # The first group 5 is the header's next handle.
    seed, *handles = [int(value, 16) for code, value in tags if code in (5, 105)]
    known = set(handles) | {0}
    if len(known) <= len(handles):
        yield "a handle is null or used twice"
    if max(handles) >= seed:
        yield "a handle is not below $HANDSEED"
    for code, value in tags:
        if code in POINTER_CODES and code >= 330 and int(value, 16) not in known:
            yield f"group {code} points to {value}, which is not in the file"
    # The audit does not look at whom an object belongs to.
    owned = Counter(int(value, 16) for code, value in tags if code == 360)
    for handle, owners in owned.items():
        if handle != 0 and owners > 1:
            yield f"{handle:X} has {owners} owners (group 360)"


def main(path, *checks):
    doc = ezdxf.readfile(path)
    audit = doc.audit()
    faults = [entry.message for entry in audit.errors + audit.fixes] + list(handle_faults(path))
    model = doc.modelspace()
    names = {"doc": doc, "model": model, "first": lambda kind: model.query(kind).first}
    faults += [f"false: {check}" for check in checks if not eval(check, names)]
    sys.exit("\n".join(faults) or 0)


main(*sys.argv[1:])
