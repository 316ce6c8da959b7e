// The velmo program: everything lives in the core library.
#include "startup/startup.h"

int main(int argc, char** argv) { return velmoMain(argc, argv); }
