// The finiteness test; each program links its own definition.
#pragma once

bool vIsInf(double x);
