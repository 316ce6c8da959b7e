// Uniform and standard normal numbers for gauss, the normal variates and the hypergeometric
// draws, from the seeded base generator that every other variate uses.
#pragma once

// Uniform in the open interval (0, 1).
double urandn();
// A standard normal deviate: polar pairs, the second of each pair kept for the next call.
double gaussn();
// Drops a kept deviate, so that seeding again gives a repeatable stream (tests).
void gaussnForget();
