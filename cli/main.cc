// veldorc: the Veldor compiler and runner for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/veldorc.h"
#include "frontend/compiler.h"
#include "interpreter/interpret.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const veldor::CliEnvironment env{&veldor::CompileProgram, &veldor::SplitLines, &std::cin,
                                   &veldor::Interpret};
  return veldor::RunVeldorc(args, env, std::cout, std::cerr);
}
