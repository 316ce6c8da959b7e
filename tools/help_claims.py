#!/usr/bin/env python3
"""Writes the table of help-page claims that help_claims_test.cpp types at the console.

Every page of share/ is read in its Forms, Kinds and Errors sections; each entry of those
sections (a form, a sentence or clause of the kinds, a message with its cause) becomes rows:
- a form NAME(a, b) is called with ordinary arguments (it answers) and with an extreme one
  in each place (it answers or refuses with a message, and no null text);
- a clause of the kinds that names kinds of argument and what they give ("band and sparse
  matrices give a real matrix", "complex values are refused") is called with a value of each
  kind named: the kind of the result, or a refusal (with the page's message where its Errors
  give the one for a value of a kind not taken);
- a message whose cause is a wrong count ("not two arguments") or an argument of a kind named
  ("x is empty, a string or a list") is provoked so, and the message must be the page's, with
  the call's own count in place of N.
The expected side is read from the page's words alone. An entry the reader cannot turn into a
call (prose about something else, a form of a statement, a builtin that touches files or the
terminal) gets a row of its own saying why, so that every entry is accounted for.

    python3 tools/help_claims.py [tests/unit/help_claims_rows.inc]
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import extreme_args  # noqa: E402  (the builtins that must not run in a test)
from builtin_list import builtin_lines  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SHARE = ROOT / "share"
OUT = ROOT / "tests/unit/help_claims_rows.inc"
SECTIONS = ("Forms", "Kinds", "Errors")

# Values the test makes once per console session before the rows: structured matrices need
# their elements set one by one.
SETUP = [
    "hc_list = (1, 2);",
    "hc_bin = binary(2, 2); hc_bin[1, 1] = 1; hc_bin[2, 2] = 1;",
    "hc_upper = upper(2); hc_upper[1, 1] = 2; hc_upper[1, 2] = 1; hc_upper[2, 2] = 3;",
    "hc_lower = lower(2); hc_lower[1, 1] = 2; hc_lower[2, 1] = 1; hc_lower[2, 2] = 3;",
    "hc_symm = symm(2); hc_symm[1, 1] = 2; hc_symm[1, 2] = 1; hc_symm[2, 2] = 3;",
    "hc_band = band(2, 1, 1); hc_band[1, 1] = 2; hc_band[1, 2] = 1; hc_band[2, 1] = 1; hc_band[2, 2] = 3;",
    "hc_sparse = zeros(2, 2, _sparse); hc_sparse[1, 1] = 2; hc_sparse[1, 2] = 1; "
    "hc_sparse[2, 1] = 1; hc_sparse[2, 2] = 3;",
]

# The kinds a page names, each with the words that name it (as an adjective or a noun: "band
# and sparse matrices", "ranges"), a value of that kind (square, positive definite, so that
# matrix builtins take it) and the kind numbers matinfo shows for a result of that kind.
KINDS = {
    "real": (r"real", "[2, 1; 1, 3]", "3,4"),
    "integer": (r"integers?", 'convert([2, 1; 1, 3], "Z")', "0,2"),
    "byte": (r"bytes?", "[2B, 1B; 1B, 3B]", "5"),
    "binary": (r"binary", "hc_bin", "6"),
    "range": (r"ranges?", "1:4", "1"),
    "triangular": (r"triangular", "hc_upper", "7,8"),
    "symmetric": (r"symmetric", "hc_symm", "9"),
    "band": (r"band", "hc_band", "10"),
    "sparse": (r"sparse", "hc_sparse", "11"),
    "big integer": (r"big[- ]integers?", "[2L, 1L; 1L, 3L]", "13"),
    "multiprecision": (r"multiprecision", "[2M, 1M; 1M, 3M]", "14"),
    "complex": (r"complex", "[2 + 1i, 1; 1, 3]", "15,16"),
    "string": (r"strings?", '"ab"', "24"),
    "list": (r"lists?", "hc_list", "17,18"),
    "function": (r"functions?", "x -> x", "19,20"),
    "empty": (r"empty", "[]", "29"),
}
# A size given in a kind: one number.
SIZES = {"big integer": "2L", "multiprecision": "2M", "complex": "2 + 0i", "real": "2"}
# Words that stand for several kinds.
GROUPS = {
    "structured": ["triangular", "symmetric", "band", "sparse"],
    "non-numeric": ["string", "list", "function"],
}
KIND_WORD = re.compile(r"\b(" + "|".join([w for w, _, _ in KINDS.values()] + list(GROUPS)) + r")\b",
                       re.I)

# What a result phrase says of the result's kind, read from its start (after an article): the
# kind numbers, or "same" (the argument's own kind).
RESULTS = [
    (r"(the )?same (kind|shape and kind)\b", "same"),
    (r"(a |one )?(plain )?real (value|number|matrix|matrices|scalar|vector|column|row)s?\b|real[.,;]", "3,4"),
    (r"(a )?complex (value|number|matrix|matrices|scalar)s?\b", "15,16"),
    (r"(a )?multiprecision (value|number)s?\b", "14"),
    (r"(an )?integer (matrix|matrices|value|values|scalar)\b", "0,2"),
    (r"(a )?string\b", "24"),
]

# An ordinary value for each argument name of a form, where the page does not give its own
# (PAGE_ARGUMENTS). Names that stand for a matrix get a square one.
ARGUMENTS = {
    "x": "[2, 1; 1, 3]", "A": "[2, 1; 1, 3]", "B": "[1, 0; 0, 1]", "x1": "[1, 2, 3]",
    "x2": "[4, 5, 6]", "y": "[1, 2]", "n": "2", "m": "2", "k": "1", "a": "2", "b": "3",
    "c": "4", "p": "0.5", "v": "1", "r": "1", "s": '"ab"', "u": "0.5", "phi": "0.5", "q": "1",
    "l": "1", "tol": "0.5", "order": "0", "f": "x -> x", "fmt": '"%g"', "d1": "2", "d2": "2",
    "h": "0.5", "w": "1",
}
# Where a page's argument of that name must be another value for the ordinary call.
PAGE_ARGUMENTS = {
    "atan2": {"y": "[2, 1; 1, 3]"},
    "band": {"u": "1"},
    "dot": {"x1": "[1, 2, 3, 4]", "x2": "[4, 5; 6, 7]"},
    "linspace": {"x1": "1", "x2": "2"},
    "splinefit": {"x": "[1, 2, 3]", "y": "[1, 4, 9]"},
    "sprintf": {"f": '"ab"'},
    "sscanf": {"f": '"%g"'},
}


def ordinary(page, name):
    return PAGE_ARGUMENTS.get(page, {}).get(name, ARGUMENTS.get(name))
# The extreme values put in each argument's place in turn (no size past memory: a call that
# fills gigabytes is the extreme-argument test's, which stops it).
EXTREMES = ["nan", "-1", "0", "[]"]


class Page:
    def __init__(self, path):
        self.name = path.stem
        self.lines = path.read_text().split("\n")

    def section(self, title):
        """[(line number, text)] of the section, empty lines kept as separators."""
        out, inside = [], False
        for i, line in enumerate(self.lines, 1):
            if line.strip() == title and not line.startswith(" "):
                inside = True
                continue
            if inside and line and not line.startswith(" "):
                break
            if inside:
                out.append((i, line))
        return out


def entries(section, split=False):
    """Entries of a section: a line indented by two starts one, deeper lines continue it. With
    split, each entry is (line, its first line, the rest)."""
    out = []
    for number, line in section:
        if not line.strip():
            continue
        indent = len(line) - len(line.lstrip())
        if indent <= 2 or not out:
            out.append([number, line.strip(), ""])
        else:
            out[-1][2] += " " + line.strip()
    if split:
        return [(n, head, rest.strip()) for n, head, rest in out]
    return [(n, (head + rest).strip()) for n, head, rest in out]


def split_form(text, name):
    """(arguments, the description) of a form 'NAME(a, b)   text', or None."""
    if not text.startswith(name + "("):
        return None
    depth = 0
    for i in range(len(name), len(text)):
        if text[i] in "([{":
            depth += 1
        elif text[i] in ")]}":
            depth -= 1
            if depth == 0:
                inner = text[len(name) + 1:i]
                return ([a.strip() for a in inner.split(",")] if inner.strip() else []), \
                    text[i + 1:].strip()
    return None


def clauses(text):
    """Sentences and clauses of a paragraph, split at '.', ';' and ':' followed by a blank."""
    return [c.strip() for c in re.split(r"(?<=[.;])\s+|;\s+", text) if c.strip()]


def kinds_named(text):
    """The kinds a phrase names ("integer, byte and band matrices"), in order, once each."""
    out = []
    text = re.sub(r"\s+", " ", re.sub(r"\b(column|row|no) ranges?\b", "", text))
    for m in KIND_WORD.finditer(text):
        word = m.group(1).lower()
        if word in GROUPS:
            names = GROUPS[word]
        else:
            names = [k for k, (w, _, _) in KINDS.items() if re.fullmatch(w, word, re.I)]
        for k in names:
            if k not in out:
                out.append(k)
    return out


def result_kinds(phrase):
    phrase = re.sub(r"\s+", " ", phrase.strip())
    for pattern, kinds in RESULTS:
        if re.match(pattern, phrase, re.I):
            return kinds
    return None


def message_pattern(message):
    """The page's message as a regular expression: '...' any text, N, K and M any number,
    NAME and REASON any text, and the call a message quotes ("in abs(x) while") any call."""
    message = re.sub(r"^in [\w.]+\([^)]*\)", "...", message.strip().strip('"'))
    out = ""
    for piece in re.split(r"(\.\.\.|\bN\b|\bK\b|\bM\b|\bNAME\b|\bREASON\b)", message):
        if piece == "...":
            out += ".*"
        elif piece in ("N", "K", "M"):
            out += r"\d+"
        elif piece in ("NAME", "REASON"):
            out += ".*"
        else:
            out += re.escape(piece)
    return out


class Table:
    def __init__(self):
        self.rows = []

    def add(self, page, line, claim, call, expect, text):
        self.rows.append((page, line, claim, call, expect, text))

    def unchecked(self, page, line, claim, reason):
        self.add(page, line, claim, "", "unchecked", reason)


def ordinary_call(name, args):
    values = [ordinary(name, a) for a in args]
    if any(v is None for v in values):
        return None
    return "%s(%s)" % (name, ", ".join(values))


def form_rows(table, page, forms):
    """Each form called with ordinary arguments (it answers) and an extreme one in each place."""
    calls = []
    for line, text in entries(forms):
        form = split_form(text, page.name)
        if form is None:
            table.unchecked(page.name, line, "form", "prose about the forms, not a call of them")
            continue
        args, _ = form
        if any("..." in a or not re.fullmatch(r"\w+", a) for a in args):
            table.unchecked(page.name, line, "form",
                            "arguments written as a pattern (%s), not names" % ", ".join(args))
            continue
        call = ordinary_call(page.name, args)
        if call is None:
            table.unchecked(page.name, line, "form", "no ordinary value for the argument named "
                            + ", ".join(a for a in args if ordinary(page.name, a) is None))
            continue
        table.add(page.name, line, "form", call, "value", "")
        for i in range(len(args)):
            for extreme in EXTREMES:
                values = [ordinary(page.name, a) for a in args]
                values[i] = extreme
                table.add(page.name, line, "form extreme", "%s(%s)" % (page.name, ", ".join(values)),
                          "either", "")
        calls.append(args)
    return calls


def kind_call(page, forms, clause, kind):
    """The call that gives a value of the kind to the argument the clause speaks of: a size
    where it speaks of sizes, else the one of a one-argument form, else the argument the
    clause names (x, where no form names it, is the last), else the first."""
    sample = KINDS[kind][1]
    sizes = re.search(r"\bsizes?\b", clause, re.I)
    if sizes:
        sample = SIZES.get(kind)
        if sample is None:
            return None
    for args in forms:
        if len(args) == 1 and not sizes:
            return "%s(%s)" % (page.name, sample)
    for args in forms:
        for i, a in enumerate(args):
            named = (a in ("n", "m") if sizes else re.search(r"\b%s\b" % re.escape(a), clause)) or \
                (i == len(args) - 1 and re.search(r"last argument|\bx\b", clause) and "x" not in args)
            if named:
                values = [ordinary(page.name, b) for b in args]
                values[i] = sample
                return "%s(%s)" % (page.name, ", ".join(values))
    if forms and forms[0]:
        values = [ordinary(page.name, b) for b in forms[0]]
        values[0] = sample
        return "%s(%s)" % (page.name, ", ".join(values))
    return None


def error_entries(page):
    """(line, message, cause) of each entry of the Errors section; a cause may stand on the
    message's line, after three blanks."""
    out = []
    for line, head, rest in entries(page.section("Errors"), split=True):
        parts = re.split(r"\s{3,}", head, maxsplit=1)
        cause = (parts[1] + " " + rest if len(parts) > 1 else rest).strip()
        out.append((line, parts[0].strip(), cause))
    return out


def domain_message(page):
    """The page's message for an argument of a kind it does not take, where it gives one."""
    found = [message for _, message, cause in error_entries(page)
             if "argument not in domain" in message and page.name + "." not in message
             and re.search(r"kind above|another value|not a (real )?number|does not reduce", cause)]
    return message_pattern(found[0]) if len(found) == 1 else ""


# A clause about something else than the kind of an argument of the call: a condition on the
# values, a distribution's methods, a form of its own, elements.
NOT_OF_KIND = re.compile(r"\b(when|where|if|unless|except|element|elements|pdf|cdf|prob|quantile|form|"
                         r"field|method|item|items|digits|diagonal|NaN|inf|orders?|vectors?|ends?)\b|\(|\d",
                         re.I)


def kind_clauses(page):
    """(line, clause) of the Kinds section: its lines run on as one text, each clause numbered
    by the line it starts on."""
    text, starts = "", []
    for number, line in page.section("Kinds"):
        if line.strip():
            starts.append((len(text), number))
            text += line.strip() + " "
    out, at = [], 0
    for clause in clauses(text):
        at = text.index(clause, at)
        out.append((max(n for start, n in starts if start <= at), clause))
        at += len(clause)
    return out


def kind_rows(table, page, forms):
    refusal = domain_message(page)
    for line, clause in kind_clauses(page):
        refused = re.search(r"\b(are|is) refused\b|\bare not accepted\b", clause)
        gives = re.search(r"\b(gives?|the result is|returns?|the answer is)\b", clause, re.I)
        verb = refused or gives
        subject = clause[:verb.start()] if verb else ""
        named = kinds_named(subject)
        if not verb or not named or NOT_OF_KIND.search(clause if refused else clause[:verb.end() + 40]):
            table.unchecked(page.name, line, "kinds", "names no kind of argument with what it gives, "
                            "or speaks of a condition, vectors, elements or methods: " + clause)
            continue
        want = "refused" if refused else result_kinds(clause[verb.end():])
        if want is None:
            table.unchecked(page.name, line, "kinds", "a result the table does not read: " + clause)
            continue
        if len(kinds_named(clause[verb.end():])) > 1 and not refused:
            table.unchecked(page.name, line, "kinds", "several results for several kinds: " + clause)
            continue
        for kind in named:
            call = kind_call(page, forms, clause, kind)
            if call is None or kind == "list":
                table.unchecked(page.name, line, "kinds: " + kind, ALONE if kind == "list" else
                                "no form to call: " + clause)
                continue
            if refused:
                table.add(page.name, line, "kinds: %s refused" % kind, call, "error", refusal)
            else:
                table.add(page.name, line, "kinds: %s gives %s" % (kind, want), call, "kind",
                          KINDS[kind][2] if want == "same" else want)


# A list given alone is read as the call's arguments: its kind never reaches the builtin so.
ALONE = "a list given alone is read as the arguments, not as a list"
NUMBERS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7}


def wrong_count(cause):
    """The count of a call the cause says is refused ("not two or three arguments": one; "more
    than two": three), or None."""
    m = re.search(r"\b(not|other than|more than|fewer than|not called with exactly) (one|two|three|four|"
                  r"five|six|seven|\d+)(?: or (?:one|two|three|four|five|six|seven|\d+))? "
                  r"(numbers|arguments?)\b", cause)
    if not m:
        return None
    n = NUMBERS.get(m.group(2)) or int(m.group(2))
    return n + 1 if m.group(1) == "more than" or n == 1 else n - 1


def error_rows(table, page, forms):
    for line, message, cause in error_entries(page):
        if message == "None.":
            table.unchecked(page.name, line, "errors", "the page says there are none")
            continue
        if not cause:
            table.unchecked(page.name, line, "errors", "a message with no cause stated: " + message)
            continue
        count = wrong_count(cause)
        kind_cause = re.match(r"^(\w+) is (?:empty, )?(?!not\b)(.*)", cause)
        if count is not None and re.search(r"argument|expected|should be", message):
            pattern = message_pattern(re.sub(r"(with )(\d+|N)( argument)", r"\1COUNT\3", message.strip('"')))
            pattern = pattern.replace("COUNT", str(count), 1)
            table.add(page.name, line, "errors: %d arguments" % count,
                      "%s(%s)" % (page.name, ", ".join(["1"] * count)), "error", pattern)
        elif kind_cause and ordinary(page.name, kind_cause.group(1)) and "kind above" not in cause:
            named = [k for k in kinds_named(re.split(r"\bor another\b|\bthat is not\b", cause)[0])]
            if not named or "argument not in domain" not in message:
                table.unchecked(page.name, line, "errors", "a cause the table does not make: " + cause)
                continue
            for kind in named:
                call = kind_call(page, forms, kind_cause.group(1), kind)
                if call is None or kind == "list":
                    table.unchecked(page.name, line, "errors: " + kind, ALONE if kind == "list" else
                                    "no form to call: " + cause)
                    continue
                table.add(page.name, line, "errors: %s" % kind, call, "error", message_pattern(message))
        elif "kind above" in cause:
            table.unchecked(page.name, line, "errors",
                            "checked by the rows of the kinds refused, which expect this message")
        else:
            table.unchecked(page.name, line, "errors", "a cause the table does not make: " + cause)


def rows():
    table = Table()
    lines = builtin_lines()
    skip = extreme_args.skipped(lines)
    for path in sorted(SHARE.glob("*.txt")):
        page = Page(path)
        present = [s for s in SECTIONS if page.section(s)]
        if not present:
            continue
        reason = None
        if page.name not in lines:
            reason = "a page of the language or a subject, not of one builtin: its forms are not calls"
        elif page.name in skip:
            reason = "the builtin waits, prints or touches files or the terminal: a test does not run it"
        if reason:
            for s in present:
                for line, _ in entries(page.section(s)):
                    table.unchecked(page.name, line, s.lower(), reason)
            continue
        forms = form_rows(table, page, page.section("Forms"))
        kind_rows(table, page, forms)
        error_rows(table, page, forms)
    return table.rows


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else OUT
    table = rows()
    lines = ["// Generated by tools/help_claims.py: page, line, claim, call, what is expected "
             "(value, either, kind, error, unchecked), its text. Do not edit; run it again.",
             "// %d rows." % len(table),
             "#ifdef HELP_CLAIMS_SETUP"]
    lines += [extreme_args.c_string(s) + "," for s in SETUP]
    lines += ["#else"]
    lines += ["{" + ", ".join(extreme_args.c_string(v) if isinstance(v, str) else str(v) for v in row) + "},"
              for row in table]
    lines += ["#endif"]
    path.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
