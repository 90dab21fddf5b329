/*
 * Turns parser actions into neurons and synapses, with one generator call per construct.
 * OpenProgram resets the state and makes the root block, declarations then enter names in the
 * symbol table, and Program links the last statement to the root's end and clears up. In between,
 * current_block_ names the statement just translated and activator_ the neuron that starts the
 * next one. Opening a compound pushes onto parents_, resets_ and compound_activators_ together,
 * and closing it pops all three, so opens and closes must pair up.
 */
#include "frontend/net_translator.h"

#include <algorithm>

#include "engine/codes.h"
#include "frontend/tokens.h"
#include "generate/declarations.h"
#include "generate/processes.h"

namespace veldor {

NetTranslator::NetTranslator(Net& net, std::int32_t initial_suffix,
                             CompileOutcome& outcome)
    : net_(net),
      initial_suffix_(initial_suffix),
      outcome_(outcome),
      wiring_(net, counters_) {}

void NetTranslator::MarkLine() { net_.SetOriginLine(Line()); }

// Runs both when a program opens and when it completes, so entries left by a compile that stopped
// halfway cannot reach the next one.
void NetTranslator::EmptyStacks() {
  for (NameStack* stack : {&parents_, &resets_, &saved_activators_, &type_stack_,
                           &name_list_stack_, &arg_stack_, &loop_stack_,
                           &removal_stack_, &compound_activators_}) {
    stack->Clear();
  }
  pending_exceptions_.Clear();
}

// --- program header, declarations, completion ---------------------------

void NetTranslator::OpenProgram(const ParseValue& name, const ParseValue& inputs,
                                const ParseValue& outputs) {
  (void)name;  // the program's name plays no part in the net
  MarkLine();
  EmptyStacks();
  array_size_ = 1;
  wiring_.Start(initial_suffix_);
  const std::string root = wiring_.root();
  outcome_.main_block_name = root;
  parents_.Push(root);
  resets_.Push(root);
  scopes_.Reset();
  scopes_.AddChild(root, "ROOT");
  symbols_.Clear();
  // Must come before the root's neurons are added, or they would be wiped out again.
  net_.ClearNet();
  net_.AddNeuron(root + "In", 0);
  net_.AddNeuron(root + "Out", 0);
  // The program's first statement starts from the root's In neuron.
  activator_ = root + "In";
  const auto in = static_cast<std::int32_t>(inputs.int_value);
  const auto out = static_cast<std::int32_t>(outputs.int_value);
  // Checked before any channel is made. On failure the outcome's channel counts are left unset.
  if (in > kMaxChannels || out > kMaxChannels) {
    Report("too many channels (the limit is " + Int64ToText(kMaxChannels) + " of each kind)");
    return;
  }
  for (std::int32_t k = 1; k <= in; ++k) {
    InsertVariable(wiring_, symbols_, "IN" + Int64ToText(k), root, root, "cha");
  }
  for (std::int32_t k = 1; k <= out; ++k) {
    InsertVariable(wiring_, symbols_, "OUT" + Int64ToText(k), root, root, "cha");
  }
  // A negative count makes no channels in the loops above and is recorded as 0.
  outcome_.input_channels = in < 0 ? 0 : in;
  outcome_.output_channels = out < 0 ? 0 : out;
}

void NetTranslator::ResetOption(bool no_reset) {
  wiring_.set_reset_enabled(!no_reset);
  if (!no_reset) net_.AddNeuron(wiring_.root() + "Reset", 0);
}

ParseValue NetTranslator::Program(const ParseValue& main_statement) {
  (void)main_statement;  // the current block is the main statement's
  // The last statement's Out neuron ends the whole program. This link is made before the pruning
  // below, which therefore sees the finished wiring.
  net_.AddSynapse(current_block_ + "Out", wiring_.root() + "Out", 1.0L);
  if (net_.remove_unused()) net_.RemoveUnusedNeurons();
  // These neurons go whether or not the remove-unused option is on.
  while (!removal_stack_.IsEmpty()) {
    net_.RemoveNeuron(removal_stack_.Top());
    removal_stack_.Pop();
  }
  scopes_.Done();
  symbols_.Clear();
  EmptyStacks();
  return ParseValue::Name(current_block_);
}

void NetTranslator::DeclareConstant(const char* kind, const ParseValue& name) {
  MarkLine();
  // The value is the scanner's current token text, so this action must run while the literal is
  // still the last token delivered.
  InsertConstDecl(wiring_, symbols_, ConstantKey(kind, name.name), TokenText());
}

void NetTranslator::ConstInteger(const ParseValue& name) { DeclareConstant("I", name); }
void NetTranslator::ConstReal(const ParseValue& name) { DeclareConstant("R", name); }
void NetTranslator::ConstBoolean(const ParseValue& name) { DeclareConstant("B", name); }

bool NetTranslator::ArrayFits(std::int64_t elements) {
  // Allows for seven neurons per element. With 2 neurons in the net, (10,000,000 - 2) / 7 gives
  // 1,428,571 as the largest size accepted. Dividing the room left, rather than multiplying the
  // size, avoids overflow for huge sizes.
  if (elements <= (kMaxNetNeurons - net_.neuron_count()) / 7) return true;
  Report("ARRAY too large (a net holds at most " + Int64ToText(kMaxNetNeurons) +
         " neurons)");
  return false;
}

void NetTranslator::ArrayOfNamedSize(const ParseValue& size_name,
                                     const ParseValue& element_type) {
  const std::string key = symbols_.FindConstant(size_name.name);
  if (key.empty()) {
    Report("Don't recognize constant in ARRAY declaration");
    return;
  }
  // A constant's value is kept in coded form as its neuron's bias, and decoding gives nothing when
  // the bias does not yield an integer.
  const std::optional<std::int64_t> size = DecodeInt(net_.GetBias(key));
  if (!size) {
    Report("ARRAY size out of range");
    return;
  }
  if (!ArrayFits(*size)) return;
  array_size_ = *size;
  array_element_type_ = element_type.name;
}

void NetTranslator::ArrayOfSize(const ParseValue& size, const ParseValue& element_type) {
  if (!ArrayFits(size.int_value)) return;
  array_size_ = size.int_value;
  array_element_type_ = element_type.name;
}

void NetTranslator::NameListItem(const ParseValue& name) {
  name_list_stack_.Push(name.name);
}

void NetTranslator::FieldGroup() { name_list_stack_.Clear(); }

void NetTranslator::VarDecl(const ParseValue& type) {
  MarkLine();
  const std::string& t = type.name;
  // Names come off in reverse: for "a, b" the entry for b is inserted first.
  while (!name_list_stack_.IsEmpty()) {
    const std::string n = name_list_stack_.Top();
    if (t == "bool" || t == "int" || t == "real" || t == "cha" || t == "guard") {
      InsertVariable(wiring_, symbols_, n, A(), R(), t);
    } else if (t == "array") {
      // Checked again for each name, because the earlier check covered one array only and every
      // array placed leaves less room for the next.
      if (!ArrayFits(array_size_)) return;
      InsertArray(wiring_, symbols_, n, A(), R(), array_size_, array_element_type_);
    }
    name_list_stack_.Pop();
  }
}

// --- common process rules -------------------------------------------------

ParseValue NetTranslator::Target(const ParseValue& name) {
  // Variables are looked up first, so a visible variable hides a constant of the same name.
  std::string key = symbols_.FindVariable(scopes_, R(), name.name);
  if (key.empty()) key = symbols_.FindConstant(name.name);
  if (key.empty()) {
    Report("Don't recognize variable");
    return {};
  }
  const std::string type = TypeOfKey(key);
  // A key without a type pushes nothing, so code that pops types later must not count on an entry
  // for it.
  if (!type.empty()) type_stack_.Push(type);
  return ParseValue::Name(key);
}

void NetTranslator::CheckReset() {
  if (!wiring_.reset_enabled()) Report("NORESET flag is ON");
}

// --- SKIP, STOP, SEQ, PAR ---------------------------------------------------

ParseValue NetTranslator::SkipProcess() {
  MarkLine();
  // Takes the addresses of current_block_ and activator_, so the generator can advance both
  // itself.
  InsertSkip(wiring_, A(), R(), &current_block_, &activator_);
  return ParseValue::Name(current_block_);
}

ParseValue NetTranslator::StopProcess() {
  MarkLine();
  InsertStop(wiring_, A(), R(), &current_block_, &activator_);
  return ParseValue::Name(current_block_);
}

// Saves the activator in force outside |p|, then makes p's In neuron the start for the first inner
// statement.
void NetTranslator::EnterCompound(const std::string& p) {
  scopes_.AddChild(p, R());
  compound_activators_.Push(activator_);
  resets_.Push(p);
  parents_.Push(p);
  activator_ = p + "In";
}

ParseValue NetTranslator::LeaveCompound(bool link_last_statement) {
  // A copy, because the name is still needed after the Pop below.
  const std::string p = parents_.Top();
  current_block_ = p;
  if (link_last_statement) net_.AddSynapse(activator_, p + "Out", 1.0L);
  resets_.Pop();
  parents_.Pop();
  // Read after the Pop, so Top is the enclosing block. If that is sequential, the next statement
  // waits for p's Out neuron; otherwise it starts from the activator saved when |p| was opened,
  // independently of p. The saved entry is popped in both cases.
  activator_ = IsSequential(parents_.Top()) ? p + "Out" : compound_activators_.Top();
  compound_activators_.Pop();
  return ParseValue::Name(p);
}

void NetTranslator::OpenSeq() {
  MarkLine();
  // The generator sets current_block_ to the new block's name, which EnterCompound then needs; the
  // activator is set there rather than here.
  InsertSeq(wiring_, A(), R(), &current_block_, activator_);
  EnterCompound(current_block_);
}

// True links the final activator to the block's Out neuron, so the SEQ ends when its last
// statement does.
ParseValue NetTranslator::SeqProcess() { return LeaveCompound(true); }

void NetTranslator::OpenPar() {
  MarkLine();
  InsertPar(wiring_, A(), R(), &current_block_, activator_);
  EnterCompound(current_block_);
}

// False, since no single branch's end may stand for the end of the whole PAR.
ParseValue NetTranslator::ParProcess() { return LeaveCompound(false); }

void NetTranslator::PassExceptions() {
  // Exceptions are raised only by RAISE, whose translation reports that it
  // is not supported yet, so nothing is pending here.
}

// --- checks that come before the constructs' own translation -------------

bool NetTranslator::ResetLinksExist() {
  if (wiring_.reset_enabled()) return true;
  Report("NORESET flag is ON");
  return false;
}

// As in the actions below, a failed check returns an empty value and the base class's translation
// is not run.
ParseValue NetTranslator::RetryProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::RetryProcess(depth);
}

ParseValue NetTranslator::AbortProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::AbortProcess(depth);
}

ParseValue NetTranslator::ResetProcess(const ParseValue& depth) {
  if (!ResetLinksExist()) return {};
  return Translator::ResetProcess(depth);
}

ParseValue NetTranslator::ReturnProcess(const ParseValue& name) {
  if (!ResetLinksExist()) return {};
  return Translator::ReturnProcess(name);
}

ParseValue NetTranslator::BreakProcess() {
  if (!ResetLinksExist()) return {};
  // Tested only once the reset links are known to exist, so a BREAK that fails both checks gives
  // one message.
  if (loop_stack_.IsEmpty()) {
    Report("BREAK outside a WHILE or REPEAT loop");
    return {};
  }
  return Translator::BreakProcess();
}

ParseValue NetTranslator::ContinueProcess() {
  if (!ResetLinksExist()) return {};
  return Translator::ContinueProcess();
}

ParseValue NetTranslator::PropagateProcess() {
  if (!ResetLinksExist()) return {};
  if (type_stack_.IsEmpty()) {
    Report("PROPAGATE outside an exception handler");
    return {};
  }
  return Translator::PropagateProcess();
}

void NetTranslator::OpenTimed(const ParseValue& kind) {
  // Only the TRY kind depends on reset links; other kinds pass straight to the base class even
  // under NORESET.
  if (kind.int_value == token::kTry && !ResetLinksExist()) return;
  Translator::OpenTimed(kind);
}

}  // namespace veldor
