/*
 * Drops the program name and returns RunMain's result as exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "frontend/main_entry.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return vz::RunMain(args, std::cin, std::cout, std::cerr);
}
