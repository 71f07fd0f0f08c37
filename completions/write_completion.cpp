// Writes radview's bash completion, made from the option table, to the file named: run by the
// build, whose output the package installs.
#include <fstream>
#include <iostream>

#include "cli/completion.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << radview::bashCompletion();
  out.close();
  if (!out) {
    std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
