// Operator entry points that the value layer calls; they live with the operator tables.
#pragma once
#include "arith/class_tables.h"
