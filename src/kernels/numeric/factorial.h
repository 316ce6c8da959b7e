// The factorial table, filled once at start-up.
#pragma once

constexpr int FACTORIAL_ENTRIES = 172;
extern double factorial[FACTORIAL_ENTRIES];
void fillFactorialTable();
inline double get_factorial(int k) { return factorial[k]; }
