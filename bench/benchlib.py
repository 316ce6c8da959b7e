"""What the bench drivers share: a console of velmo's of their own, reading its output up to a
marker, a script run in a console held to one processor, and taking an option with its value out
of the argument list."""
import os, pty, select, time

def start_console(velmo):
    """Starts velmo at a console of its own in a pseudo-terminal; returns (pid, fd) at its prompt."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.environ["HOME"] = "/nonexistent-velmo-bench"
        os.execv(velmo, [velmo])
    read_until(fd, b">>", 10)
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

def take_flag(args, name):
    """Whether the flag is among the arguments; it is taken out of them."""
    if name in args:
        args.remove(name)
        return True
    return False

def end_console(pid, fd):
    """Types exit at the console and waits for it to end."""
    os.write(fd, b"exit\r")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)

def start_console_on(velmo, cpu, env=None):
    """Starts velmo at a console of its own held to one processor and one BLAS thread, with the
    BLAS core OpenBLAS picks by itself and the settings env adds; returns (pid, fd) at its
    prompt."""
    pid, fd = pty.fork()
    if pid == 0:
        os.sched_setaffinity(0, {cpu})
        os.environ.update(TERM="xterm", HOME="/nonexistent-velmo-bench", OPENBLAS_NUM_THREADS="1")
        os.environ.pop("OPENBLAS_CORETYPE", None)
        os.environ.pop("OPENBLAS_L2_SIZE", None)
        os.environ.update(env or {})
        os.execv(velmo, [velmo])
    read_until(fd, b">>", 10)
    return pid, fd

def run_script_on(velmo, script, cpu, limit, env=None):
    """Runs the script (which ends by showing 4242) in a console started by start_console_on and
    ends the console."""
    pid, fd = start_console_on(velmo, cpu, env)
    os.write(fd, ('run("%s")\r' % script).encode())
    read_until(fd, b"4242", limit)
    end_console(pid, fd)
