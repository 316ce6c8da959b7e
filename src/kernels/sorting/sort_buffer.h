// The scratch array of a sort, given back however the sort ends (an interrupt included).
#pragma once
#include "values/counted_array.h"

template <class T>
using SortBuffer = CountedArray<T>;
