// Binomial coefficients and their logarithms on doubles.
#pragma once

// ln Γ(n+1) - ln Γ(k+1) - ln Γ(n-k+1), evaluated left to right with no check of n and k.
double lfastchoose(double n, double k);
double lnchoose(double n, double k);
// The binomial coefficient: 0 when k < 0 or k > n; for whole n and k the exact integer rounded
// to the nearest double (+inf past the largest), otherwise through the beta function.
double choose(double n, double k);
