#!/usr/bin/env python3
"""Writes tests/unit/regex_python_rows.inc: the answers of Python's re for matches and
substitutions that regexp, reggexp, regsub and reggsub must give alike, read by
regex_python_test.cpp. Run it again after changing the lists below:

    python3 tests/unit/regex_python_rows.py

Only cases where both define the answer the same way are written; the others are dropped here,
each kind for its reason:
- an empty match at the end of the text, or a non-empty match starting where an empty one was
  found: after an empty match Velmo searches again from the next character, and stops at the
  end of the text, where Python tries the same position again and the end too;
- a substitute naming a group the pattern lacks: Python refuses it, Velmo leaves nothing;
- anchors and look-behind in the all-matches forms, which our tests check by hand;
- option "m", which Velmo reads as multi-line but which is caseless elsewhere.
Subjects are ASCII, substitutes hold no backslash but before a group number; the option "i" is
tried on the subjects with capitals, and a subject without a match with one substitute.
"""
import os, re

PATTERNS = [
    "a", "a+", "a*", "an", "(a)(n)?", "(a|b)+", "([a-z]+)([0-9]+)", "[0-9]+", r"\w+", r"(\w+)\s(\w+)",
    "x*", "a|", "(a)|(b)", "[^a]+", "(?:ab)+", "a{2,3}", "(a+?)(b*)", r"\bfoo\b", "(?=b)", "a(?!b)",
    "(?<=a)b", ".", ".*", r"\s*", r"([0-9])([0-9])?", "^a", "b$", "^$", "^", "$", "(o)(o)?",
    "((a)(b))c", "(?i)abc", "[A-Z]", "n(a)",
    # plain text, which is found by a byte search rather than by the engine
    "ana", "oo", "abc", "foo bar", "C a", "3d", "y\n",
]
SUBJECTS = ["", "a", "ab", "banana", "aab abb", "foo bar foo", "abc123def45", "x\ny\n", "AbC abc",
            "boo", "abcabc"]
SUBSTITUTES = ["-", "", r"<\1>", r"\2\1", r"[\1|\2]", r"\1\1", r"(\3)"]
OPTIONS = ["", "i"]
ANCHORED = re.compile(r"\^|\$|\\b|\(\?<=")


def flags(options):
    return re.I if "i" in options else 0


def comparable(rx, subject):
    """False where the two searches for every match part ways (see above)."""
    last = None
    for m in rx.finditer(subject):
        if m.start() == m.end() == len(subject):
            return False
        if last is not None and last.start() == last.end() == m.start() and m.end() > m.start():
            return False
        last = m
    return True


def positions(m):
    """The row Velmo gives for a match: 1-based first and last character of the match and of
    each group, -1 -1 for a group that took no part."""
    row = []
    for g in range(rx_groups(m) + 1):
        s, e = m.span(g)
        row += [-1, -1] if s < 0 else [s + 1, e]
    return " ".join(str(x) for x in row)


def rx_groups(m):
    return m.re.groups


def expand(rx, repl):
    """None when the substitute names a group the pattern lacks."""
    for n in re.findall(r"\\([1-9][0-9]*)", repl):
        if int(n) > rx.groups:
            return None
    return repl


def rows():
    out = []
    for pattern in PATTERNS:
        for options in OPTIONS:
            rx = re.compile(pattern, flags(options))
            global_ok = not ANCHORED.search(pattern)
            for subject in SUBJECTS:
                if options and subject == subject.lower():
                    continue  # caseless matters only where the subject has capitals
                m = rx.search(subject)
                out.append(("regexp", pattern, options, subject, "", positions(m) if m else "[]"))
                if global_ok and comparable(rx, subject):
                    found = [positions(x) for x in rx.finditer(subject)]
                    out.append(("reggexp", pattern, options, subject, "", ";".join(found) if found else "[]"))
                for repl in SUBSTITUTES if rx.search(subject) else SUBSTITUTES[:1]:
                    if expand(rx, repl) is None:
                        continue
                    # One substitution (the subject itself without a match), unless the first
                    # match is an empty one at the end.
                    if not m or not (m.start() == m.end() == len(subject)):
                        out.append(("regsub", pattern, options, subject, repl, rx.sub(repl, subject, count=1)))
                    if global_ok and comparable(rx, subject):
                        out.append(("reggsub", pattern, options, subject, repl, rx.sub(repl, subject)))
    return out


def cxx(text):
    return '"%s"' % "".join(c if c not in '\\"\n' else {"\\": "\\\\", '"': '\\"', "\n": "\\n"}[c] for c in text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["// Written by tests/unit/regex_python_rows.py from Python's re. Do not edit; run it again.",
             "// form | pattern | options | subject | substitute | Python's answer"]
    for r in rows():
        lines.append("{%s}," % ", ".join(cxx(x) for x in r))
    with open(os.path.join(here, "regex_python_rows.inc"), "w") as fh:
        fh.write("\n".join(lines) + "\n")
    print("%d rows" % (len(lines) - 2))


if __name__ == "__main__":
    main()
