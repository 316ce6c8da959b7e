// Shell commands typed like words of a shell at the console.
#include "console/shell.h"
#include <cstdlib>
#include "console/startup.h"

void exit_bf() {
  finalize();
  std::exit(0);
}
