# An automaton nested in an automaton: each run of the outer one runs the inner one and passes on what it put.
import time
t0 = time.process_time()
n = 100000
def inner_gen():
    k = 0
    while True:
        k = k + 1
        yield k * 2
def outer_gen(inner):
    while True:
        yield next(inner) + 1
outer = outer_gen(inner_gen())
sum_ = 0
for i in range(1, n + 1):
    sum_ = sum_ + next(outer)
check = "%.0f" % sum_
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
