// The type predicates, which serve as ready-made domains: the builtins named _<group><shape>
// (shape_predicate_bf.cpp) and the single-kind ones, _string, _list, _hash, ...
// (kind_predicate_bf.cpp).
#pragma once
#include "runtime/frames/builtin_descriptors.h"
#include "library/builtins/builtin_maintainers.h"

// Every group-and-shape predicate: X(name, group, shape). Groups: R real numbers, Z whole
// numbers, C complex without NaN, D real kinds, DC complex kinds, I integer kinds, B bytes.
#define VELMO_SHAPE_PREDICATES_OF(X, G)                                                        \
  X(_##G, G, S) X(_##G##2, G, K2) X(_##G##21, G, K21) X(_##G##12, G, K12) X(_##G##3, G, K3)     \
  X(_##G##31, G, K31) X(_##G##13, G, K13) X(_##G##4, G, K4) X(_##G##41, G, K41)                 \
  X(_##G##14, G, K14) X(_##G##22, G, K22) X(_##G##n, G, N) X(_##G##n1, G, N1)                   \
  X(_##G##1n, G, OneN) X(_##G##33, G, K33) X(_##G##44, G, K44) X(_##G##nn, G, NN)               \
  X(_##G##mn, G, MN)

#define VELMO_SHAPE_PREDICATES(X)                                                              \
  VELMO_SHAPE_PREDICATES_OF(X, R) VELMO_SHAPE_PREDICATES_OF(X, Z)                               \
  VELMO_SHAPE_PREDICATES_OF(X, C) VELMO_SHAPE_PREDICATES_OF(X, D)                               \
  VELMO_SHAPE_PREDICATES_OF(X, DC) VELMO_SHAPE_PREDICATES_OF(X, I) VELMO_SHAPE_PREDICATES_OF(X, B)

// The predicates with names of their own: X(name).
#define VELMO_KIND_PREDICATES(X) \
  X(_string) X(_list) X(_hash) X(_obj) X(_class) X(_bf) X(_uf) X(_L) X(_M) X(_sparse)
