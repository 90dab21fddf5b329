// Translation of the program header, the declaration sections and the
// completion of the program.
#include <optional>

#include "engine/codes.h"
#include "frontend/net_translator.h"
#include "generate/declarations.h"
#include "generate/program.h"

namespace veldor {

NetTranslator::NetTranslator(Net& net, const CompileOptions& options,
                             CompileOutcome& outcome)
    : net_(net),
      initial_suffix_(options.initial_suffix),
      max_neurons_(options.max_neurons),
      outcome_(outcome),
      gen_(net, state_.symbols(), state_.scopes()) {
  gen_.set_max_neurons(max_neurons_);
}

// --- header and completion ---------------------------------------------------

void NetTranslator::OpenProgram(const ParseValue& name, const ParseValue& inputs,
                                const ParseValue& outputs) {
  (void)name;  // the program's name plays no part in the net
  MarkLine();
  gen_.Start(initial_suffix_);
  state_.Start(gen_.root());
  outcome_.main_block_name = gen_.root();
  state_.Keep(InsertRootBlock(gen_));
  const auto fits = [](const ParseValue& count) {
    return count.exact && count.int_value >= 0 && count.int_value <= kMaxChannels;
  };
  if (!Check(fits(inputs) && fits(outputs),
             "too many channels (the limit is " + Int64ToText(kMaxChannels) +
                 " of each kind)")) {
    return;
  }
  const auto in = static_cast<std::int32_t>(inputs.int_value);
  const auto out = static_cast<std::int32_t>(outputs.int_value);
  const std::vector<std::string> channels = InsertChannels(gen_, in, out);
  for (std::int32_t k = 0; k < in + out; ++k) {
    const std::string name = k < in ? "IN" + Int64ToText(k + 1) : "OUT" + Int64ToText(k - in + 1);
    state_.symbols().DeclareName(gen_.root(), name);
    outcome_.variables.push_back({name, channels[k], ValueType::kChannel, 0});
  }
  outcome_.input_channels = in;
  outcome_.output_channels = out;
}

void NetTranslator::ResetOption(bool no_reset) {
  gen_.set_reset_enabled(!no_reset);
  if (!no_reset) InsertRootReset(gen_);
}

ParseValue NetTranslator::Program(const ParseValue& main_statement) {
  (void)main_statement;  // the current block is the main statement's
  const std::string main_block = state_.current_block();
  FinishProgram(gen_, main_block, state_.Removals());
  for (ProgramVariable& variable : outcome_.variables) {
    const auto content = channel_contents_.find(variable.key);
    if (variable.type == ValueType::kChannel && content != channel_contents_.end()) {
      variable.content = content->second;
    }
  }
  state_.Finish();
  return ParseValue::Name(main_block);
}

// --- CONST ---------------------------------------------------------------------

// A constant is the program's: its name is declared in the root block.
void NetTranslator::DeclareConstant(const char* kind, const ParseValue& name) {
  if (!DeclaredOnce(gen_.root(), name.name)) return;
  MarkLine();
  InsertConstDecl(gen_, ConstantKey(kind, name.name), TokenText());
}

void NetTranslator::ConstInteger(const ParseValue& name) { DeclareConstant("I", name); }
void NetTranslator::ConstReal(const ParseValue& name) { DeclareConstant("R", name); }
void NetTranslator::ConstBoolean(const ParseValue& name) { DeclareConstant("B", name); }

// --- the size of the net ---------------------------------------------------------

std::string NetTranslator::NeuronLimitText() const {
  return "(a net holds at most " + Int64ToText(max_neurons_) + " neurons)";
}

// Every neuron is made through GenContext::Make, which refuses those past
// the limit; the action that asked for one is where the program passed it.
// Runs after every action, so the message is made only when it is due.
void NetTranslator::ActionDone() {
  if (gen_.neuron_limit_passed()) Report("program too large " + NeuronLimitText());
}

// --- declared names --------------------------------------------------------------

bool NetTranslator::DeclaredOnce(const std::string& scope, const std::string& name) {
  if (state_.symbols().DeclareName(scope, name)) return true;
  Report(name + " is declared twice");
  return false;
}

// --- ARRAY types -----------------------------------------------------------------

// An array is refused whole, before any of its neurons is made: built
// element by element it would pass the limit only after filling the net.
bool NetTranslator::ArrayFits(std::int64_t elements) {
  return Check(elements <= MaxArrayElements(max_neurons_ - net_.neuron_count()),
               "ARRAY too large " + NeuronLimitText());
}

bool NetTranslator::ArraySizeUsable(std::int64_t size) {
  return Check(size >= 0, "ARRAY size out of range") && ArrayFits(size);
}

void NetTranslator::ArrayOfNamedSize(const ParseValue& size_name,
                                     const ParseValue& element_type) {
  const Symbol constant = state_.symbols().FindConstant(size_name.name);
  if (!Check(constant.found(), "Don't recognize constant in ARRAY declaration")) return;
  // A REAL or BOOLEAN code read as an integer is no size at all.
  if (!Check(constant.type == ValueType::kInteger,
             "ARRAY size must be an INTEGER constant")) {
    return;
  }
  const std::optional<std::int64_t> size = DecodeInt(net_.GetBias(constant.key));
  if (!Check(size.has_value(), "ARRAY size out of range")) return;
  if (!ArraySizeUsable(*size)) return;
  state_.SetArrayType(*size, element_type.type);
}

void NetTranslator::ArrayOfSize(const ParseValue& size, const ParseValue& element_type) {
  if (!Check(size.exact, "ARRAY size out of range")) return;
  if (!ArraySizeUsable(size.int_value)) return;
  state_.SetArrayType(size.int_value, element_type.type);
}

// --- VAR -------------------------------------------------------------------------

void NetTranslator::NameListItem(const ParseValue& name) { state_.ListName(name.name); }

void NetTranslator::FieldGroup() { state_.ForgetListedNames(); }

// The names are declared last listed first: VAR a, b : INTEGER makes b,
// then a. The main program's variables are recorded as written, a then b.
void NetTranslator::VarDecl(const ParseValue& type) {
  MarkLine();
  const Site site = state_.CurrentSite();
  std::vector<ProgramVariable> declared;
  for (const std::string& name : state_.TakeListedNames()) {
    if (!DeclaredOnce(site.parent, name)) return;
    if (IsScalarType(type.type)) {
      const std::string key = InsertVariable(gen_, site, name, type.type);
      // A guard holds no value of the program's.
      if (type.type != ValueType::kGuard) declared.push_back({name, key, type.type, 0});
    } else if (type.type == ValueType::kArray) {
      const std::string key = DeclareArray(site, name);
      if (key.empty()) return;
      declared.push_back({name, key, state_.array_element_type(), state_.array_size()});
    }
    // Any other type (a RECORD, a type name) makes nothing.
  }
  if (!gen_.IsRoot(site.parent)) return;
  outcome_.variables.insert(outcome_.variables.end(), declared.rbegin(), declared.rend());
}

std::string NetTranslator::DeclareArray(const Site& site, const std::string& name) {
  const std::int64_t size = state_.array_size();
  const ValueType element = state_.array_element_type();
  if (!ArrayFits(size)) return "";
  // Elements whose neurons share a name would share their values.
  if (!Check(!ArrayNamesCollide(ArrayKey(site, name, element), size),
             "Name of ARRAY " + name +
                 " too long: its neurons' names agree in their first 24 characters")) {
    return "";
  }
  const std::string key = InsertArray(gen_, site, name, size, element);
  state_.symbols().MarkArray(key, size);
  return key;
}

}  // namespace veldor
