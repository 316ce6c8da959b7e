"""The builtin list (src/library/builtins/builtin_list.h) as the tools read it: each registered
name once, in the list's order, with the optional columns its line names. The one reader of the
list for tools/ and bench/ (import it with tools/ on sys.path)."""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "src", "library", "builtins", "builtin_list.h")
LINE = re.compile(r"^BUILTIN(?:_SHADOWED)?\((\w+),(.*)\)\s*$")


def builtin_lines():
    """{name: the words of its last line's optional columns}, in the order of first listing."""
    lines = {}
    with open(LIST) as f:
        for line in f:
            m = LINE.match(line)
            if m:
                # A later line of a name shadows the earlier one and keeps its place.
                lines[m.group(1)] = set(re.findall(r"\bBF_[A-Z_]+\b", m.group(2)))
    return lines


def builtin_names():
    return list(builtin_lines())


def acts_on_world(name, lines=None):
    """Whether the line says the builtin reads, writes or waits outside."""
    return "BF_ACTS_ON_WORLD" in (lines or builtin_lines()).get(name, ())


def draws_random(name, lines=None):
    return "BF_DRAWS_RANDOM" in (lines or builtin_lines()).get(name, ())


def argument_counts():
    """{name: (fewest, most)} from the counts column, "list" for BF_ARGS_AS_LIST; a name whose
    line has no such column is left out (it takes any number)."""
    counts = {}
    with open(LIST) as f:
        for line in f:
            m = LINE.match(line)
            if not m:
                continue
            c = re.search(r"\bBF_ARGS\((\d+), (\d+)\)", m.group(2))
            if c:
                counts[m.group(1)] = (int(c.group(1)), int(c.group(2)))
            elif "BF_ARGS_AS_LIST" in m.group(2):
                counts[m.group(1)] = "list"
            else:
                counts.pop(m.group(1), None)
    return counts
