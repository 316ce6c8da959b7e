// The routine table's storage and the test for a built routine.
#include "frontend/routines.h"

PcOprn pcOprn[N_OPCODES];
PcOprn pcVariantOprn[N_VARIANT_OPRNS];
PcOprn pcStandInOprn = nullptr;
PcOprn pcCompareJumps[2][kCompareJumpShapes][kCompareOpcodes];

bool hasOprnRoutine(uint32_t opcode) {
  return opcode < N_OPCODES && pcOprn[opcode] && pcOprn[opcode] != pcStandInOprn;
}
