#!/usr/bin/env python3
"""Writes the table of wrong builtin calls that wrong_calls_test.cpp types.

Each builtin of src/library/builtins/builtin_list.h, but those tools/extreme_args.py leaves out
(they wait, touch files or the terminal, run scripts or print what they are given), is called
twice with a few arguments drawn at random (seeded, so the table is the same each time) from
values most builtins refuse: a string, a function, the empty value, a big integer, a negative
number, a matrix, a list held in a variable, a complex number, a fraction, a domain. The test reads what each call
prints against the call itself: no null text, a count message giving the call's own count (and
one the builtin does not take), an argument number and its note that agree.

    python3 tools/wrong_calls.py [tests/unit/wrong_calls_rows.inc]
"""
import random
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import extreme_args  # noqa: E402  (the builtins left out)
from builtin_list import builtin_lines  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "tests/unit/wrong_calls_rows.inc"

# wc_list, the list (1, 2), is made by the test: a list written in the call would be its
# arguments.
WRONG = ['"zz"', "x -> x", "[]", "2L", "-3", "[1, 2; 3, 4]", "wc_list", "1 + 2i", "1.5", "_C"]
CALLS_PER_BUILTIN = 2
MOST_ARGS = 4


def rows():
    rng = random.Random(116)
    lines = builtin_lines()
    skip = extreme_args.skipped(lines)
    out = []
    for name in lines:
        if name in skip or name.startswith("_"):
            continue
        for _ in range(CALLS_PER_BUILTIN):
            count = rng.randint(0, MOST_ARGS)
            args = [rng.choice(WRONG) for _ in range(count)]
            out.append((name, ", ".join(args), count))
    return out


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else OUT
    extreme_args.write_calls(path, "tools/wrong_calls.py", "builtin, arguments, how many", rows())


if __name__ == "__main__":
    main()
