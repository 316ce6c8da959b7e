# Sets of numbers: half a million members added in a scattered order, a million membership
# tests, every other one removed, the rest walked.
import time
t0 = time.process_time()
S = {-1}
for i in range(1, 500001):
    S.add((i * 7919) % 500009)
hits = 0
for i in range(1, 1000001):
    if (i * 3) % 1000033 in S:
        hits += 1
for i in range(1, 500001, 2):
    S.discard((i * 7919) % 500009)
walked = 0
for k in S:
    walked += k
check = "%d %d %.0f" % (len(S), hits, walked)
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
