// The fixture of the generators' tests: a net holding the root block Mn0
// and its Reset, built as a compile starts, with the generators' context
// over it; and the equation lines that show what a generator made.
#ifndef VELDOR_GENERATE_GENERATOR_FIXTURE_H_
#define VELDOR_GENERATE_GENERATOR_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/equations.h"
#include "generate/gen_context.h"
#include "generate/program.h"

namespace veldor {

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() : gen_(net_, symbols_, scopes_) {
    gen_.Start(0);
    root_ = InsertRootBlock(gen_);
    InsertRootReset(gen_);
  }

  // Where a statement of the main program goes.
  Site RootSite() const { return Site{"Mn0", BlockKind::kRoot, "Mn0", root_.activator}; }

  // The whole equation line of each of |names|.
  std::vector<std::string> Equations(const std::vector<std::string>& names) const {
    std::vector<std::string> lines;
    for (const std::string& n : names) lines.push_back(EquationOf(net_, n, {}));
    return lines;
  }

  Net net_;
  SymbolTable symbols_;
  NameTree scopes_;
  GenContext gen_;
  Placed root_;
};

}  // namespace veldor

#endif  // VELDOR_GENERATE_GENERATOR_FIXTURE_H_
