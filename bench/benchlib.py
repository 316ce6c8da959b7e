"""What the bench drivers share: reading a console's output up to a marker, and taking an option
with its value out of the argument list."""
import os, select, time

def read_until(fd, marker, limit, buf=b""):
    end = time.perf_counter() + limit
    while marker not in buf:
        r, _, _ = select.select([fd], [], [], max(0.0, end - time.perf_counter()))
        if not r:
            raise TimeoutError("no %r within %g s" % (marker, limit))
        buf += os.read(fd, 65536)
    return buf

def take_option(args, name, default):
    if name in args:
        i = args.index(name)
        value = args[i + 1]
        del args[i:i + 2]
        return value
    return default
