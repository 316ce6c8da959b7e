# Objects of three fields: a million made and kept in a list, a field of each read, a field of
# each written, and a field written on a million objects whose class inherits it through three
# levels of bases.
import time
t0 = time.process_time()


class Point:
    def __init__(self):
        self.x = 0
        self.y = 0
        self.z = 0


class Base:
    def __init__(self):
        self.x = 0
        self.y = 0
        self.z = 0


class Middle(Base):
    pass


class Upper(Middle):
    pass


class Leaf(Upper):
    pass


n = 1000000
pts, deep = [None] * n, [None] * n
for i in range(1, n + 1):
    p = Point()
    p.y = i
    pts[i - 1] = p
    deep[i - 1] = Leaf()
read = 0
for i in range(1, n + 1):
    read = read + pts[i - 1].y
for i in range(1, n + 1):
    pts[i - 1].z = i * 0.5
for i in range(1, n + 1):
    deep[i - 1].x = i
total = 0
for i in range(1, n + 1):
    total = total + pts[i - 1].z + deep[i - 1].x
check = "%.0f %.1f" % (read, total)
print("@@%s|%.6f@@" % (check, time.process_time() - t0))
