# A trie of 50,000 generated words over 16 letters, its children in one dict under
# node * 16 + letter and the words through each node in another; then 20,000 prefixes counted.
import time
t0 = time.process_time()
child, passes = {}, {}
nodes, seed = 1, 2024
for w in range(50000):
    seed = (seed * 69069 + 1) % 4294967296
    node = 1
    for j in range(3 + seed % 6):
        seed = (seed * 69069 + 1) % 4294967296
        key = node * 16 + (seed // 65536) % 16
        nxt = child.get(key)
        if nxt is None:
            nodes += 1
            nxt = nodes
            child[key] = nxt
        passes[nxt] = passes.get(nxt, 0) + 1
        node = nxt
total = missed = 0
for q in range(20000):
    seed = (seed * 69069 + 1) % 4294967296
    node = 1
    for j in range(1 + seed % 4):
        seed = (seed * 69069 + 1) % 4294967296
        node = child.get(node * 16 + (seed // 65536) % 16)
        if node is None:
            break
    if node is not None:
        total += passes[node]
    else:
        missed += 1
check = "%d %d %d" % (nodes, total, missed)
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
