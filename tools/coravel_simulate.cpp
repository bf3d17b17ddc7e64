// coravel-simulate: writes simulated crosses with planted QTL in the file dialects the program
// reads, with a file listing what was planted.
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim_commands.h"

int main(int argc, char** argv) {
  return sim::RunSimulate(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
