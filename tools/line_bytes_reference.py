#!/usr/bin/env python3
"""Writes tests/unit/line_bytes_rows.inc: files of any bytes (NULs, invalid UTF-8, random
bytes) and the lines Python's binary readline finds in them, each without its line end ("\\n",
or "\\r\\n"; a "\\r" the file ends with goes too). Run from the repository's top."""
import io
import random

def lines_of(data):
    out = []
    stream = io.BytesIO(data)
    while True:
        line = stream.readline()
        if not line:
            return out
        if line.endswith(b"\n"):
            line = line[:-1]
        if line.endswith(b"\r"):
            line = line[:-1]
        out.append(line)

def cxx(b):
    # Octal escapes are three digits at most, so no escape runs into the text after it.
    return 'std::string("' + "".join("\\%03o" % c for c in b) + '", %d)' % len(b)

def main():
    rng = random.Random(103)
    cases = [
        ("NULs at the start, middle and end of lines", b"ab\0cd\nxy\0\0z\n\0lead\nlast\n"),
        ("invalid UTF-8: lone continuation bytes, cut sequences, surrogates, overlongs",
         b"\xff\xfe\n\xc3(\n\xe2\x82\n\xed\xa0\x80\0tail\r\n\xc0\xaf\x80"),
        ("lines of NULs alone, and an empty line between", b"\0\0\0\n\n\0\r\0\n"),
        ("3,000 random bytes, every value likely", bytes(rng.randrange(256) for _ in range(3000))),
        ("random bytes with a line longer than the stream's read-ahead",
         bytes(rng.choice(b"\0\x01\r\xff ab") for _ in range(5000)) + b"\n\0end"),
    ]
    # A carriage return after a carriage return stays in our line with it, as any character
    # after one does; Python's reading differs there, so no case holds that pair before a line end.
    for what, data in cases:
        assert b"\r\r\n" not in data and not data.endswith(b"\r\r"), what
    with open("tests/unit/line_bytes_rows.inc", "w") as f:
        f.write("// Written by tools/line_bytes_reference.py from Python's binary readline: do not edit.\n")
        for what, data in cases:
            f.write("// %s\n{%s,\n {" % (what, cxx(data)))
            f.write(",\n  ".join(cxx(line) for line in lines_of(data)))
            f.write("}},\n")

if __name__ == "__main__":
    main()
