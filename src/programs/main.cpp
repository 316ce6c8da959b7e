// The velmo program: everything lives in the core library.
#include "console/startup.h"

int main(int argc, char** argv) { return velmoMain(argc, argv); }
