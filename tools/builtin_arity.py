#!/usr/bin/env python3
"""Checks the counts column of the builtin list (src/library/builtins/builtin_list.h) against
the help pages: for each builtin with a page of its own (share/NAME.txt), the fewest and the
most arguments its written forms take, read from the page's Forms section, must be the
BF_ARGS(fewest, most) of its line; a page whose forms fix no count (a form with "...", one
list as the whole argument list, no forms) goes with a line without the column. A line with
BF_ARGS_AS_LIST reads several arguments as one list, whatever its forms show. The list sets
what the program does; this only fails where a page says otherwise.
    python3 tools/builtin_arity.py          (tools/setup.sh test)"""
import os
import sys

from builtin_list import argument_counts, builtin_names

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHARE = os.path.join(ROOT, 'share')
# Builtins whose pages give a call with too many arguments an answer of its own, which stays.
OWN_ANSWER = {
    'binary': 'a third argument gives the empty value',
    'objsizes': 'an argument is ignored',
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
    """(fewest, most) of the page's forms, or None where they fix no count."""
    path = os.path.join(SHARE, name + '.txt')
    if name in OWN_ANSWER or name.startswith(OWN_ANSWER_PREFIX) or not os.path.exists(path):
        return None
    least, most = None, 0
    for line in forms_section(open(path).read()):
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


def differences():
    listed = argument_counts()
    out = []
    for name in builtin_names():
        page, line = arity(name), listed.get(name)
        if line == "list":
            continue
        if page != line:
            say = lambda c: "BF_ARGS(%d, %d)" % c if c else "no fixed count"
            out.append("%s: its page's forms give %s, its line in the builtin list %s"
                       % (name, say(page), say(line)))
    return out


def main():
    found = differences()
    for d in found:
        print("builtin_arity: " + d)
    sys.exit(1 if found else 0)


if __name__ == '__main__':
    main()
