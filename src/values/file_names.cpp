// File names as the system is handed them, and the words said when a file call fails.
#include "values/file_names.h"
#include <cstring>

int fileNameRefusal(Value* name) {
  if (name->l2type != L2_STRING) return 0;
  return strnlen(strData(name), name->len) < name->len ? kNameHoldsZeroByte : 0;
}

const char* fileReasonText(int reason) {
  if (reason == kNameHoldsZeroByte) return "name holds a zero byte";
  return strerror(reason);
}
