#include "generate/program.h"

#include "engine/codes.h"
#include "generate/declarations.h"
#include "naming/channel_names.h"
#include "naming/roles.h"

namespace veldor {
namespace {

Site RootSite(const GenContext& g) {
  return Site{g.root(), BlockKind::kRoot, g.root(), In(g.root())};
}

}  // namespace

Placed InsertRootBlock(GenContext& g) {
  g.Make(In(g.root()), 0);
  g.Make(Out(g.root()), 0);
  return {g.root(), In(g.root())};
}

// Links from a Reset that does not exist are not made, so blocks that rely on this one must be
// generated later.
void InsertRootReset(GenContext& g) { g.Make(ResetOf(g.root()), 0); }

std::vector<std::string> InsertChannels(GenContext& g, std::int32_t inputs,
                                        std::int32_t outputs) {
  const Site root = RootSite(g);
  std::vector<std::string> keys;
  for (std::int32_t k = 1; k <= inputs; ++k) {
    keys.push_back(InsertVariable(g, root, ChannelName(ChannelDirection::kIn, k),
                                  ValueType::kChannel));
  }
  for (std::int32_t k = 1; k <= outputs; ++k) {
    keys.push_back(InsertVariable(g, root, ChannelName(ChannelDirection::kOut, k),
                                  ValueType::kChannel));
  }
  return keys;
}

void FinishProgram(GenContext& g, const std::string& main_block,
                   const std::vector<std::string>& removals) {
  g.CloseRings();
  g.Link(Out(main_block), Out(g.root()), 1.0L);
  if (g.net().remove_unused()) g.net().RemoveUnusedNeurons();
  for (const std::string& name : removals) g.net().RemoveNeuron(name);
}

}  // namespace veldor
