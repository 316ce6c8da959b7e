// The protocol shared by the distribution builtins: each family is one record of data and
// kernels, and the routines here build, spawn and change its descriptors and run its
// variate body and its sub-builtins pdf, cdf, prob and quantile.
#pragma once
#include <cstdint>
#include "runtime/frames/builtin_descriptors.h"

constexpr uint32_t kMaxDistParams = 3;

enum DistSub : uint8_t { SUB_PDF, SUB_CDF, SUB_PROB, SUB_QUANTILE, SUB_COUNT };

// The value kinds a pdf converts to real before evaluating; real values are taken as they are.
enum PdfKinds : uint8_t {
  PDF_PLAIN_KINDS,    // integer, byte, binary and range values; every other kind refused
  PDF_NUMERIC_KINDS,  // every kind up to the processed matrices
  PDF_ANY_KIND        // whatever converts; the conversion's own errors apply
};

// How a pdf refuses a point its family excludes.
enum PdfRefusal : uint8_t {
  PDF_DOMAIN,  // the domain error for a number, the numbered-argument error for an element
  PDF_RANGE    // the range error naming 0 and the family's largest value
};

// A family's verdict on an interval lower <= upper for prob.
enum ProbCheck : uint8_t { PROB_OK, PROB_ZERO, PROB_REFUSED };

// Parameter values in the family's order.
using DistParams = const double*;

// The builtin's name, body and input are its line in the builtin list.
struct DistFamily {
  uint32_t nparams;
  const char* paramNames[kMaxDistParams];
  double defaults[kMaxDistParams];
  const char* subNames[SUB_COUNT];  // the sub-builtins' own names, "normal_pdf"
  const char* errNames[SUB_COUNT];  // the names their errors give, "normal.pdf"
  BfBody subBodies[SUB_COUNT];
  bool (*spawnOk)(DistParams prm);
  // Whether parameter k may take the value v, the others keeping their values in prm.
  bool (*setOk)(uint32_t k, double v, DistParams prm);
  void (*moments)(DistParams prm, double* mean, double* variance);
  // Fills out[0 .. n) with variates, the draws one after another.
  void (*fill)(DistParams prm, double* out, uint32_t n);
  double (*pdf)(double x, DistParams prm);
  PdfKinds pdfKinds;
  bool (*pdfPointOk)(double x, DistParams prm);  // null: every point
  PdfRefusal pdfRefusal;
  int (*pdfHighest)(DistParams prm);             // the upper end a range error names
  double (*cdf)(double x, DistParams prm);
  bool (*cdfPointOk)(double x, DistParams prm);  // null: every number
  ProbCheck (*probCheck)(double lower, double upper, DistParams prm);  // null: PROB_OK
  double (*prob)(double lower, double upper, DistParams prm);          // null: cdf difference
  double (*quantile)(double p, DistParams prm);
};

// The maintainer steps of every family.
Bfunc* distBuild(const DistFamily& F, const BfListing& line);
Bfunc* distSpawn(const DistFamily& F, Bfunc* bf, Vector* parmvec);
Bfunc* distChange(const DistFamily& F, Bfunc* bf, Value* value, index_t field);
// The bodies: variates of the requested size, then the four sub-builtins.
Value* distVariates(const DistFamily& F, Value* args, Vector* attrs, PcNode* node);
Value* distPdf(const DistFamily& F, Value* args, Vector* attrs, PcNode* node);
Value* distCdf(const DistFamily& F, Value* args, Vector* attrs, PcNode* node);
Value* distProb(const DistFamily& F, Value* args, Vector* attrs, PcNode* node);
Value* distQuantile(const DistFamily& F, Value* args, Vector* attrs, PcNode* node);

// x is a whole number that a 32-bit integer holds.
bool isWhole32(double x);

// The sub-builtins' names ("normal_pdf") and error names ("normal.pdf") of a family, and their
// bodies, in the order of a family record.
#define VELMO_DIST_SUB_NAMES(n) \
  {n "_pdf", n "_cdf", n "_prob", n "_quantile"}, {n ".pdf", n ".cdf", n ".prob", n ".quantile"}
#define VELMO_DIST_SUB_BODIES(n) {n##_pdf_bf, n##_cdf_bf, n##_prob_bf, n##_quantile_bf}
// The sub-builtins' bodies, declared ahead of the family's record in its file's anonymous
// namespace, where VELMO_DISTRIBUTION_BODIES defines them: nothing else calls them.
#define VELMO_DIST_SUB_DECLS(n)                  \
  Value* n##_pdf_bf(Value*, Vector*, PcNode*);   \
  Value* n##_cdf_bf(Value*, Vector*, PcNode*);   \
  Value* n##_prob_bf(Value*, Vector*, PcNode*);  \
  Value* n##_quantile_bf(Value*, Vector*, PcNode*);

// The bodies and maintainer of a family named NAME, whose record is FAMILY.
#define VELMO_DISTRIBUTION_BODIES(NAME, FAMILY)                                                            \
  Value* NAME##_bf(Value* a, Vector* v, PcNode* n) { return distVariates(FAMILY, a, v, n); }             \
  namespace {                                                                                              \
  Value* NAME##_pdf_bf(Value* a, Vector* v, PcNode* n) { return distPdf(FAMILY, a, v, n); }              \
  Value* NAME##_cdf_bf(Value* a, Vector* v, PcNode* n) { return distCdf(FAMILY, a, v, n); }              \
  Value* NAME##_prob_bf(Value* a, Vector* v, PcNode* n) { return distProb(FAMILY, a, v, n); }            \
  Value* NAME##_quantile_bf(Value* a, Vector* v, PcNode* n) { return distQuantile(FAMILY, a, v, n); }    \
  }                                                                                                        \
  const BfMaintainerSteps NAME##_bf_maintainer = {                                                         \
      [](const BfListing& line) { return distBuild(FAMILY, line); },                                       \
      [](Bfunc* bf, Vector* p) { return distSpawn(FAMILY, bf, p); },                                       \
      [](Bfunc* bf, Value* value, index_t field) { return distChange(FAMILY, bf, value, field); }};
