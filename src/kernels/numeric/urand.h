// Uniform and standard normal numbers drawn from the C library generator.
#pragma once

// rand() over the generator's maximum: 0 and 1 are both possible.
double urandn();
// A standard normal deviate: polar pairs, the second of each pair kept for the next call.
double gaussn();
// Drops a kept deviate, so that a fresh srand gives a repeatable stream (tests).
void gaussnForget();
