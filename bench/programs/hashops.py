# Hash tables under a million whole-number keys spread over 0..10^6: insert, find, update, walk.
import time
t0 = time.process_time()
n = 1000000
h = {-1: 0}
for i in range(1, n + 1):
    h[(i * 7919) % 1000003] = i
found = 0
for i in range(1, n + 1):
    found = found + h[(i * 7919) % 1000003]
for i in range(1, n + 1):
    k = (i * 7919) % 1000003
    h[k] = h[k] + 1
walked = 0
for v in h.values():
    walked = walked + v
check = "%d %.0f %.0f" % (len(h), found, walked)
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
