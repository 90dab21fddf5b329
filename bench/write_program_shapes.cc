// Writes the benchmarks' program shapes out as Veldor programs, so that
// whole runs of the command line tool can be timed on them:
//
//   write_program_shapes DIR [NEURONS ...]    (default 100000)
//
// makes DIR/<shape>_<neurons>.net for every shape and size, and
// DIR/inputs_<neurons>.net, the input readers with 8 channels.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/program_sources.h"

namespace {

bool WriteProgram(const std::string& path, const std::string& source) {
  std::ofstream out(path, std::ios::binary);
  out << source;
  out.close();
  if (!out) {
    std::fprintf(stderr, "write_program_shapes: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: write_program_shapes DIR [NEURONS ...]\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes.push_back(100000);
  bool ok = true;
  for (const int neurons : sizes) {
    const std::string size = std::to_string(neurons);
    for (const veldor::ProgramShapeSource& shape : veldor::kProgramShapes) {
      ok &= WriteProgram(dir + "/" + shape.name + "_" + size + ".net",
                         veldor::ShapeSourceFor(shape, neurons));
    }
    ok &= WriteProgram(dir + "/inputs_" + size + ".net", veldor::InputReaders(8, neurons / 65));
  }
  return ok ? 0 : 1;
}
