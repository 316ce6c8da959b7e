#!/usr/bin/env python3
"""Writes src/library/registry/builtin_arity_rows.inc: for each builtin with a help page of its
own (share/NAME.txt), the fewest and the most arguments its written forms take, read from the
page's Forms section. A form with "..." takes any number, and so does a builtin whose page
speaks of lists (several arguments are one list to it); a page without forms gives no row,
and such a builtin takes any number. Run it again after changing a help page's forms:
    python3 tools/builtin_arity.py
tools/setup.sh test fails (--check) while the file is not what this writes."""
import os
import re
import sys

from builtin_list import builtin_names

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARE = os.path.join(ROOT, 'share')
OUT = os.path.join(ROOT, 'src/library/registry/builtin_arity_rows.inc')
ANY = 255
# Builtins whose pages give a call with too many arguments an answer of its own, which stays.
OWN_ANSWER = {
    'binary': 'a third argument gives the empty value',
}
# The terminal's builtins answer any wrong call with a status (-1, -2) instead of an error.
OWN_ANSWER_PREFIX = 'screen_'


def forms_section(text):
    lines = text.split('\n')
    out, inside = [], False
    for line in lines:
        if line.strip() == 'Forms':
            inside = True
            continue
        if inside and line and not line.startswith(' '):
            break
        if inside:
            out.append(line)
    return out


def call_arguments(line, name):
    """The argument text of a form line 'NAME(...)', or None when the line is no such form."""
    s = line.strip()
    if not s.startswith(name + '('):
        return None
    depth, start = 0, len(name)
    for i in range(start, len(s)):
        if s[i] in '([{':
            depth += 1
        elif s[i] in ')]}':
            depth -= 1
            if depth == 0:
                return s[start + 1:i]
    return None


def count(args):
    if '...' in args:
        return None
    if args.strip() == '':
        return 0
    depth, n = 0, 1
    for c in args:
        if c in '([{"':
            depth += 1 if c != '"' else 0
        if c in ')]}':
            depth -= 1
        if c == ',' and depth == 0:
            n += 1
    # One list written as the whole argument list stands for any count.
    if args.startswith('(') and args.endswith(')'):
        return None
    return n


def arity(name):
    path = os.path.join(SHARE, name + '.txt')
    if name in OWN_ANSWER or name.startswith(OWN_ANSWER_PREFIX) or not os.path.exists(path):
        return None
    text = open(path).read()
    # A builtin whose page speaks of lists takes one (its items read as its arguments, or each
    # item in turn): a call's several arguments are that list, whatever the forms say.
    if re.search(r'\blists?\b', text.split('\nExamples')[0], re.I):
        return None
    least, most = None, 0
    for line in forms_section(text):
        args = call_arguments(line, name)
        if args is None:
            continue
        n = count(args)
        if n is None:
            return None
        least = n if least is None else min(least, n)
        most = max(most, n)
    if least is None:
        return None
    return least, most


def rows():
    out = ['// Written by tools/builtin_arity.py from the help pages\' forms: {name, fewest, most}',
           '// arguments of a written call. Do not edit; run the script again.']
    for name in builtin_names():
        a = arity(name)
        if a:
            out.append('{"%s", %d, %d},' % (name, a[0], a[1]))
    return '\n'.join(out) + '\n'


def main():
    text = rows()
    if '--check' in sys.argv:
        sys.exit(0 if os.path.exists(OUT) and open(OUT).read() == text else 1)
    open(OUT, 'w').write(text)


if __name__ == '__main__':
    main()
