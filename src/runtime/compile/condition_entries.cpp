// The call entries of user functions for a call standing as a condition: a body that runs in
// doubles gives the truth singleton of its number rather than a record of it.
#include "runtime/compile/call_entries.h"
#include "runtime/compile/call_entry_steps.h"

// In a file of their own: beside the plain entries, three more copies of the entry's template
// would have the compiler weigh anew what it copies into each, and the plain entries lose steps
// they now run in place.
const UfCallEntry kConditionEntries[3] = {callUfK<1, true, false, true>, callUfK<2, true, false, true>,
                                          callUfK<3, true, false, true>};
