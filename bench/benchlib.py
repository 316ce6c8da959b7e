"""What the bench drivers share: a console of velmo's of their own, reading its output up to a
marker, and taking an option with its value out of the argument list."""
import os, pty, select, time

def start_console(velmo):
    """Starts velmo at a console of its own in a pseudo-terminal; returns (pid, fd) at its prompt."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.environ["HOME"] = "/nonexistent-velmo-bench"
        os.execv(velmo, [velmo])
    read_until(fd, b">> ", 10)
    return pid, fd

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
