# A thousand automata, each keeping a count of its own, stepped in turn a thousand times each.
import time
t0 = time.process_time()
m = 1000
rounds = 1000
def counter(step):
    k = 0
    while True:
        k = k + step
        yield k
autos = [counter(j) for j in range(1, m + 1)]
sum_ = 0
for r in range(1, rounds + 1):
    for j in range(m):
        sum_ = sum_ + next(autos[j])
check = "%.0f" % sum_
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
