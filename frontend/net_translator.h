// NetTranslator: the translation actions that build a program's Net. It
// holds the translation state of one compile (the parent and reset stacks,
// the activator, the stacks of names that declarations and calls collect,
// the scope tree and the symbol table) and calls the generators.
//
// Constructs whose translation is not written yet keep the base class's
// action, which reports "... is not supported yet" and so ends the compile.
#ifndef VELDOR_FRONTEND_NET_TRANSLATOR_H_
#define VELDOR_FRONTEND_NET_TRANSLATOR_H_

#include <cstdint>
#include <string>

#include "engine/net.h"
#include "frontend/compiler.h"
#include "frontend/translator.h"
#include "generate/wiring.h"
#include "symbols/name_list.h"
#include "symbols/name_stack.h"
#include "symbols/name_tree.h"
#include "symbols/symbol_table.h"

namespace veldor {

// The largest net a compile may build. Only array declarations can grow a
// net fast enough to matter; one that would pass this limit ends the compile
// with a message instead of exhausting memory.
inline constexpr std::int64_t kMaxNetNeurons = 10'000'000;

// The most input channels, and the most output channels, a header may
// declare. Every input channel has a queue that the run feeds from at every
// iteration, so a count in the millions would only exhaust memory and time.
inline constexpr std::int32_t kMaxChannels = 65536;

class NetTranslator : public Translator {
 public:
  // Builds into |net|; records the header's facts in |outcome|.
  NetTranslator(Net& net, std::int32_t initial_suffix, CompileOutcome& outcome);

  void OpenProgram(const ParseValue& name, const ParseValue& inputs,
                   const ParseValue& outputs) override;
  void ResetOption(bool no_reset) override;
  ParseValue Program(const ParseValue& main_statement) override;

  void ConstInteger(const ParseValue& name) override;
  void ConstReal(const ParseValue& name) override;
  void ConstBoolean(const ParseValue& name) override;
  void ArrayOfNamedSize(const ParseValue& size_name,
                        const ParseValue& element_type) override;
  void ArrayOfSize(const ParseValue& size, const ParseValue& element_type) override;
  void NameListItem(const ParseValue& name) override;
  void FieldGroup() override;
  void VarDecl(const ParseValue& type) override;

  ParseValue Target(const ParseValue& name) override;
  void CheckReset() override;

  ParseValue SkipProcess() override;
  ParseValue StopProcess() override;
  void OpenSeq() override;
  ParseValue SeqProcess() override;
  void OpenPar() override;
  ParseValue ParProcess() override;
  void PassExceptions() override;

  // Constructs that need the scope frame answer "NORESET flag is ON" under
  // NORESET before anything else; BREAK needs an enclosing loop and
  // PROPAGATE an enclosing handler.
  ParseValue RetryProcess(const ParseValue& depth) override;
  ParseValue AbortProcess(const ParseValue& depth) override;
  ParseValue ResetProcess(const ParseValue& depth) override;
  ParseValue ReturnProcess(const ParseValue& name) override;
  ParseValue BreakProcess() override;
  ParseValue ContinueProcess() override;
  ParseValue PropagateProcess() override;
  void OpenTimed(const ParseValue& kind) override;

 private:
  // Reports "NORESET flag is ON" under NORESET; true when reset links exist.
  bool ResetLinksExist();
  // Empties every stack of the translation state and the pending exceptions.
  void EmptyStacks();
  // Records the current source line for the neurons made next.
  void MarkLine();
  const std::string A() { return parents_.Top(); }
  const std::string R() { return resets_.Top(); }
  void DeclareConstant(const char* kind, const ParseValue& name);
  bool ArrayFits(std::int64_t elements);
  // Begin and end of SEQ and PAR bodies.
  void EnterCompound(const std::string& p);
  ParseValue LeaveCompound(bool link_last_statement);

  Net& net_;
  std::int32_t initial_suffix_;
  CompileOutcome& outcome_;
  BlockCounters counters_;
  Wiring wiring_;
  SymbolTable symbols_;
  NameTree scopes_;

  NameStack parents_;
  NameStack resets_;
  std::string activator_;
  std::string current_block_;
  NameStack saved_activators_;
  NameStack type_stack_;
  NameStack name_list_stack_;
  NameStack arg_stack_;
  NameStack loop_stack_;
  NameStack removal_stack_;
  NameList pending_exceptions_;
  // Activators to restore at the end of each open compound block.
  NameStack compound_activators_;
  std::int64_t array_size_ = 1;
  std::string array_element_type_;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_NET_TRANSLATOR_H_
