// drovane's main.
#include "command/run.h"

int main(int argc, char** argv) { return drovane::runTool(argc, argv); }
