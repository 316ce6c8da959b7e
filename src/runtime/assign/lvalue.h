// The slot an l-value names, made unshared for an in-place change, and the re-test of the
// domains along its path afterwards, with the rollback copy that undoes a rejected change.
#pragma once
#include <cstdint>
#include "values/matrix.h"

struct PcNode;

// The whole protocol around one in-place change of the target an l-value names:
//   LvalueChange change(lvalueNode);  // the unshared slot: *change.slot
//   ... change the value in place, or store a new one into the slot ...
//   change.commit(statementNode);     // domains re-tested; a rejected change is undone
// A rejected change gets its old value back and raises "assignment justification failed".
// A change abandoned by an error keeps what it did, and the rollback copy is dropped.
// Holds the receiver of a method that changes it for the whole call: replacing the place
// holding it meanwhile must not free the record under the running method. The hold is not
// sharing: changes through that place still reach the same record while it holds it.
class ChangedReceiverHold {
 public:
  explicit ChangedReceiverHold(Value* receiver);
  ~ChangedReceiverHold();
  ChangedReceiverHold(const ChangedReceiverHold&) = delete;
  ChangedReceiverHold& operator=(const ChangedReceiverHold&) = delete;
};

class LvalueChange {
 public:
  explicit LvalueChange(PcNode* lvalue);
  ~LvalueChange();
  LvalueChange(const LvalueChange&) = delete;
  LvalueChange& operator=(const LvalueChange&) = delete;

  void commit(PcNode* statement);
  bool checked() const { return flag_ != 0; }

  Value** slot;

 private:
  PcNode* lvalue_;
  int flag_ = 0;
  Value* rollback_ = nullptr;
};
