// Supernodal Cholesky factor of a sparse symmetric positive definite matrix, for the solves.
//
// Columns of L that share their pattern below the diagonal are kept together as one dense
// block (a supernode), so the factorization runs as dense BLAS and LAPACK work on blocks:
// left-looking, each supernode gathers the updates of the earlier ones that touch it.
#include "kernels/linalg/supernodal.h"
#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include "core/exits.h"
#include "kernels/linalg/blas_threads.h"
#include "kernels/linalg/cs_alloc.h"
#include "kernels/linalg/lapack.h"
#include "values/memory.h"

using csi = cs_long_t;

namespace {

// The factor's blocks, zeros at first: taken from the counted allocator, whose large blocks come
// fresh from the system, already zero, and marked for huge pages, so that the first touch costs
// one fault per 2 MB and no pass clears them; hundreds of megabytes for a band's envelope.
class ZeroedValues {
 public:
  ZeroedValues() = default;
  ZeroedValues(const ZeroedValues&) = delete;
  ZeroedValues& operator=(const ZeroedValues&) = delete;
  ~ZeroedValues() { release(); }
  void assignZeros(size_t count) {
    release();
    size_t bytes = m_size_mul(count ? count : 1, sizeof(double));
    data_ = static_cast<double*>(m_calloc(bytes));
    bytes_ = bytes;
  }
  double& operator[](size_t k) { return data_[k]; }
  const double& operator[](size_t k) const { return data_[k]; }

 private:
  void release() {
    if (data_) m_free(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
  }
  double* data_ = nullptr;
  size_t bytes_ = 0;
};

}  // namespace

struct SupernodalFactor {
  csi n = 0;
  std::vector<csi> perm;       // perm[k]: the original index at position k
  std::vector<csi> first;      // first column of each supernode, then n
  std::vector<csi> rowStart;   // rows of supernode s at rows[rowStart[s] .. rowStart[s + 1])
  std::vector<csi> rows;
  std::vector<size_t> valStart;  // column-major block, rows x columns of the supernode
  ZeroedValues vals;
  // Per column of L: its diagonal and the entries not zero; kept only for a factor handed out
  // (a solve's own factor has no use for them).
  bool countsKept = false;
  std::vector<uint32_t> nonzeros;
};

namespace {

// The CXSparse results of the analysis, freed together.
struct CsTemps {
  csi* p = nullptr;
  csi* pinv = nullptr;
  csi* parent = nullptr;
  csi* post = nullptr;
  csi* counts = nullptr;
  cs_dl* c = nullptr;
  cs_dl* lower = nullptr;
  void clear() {
    cs_dl_free(p);
    cs_dl_free(pinv);
    cs_dl_free(parent);
    cs_dl_free(post);
    cs_dl_free(counts);
    cs_dl_spfree(c);
    cs_dl_spfree(lower);
    p = pinv = parent = post = counts = nullptr;
    c = lower = nullptr;
  }
  ~CsTemps() { clear(); }
};

constexpr csi kMaxWidth = 256;  // widest supernode: keeps the update blocks cache-sized

// The structure in the order f.perm: the permuted upper triangle's elimination tree, the
// column counts, the lower triangle the numeric phase reads, and relaxed supernodes. Every
// CXSparse call here fails only for want of memory, which is the allocation error.
void structure(const cs_dl* a, SupernodalFactor& f, std::vector<csi>& parent, CsTemps& t) {
  csi n = a->n;
  std::vector<csi> pinv(static_cast<size_t>(n));
  for (csi k = 0; k < n; ++k) pinv[size_t(f.perm[size_t(k)])] = k;
  t.c = csMust(cs_dl_symperm(a, pinv.data(), 1));
  t.parent = csMust(cs_dl_etree(t.c, 0));
  t.post = csMust(cs_dl_post(t.parent, n));
  t.counts = csMust(cs_dl_counts(t.c, t.parent, t.post, 0));
  t.lower = csMust(cs_dl_transpose(t.c, 1));
  parent.assign(t.parent, t.parent + n);
  // Relaxed supernodes: a column joins the run before it when it is the parent of the run's
  // last column and the block gains few explicit zeros (always while the run is narrow).
  f.first.clear();
  double trueEntries = 0;
  for (csi j = 0; j < n; ++j) {
    bool joins = false;
    if (j > 0 && parent[size_t(j - 1)] == j && j - f.first.back() < kMaxWidth) {
      double cols = double(j - f.first.back() + 1);
      double rows = cols + double(t.counts[j] - 1);
      double block = cols * rows - cols * (cols - 1) / 2;
      double zeros = (block - trueEntries - double(t.counts[j])) / block;
      joins = cols <= 4 || (cols <= 16 && zeros < 0.8) || (cols <= 48 && zeros < 0.1) || zeros < 0.05;
    }
    if (!joins) {
      f.first.push_back(j);
      trueEntries = 0;
    }
    trueEntries += double(t.counts[j]);
  }
  f.first.push_back(n);
}

// A fill-reducing order, then its elimination tree's postorder, so that every supernode is a
// run of consecutive columns.
void fillReducingOrder(const cs_dl* a, SupernodalFactor& f, CsTemps& t) {
  csi n = a->n;
  t.p = csMust(cs_dl_amd(1, a));
  t.pinv = csMust(cs_dl_pinv(t.p, n));
  t.c = csMust(cs_dl_symperm(a, t.pinv, 0));
  t.parent = csMust(cs_dl_etree(t.c, 0));
  t.post = csMust(cs_dl_post(t.parent, n));
  f.perm.resize(size_t(n));
  for (csi k = 0; k < n; ++k) f.perm[size_t(k)] = t.p[t.post[k]];
  t.clear();
}

void symbolic(SupernodalFactor& f, const std::vector<csi>& parent, const cs_dl* lower) {
  csi n = f.n;
  size_t ns = f.first.size() - 1;
  std::vector<csi> snodeOf(static_cast<size_t>(n));
  for (size_t s = 0; s < ns; ++s)
    for (csi j = f.first[s]; j < f.first[s + 1]; ++j) snodeOf[size_t(j)] = csi(s);
  std::vector<std::vector<csi>> kids(ns);
  for (size_t s = 0; s < ns; ++s) {
    csi par = parent[size_t(f.first[s + 1] - 1)];
    if (par >= 0) kids[size_t(snodeOf[size_t(par)])].push_back(csi(s));
  }
  std::vector<csi> mark(size_t(n), -1);
  f.rowStart.assign(1, 0);
  f.rows.clear();
  for (size_t s = 0; s < ns; ++s) {
    csi lo = f.first[s], hi = f.first[s + 1] - 1;
    size_t start = f.rows.size();
    for (csi j = lo; j <= hi; ++j) {
      f.rows.push_back(j);
      mark[size_t(j)] = csi(s);
    }
    auto add = [&](csi i) {
      if (i > hi && mark[size_t(i)] != csi(s)) {
        mark[size_t(i)] = csi(s);
        f.rows.push_back(i);
      }
    };
    for (csi j = lo; j <= hi; ++j)
      for (csi p = lower->p[j]; p < lower->p[j + 1]; ++p) add(lower->i[p]);
    for (csi c : kids[s])
      for (csi p = f.rowStart[size_t(c)]; p < f.rowStart[size_t(c) + 1]; ++p) add(f.rows[size_t(p)]);
    std::sort(f.rows.begin() + ptrdiff_t(start) + (hi - lo + 1), f.rows.end());
    f.rowStart.push_back(csi(f.rows.size()));
  }
  f.valStart.assign(1, 0);
  for (size_t s = 0; s < ns; ++s) {
    size_t nr = size_t(f.rowStart[s + 1] - f.rowStart[s]), nc = size_t(f.first[s + 1] - f.first[s]);
    f.valStart.push_back(f.valStart.back() + nr * nc);
  }
}

// Each supernode's columns are final once it is factored: their entries that are not zeros
// are counted then, while the block is in cache.
void countNonzeros(SupernodalFactor& f, size_t s) {
  csi lo = f.first[s], nc = f.first[s + 1] - lo, nr = f.rowStart[s + 1] - f.rowStart[s];
  const double* F = &f.vals[f.valStart[s]];
  for (csi jj = 0; jj < nc; ++jj) {
    const double* col = F + size_t(jj) * size_t(nr);
    uint32_t k = 1;
    for (csi ii = jj + 1; ii < nr; ++ii) k += col[ii] != 0.0;
    f.nonzeros[size_t(lo + jj)] = k;
  }
}

bool numeric(SupernodalFactor& f, const cs_dl* lower, uint64_t bytesPerEntryAfter) {
  size_t ns = f.first.size() - 1;
  // A factor beyond the memory free now (with what the caller makes of it) is refused before
  // any of it is touched, rather than filled until the system ends the process.
  uint64_t entries = f.valStart.back();
  refuseBeyondMemory(m_size_mul(entries, sizeof(double) + bytesPerEntryAfter));
  f.vals.assignZeros(entries);
  if (f.countsKept) f.nonzeros.assign(size_t(f.n), 0);
  std::vector<csi> snodeOf(size_t(f.n)), relpos(size_t(f.n));
  for (size_t s = 0; s < ns; ++s)
    for (csi j = f.first[s]; j < f.first[s + 1]; ++j) snodeOf[size_t(j)] = csi(s);
  // Supernodes waiting to update a later one: a list per target, with the position of the
  // first row of each that falls in the target.
  std::vector<csi> head(ns, -1), link(ns, -1), from(ns, 0);
  std::vector<double> w;
  auto enqueue = [&](size_t d, csi pos) {
    const csi* rd = &f.rows[size_t(f.rowStart[d])];
    size_t t = size_t(snodeOf[size_t(rd[pos])]);
    from[d] = pos;
    link[d] = head[t];
    head[t] = csi(d);
  };
  for (size_t s = 0; s < ns; ++s) {
    csi lo = f.first[s], hi = f.first[s + 1] - 1;
    // A supernode's work is bounded by its width and rows; Ctrl-C stops between them.
    pollInterrupt();
    lapack_int nc = lapack_int(hi - lo + 1), nr = lapack_int(f.rowStart[s + 1] - f.rowStart[s]);
    const csi* rs = &f.rows[size_t(f.rowStart[s])];
    double* F = &f.vals[f.valStart[s]];
    for (lapack_int k = 0; k < nr; ++k) relpos[size_t(rs[k])] = k;
    for (csi j = lo; j <= hi; ++j)
      for (csi p = lower->p[j]; p < lower->p[j + 1]; ++p)
        F[size_t(relpos[size_t(lower->i[p])]) + size_t(j - lo) * size_t(nr)] += lower->x[p];
    for (csi d = head[s]; d != -1;) {
      csi next = link[size_t(d)];
      const csi* rd = &f.rows[size_t(f.rowStart[size_t(d)])];
      lapack_int nd = lapack_int(f.rowStart[size_t(d) + 1] - f.rowStart[size_t(d)]);
      lapack_int cd = lapack_int(f.first[size_t(d) + 1] - f.first[size_t(d)]);
      lapack_int pa = lapack_int(from[size_t(d)]), pe = pa;
      while (pe < nd && rd[pe] <= hi) ++pe;
      lapack_int m = nd - pa, k = pe - pa;
      const double* Ld = &f.vals[f.valStart[size_t(d)]];
      double one = 1.0, zero = 0.0, minus = -1.0;
      // Rows of d that fall on a run of rows of s, and columns on a run of its columns (every
      // update of a band's envelope): the product goes into the block in place. Its part above
      // the diagonal block's diagonal lands where the factor keeps nothing (no reader looks
      // above it).
      lapack_int r0 = lapack_int(relpos[size_t(rd[pa])]);
      if (relpos[size_t(rd[nd - 1])] - r0 == m - 1 && rd[pe - 1] - rd[pa] == k - 1) {
        double* C = F + size_t(r0) + size_t(rd[pa] - lo) * size_t(nr);
        dgemm_("N", "T", &m, &k, &cd, &minus, Ld + pa, &nd, Ld + pa, &nd, &one, C, &nr, 1, 1);
        if (pe < nd) enqueue(size_t(d), pe);
        d = next;
        continue;
      }
      w.resize(size_t(m) * size_t(k));
      dgemm_("N", "T", &m, &k, &cd, &one, Ld + pa, &nd, Ld + pa, &nd, &zero, w.data(), &m, 1, 1);
      for (lapack_int c = 0; c < k; ++c) {
        double* col = F + size_t(rd[pa + c] - lo) * size_t(nr);
        const double* wc = w.data() + size_t(c) * size_t(m);
        for (lapack_int r = c; r < m; ++r) col[relpos[size_t(rd[pa + r])]] -= wc[r];
      }
      if (pe < nd) enqueue(size_t(d), pe);
      d = next;
    }
    lapack_int info = 0;
    dpotrf_("L", &nc, F, &nr, &info, 1);
    if (info != 0) return false;
    if (nr > nc) {
      lapack_int below = nr - nc;
      double one = 1.0;
      dtrsm_("R", "L", "T", "N", &below, &nc, &one, F, &nr, F + nc, &nr, 1, 1, 1, 1);
      enqueue(s, nc);
    }
    if (f.countsKept) countNonzeros(f, s);
  }
  return true;
}

}  // namespace

namespace {

// The factor in the order f.perm holds; null when A is not positive definite.
SupernodalFactor* factorInOrder(const cs_dl* a, std::unique_ptr<SupernodalFactor> f, CsTemps& t,
                                uint64_t bytesPerEntryAfter) {
  std::vector<csi> parent;
  structure(a, *f, parent, t);
  symbolic(*f, parent, t.lower);
  if (!numeric(*f, t.lower, bytesPerEntryAfter)) return nullptr;
  return f.release();
}

}  // namespace

SupernodalFactor* snCholesky(const cs_dl* a) {
  SingleBlasThread oneThread;
  try {
    auto f = std::make_unique<SupernodalFactor>();
    f->n = a->n;
    CsTemps t;
    fillReducingOrder(a, *f, t);
    return factorInOrder(a, std::move(f), t, 0);
  } catch (const std::bad_alloc&) {
    allocFailed(kAllocSizeUnknown);
  }
}

SupernodalFactor* snCholeskyInOrder(const cs_dl* a, const cs_long_t* p, uint64_t bytesPerEntryAfter) {
  SingleBlasThread oneThread;
  try {
    auto f = std::make_unique<SupernodalFactor>();
    csi n = a->n;
    f->n = n;
    f->countsKept = true;
    f->perm.resize(size_t(n));
    for (csi k = 0; k < n; ++k) f->perm[size_t(k)] = p ? p[k] : k;
    CsTemps t;
    return factorInOrder(a, std::move(f), t, bytesPerEntryAfter);
  } catch (const std::bad_alloc&) {
    allocFailed(kAllocSizeUnknown);
  }
}

namespace {

// Each column's entries: the diagonal always, the others unless they are zeros.
template <class Take>
void forEachEntry(const SupernodalFactor* f, Take&& take) {
  size_t ns = f->first.size() - 1;
  for (size_t s = 0; s < ns; ++s) {
    csi lo = f->first[s], nc = f->first[s + 1] - lo, nr = f->rowStart[s + 1] - f->rowStart[s];
    const csi* rows = &f->rows[size_t(f->rowStart[s])];
    const double* F = &f->vals[f->valStart[s]];
    for (csi jj = 0; jj < nc; ++jj) {
      take.column(lo + jj);
      const double* col = F + size_t(jj) * size_t(nr);
      take(rows[jj], col[jj]);
      for (csi ii = jj + 1; ii < nr; ++ii)
        if (col[ii] != 0.0) take(rows[ii], col[ii]);
    }
  }
}

}  // namespace

cs_dl* snLowerFactor(const SupernodalFactor* f) {
  csi nz = 0;
  for (uint32_t k : f->nonzeros) nz += k;
  cs_dl* L = csMust(cs_dl_spalloc(f->n, f->n, nz, 1, 0));
  struct {
    cs_dl* L;
    csi k = 0;
    void column(csi j) { L->p[j] = k; }
    void operator()(csi i, double v) {
      L->i[k] = i;
      L->x[k++] = v;
    }
  } fill{L};
  forEachEntry(f, fill);
  L->p[f->n] = nz;
  return L;
}

const uint32_t* snColumnCounts(const SupernodalFactor* f) { return f->nonzeros.data(); }

void snCopyColumns(const SupernodalFactor* f, int32_t* const* rows, double* const* vals) {
  struct {
    int32_t* const* rows;
    double* const* vals;
    int32_t* r = nullptr;
    double* v = nullptr;
    void column(csi j) {
      // The columns are long: the interrupt is heard every few thousand of them.
      if ((j & 4095) == 0) pollInterrupt();
      r = rows[j];
      v = vals[j];
    }
    void operator()(csi i, double x) {
      *r++ = int32_t(i);
      *v++ = x;
    }
  } copy{rows, vals};
  forEachEntry(f, copy);
}

void snSolve(const SupernodalFactor* f, double* b) {
  SingleBlasThread oneThread;
  size_t n = size_t(f->n), ns = f->first.size() - 1;
  std::vector<double> y(n), tmp;
  for (size_t k = 0; k < n; ++k) y[k] = b[f->perm[k]];
  lapack_int inc = 1;
  double one = 1.0, zero = 0.0, minus = -1.0;
  for (size_t s = 0; s < ns; ++s) {
    lapack_int nc = lapack_int(f->first[s + 1] - f->first[s]), nr = lapack_int(f->rowStart[s + 1] - f->rowStart[s]);
    const double* F = &f->vals[f->valStart[s]];
    double* ys = &y[size_t(f->first[s])];
    dtrsv_("L", "N", "N", &nc, F, &nr, ys, &inc, 1, 1, 1);
    if (nr > nc) {
      lapack_int below = nr - nc;
      tmp.resize(size_t(below));
      dgemv_("N", &below, &nc, &one, F + nc, &nr, ys, &inc, &zero, tmp.data(), &inc, 1);
      const csi* rs = &f->rows[size_t(f->rowStart[s] + nc)];
      for (lapack_int r = 0; r < below; ++r) y[size_t(rs[r])] -= tmp[size_t(r)];
    }
  }
  for (size_t s = ns; s-- > 0;) {
    lapack_int nc = lapack_int(f->first[s + 1] - f->first[s]), nr = lapack_int(f->rowStart[s + 1] - f->rowStart[s]);
    const double* F = &f->vals[f->valStart[s]];
    double* ys = &y[size_t(f->first[s])];
    if (nr > nc) {
      lapack_int below = nr - nc;
      tmp.resize(size_t(below));
      const csi* rs = &f->rows[size_t(f->rowStart[s] + nc)];
      for (lapack_int r = 0; r < below; ++r) tmp[size_t(r)] = y[size_t(rs[r])];
      dgemv_("T", &below, &nc, &minus, F + nc, &nr, tmp.data(), &inc, &one, ys, &inc, 1);
    }
    dtrsv_("L", "T", "N", &nc, F, &nr, ys, &inc, 1, 1, 1);
  }
  for (size_t k = 0; k < n; ++k) b[f->perm[k]] = y[k];
}

void snFree(SupernodalFactor* f) { delete f; }
