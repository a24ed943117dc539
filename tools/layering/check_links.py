#!/usr/bin/env python3
"""The layers' libraries call one way only, as they include: nothing a library uses may be
defined only in a library of a higher layer. Static libraries are linked highest first, so a
call upwards links only while something else happens to pull the defining file in, and breaks
the link of any program that leaves the higher library out.

    check_links.py [--nm NM] LIBRARY...   (lowest layer first)

Each call upwards is printed as "library: uses SYMBOL, defined in HIGHER" and fails the check.
"""
import subprocess
import sys

# nm's letters for symbols a library defines strongly (weak and common ones may be defined twice).
DEFINED = set("ABDGRSTi")


def symbols(nm, library):
    """The symbols the library defines and those it uses without defining."""
    out = subprocess.run([nm, "-C", "--no-sort", library], capture_output=True, text=True, check=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        # "ADDRESS TYPE NAME" for a defined symbol, "         U NAME" for a used one; a
        # demangled name has spaces of its own ("vtable for game::GameManager").
        if line.startswith(" "):
            kind, _, name = line.strip().partition(" ")
            if kind == "U":
                used.add(name)
        else:
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in DEFINED:
                defined.add(parts[2])
    return defined, used - defined


def upward_calls(nm, libraries):
    tables = [symbols(nm, library) for library in libraries]
    for low, (_, used) in enumerate(tables):
        below = set().union(*(tables[i][0] for i in range(low + 1)))
        for high in range(low + 1, len(libraries)):
            for symbol in sorted((used & tables[high][0]) - below):
                yield f"{libraries[low]}: uses {symbol}, defined in {libraries[high]}"


def main(argv):
    args = argv[1:]
    nm = "nm"
    if args[:1] == ["--nm"]:
        nm, args = args[1], args[2:]
    faults = list(upward_calls(nm, args))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
