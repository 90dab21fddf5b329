// Translation of function declarations and calls. A declaration makes its
// function block once, with its parameters, and compiles the body inside
// it; a call, as a statement or as a value, makes a call block that takes
// its turn through the function's token ring.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/codes.h"
#include "frontend/net_family.h"
#include "generate/functions.h"
#include "naming/function_key.h"
#include "naming/symbol_key.h"

namespace veldor {
namespace {

class NetFunctions final : public FunctionActions, NetFamily {
 public:
  explicit NetFunctions(TranslationContext& context) : NetFamily(context) {}

  void VarParam(const ParseValue& name, const ParseValue& type) override {
    parameters_.push_back({name.name, type.type, /*by_reference=*/true});
  }

  void ValueParam(const ParseValue& name, const ParseValue& type) override {
    parameters_.push_back({name.name, type.type, /*by_reference=*/false});
  }

  // A macro's parameters are listed like a function's but belong to no
  // function: they must not become the next declaration's.
  void MacroDecl() override { parameters_.clear(); }

  void OpenFunction(const ParseValue& name, const ParseValue& type) override {
    std::vector<Parameter> parameters = std::move(parameters_);
    parameters_.clear();
    const std::string function = FunctionKey(name.name, type.type);
    if (!FunctionDeclarable(name.name, function)) return;
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < parameters.size(); ++k) {
      const Parameter& p = parameters[k];
      const std::string key = ParameterKey(function, p.type, p.by_reference, p.name);
      for (std::size_t j = 0; j < k; ++j) {
        // Two parameters of one name would be one neuron fed twice.
        if (!Check(parameters[j].name != p.name,
                   "Parameter " + p.name + " of " + name.name + " is declared twice")) {
          return;
        }
        if (keys[j] == key) {
          Note("parameters " + parameters[j].name + " and " + p.name + " of " + name.name +
               " are one neuron, " + key +
               ": their names agree in the first 24 characters (use shorter names)");
        }
      }
      keys.push_back(key);
    }
    OpenFunctionBlock(function, keys);
  }

  void OpenFunctionPlain(const ParseValue& name, const ParseValue& type) override {
    const std::string function = FunctionKey(name.name, type.type);
    if (!FunctionDeclarable(name.name, function)) return;
    OpenFunctionBlock(function, {});
  }

  // Only these result types have a function key (and so a block calls can
  // find); a second declaration of one name would make its neurons twice.
  bool FunctionDeclarable(const std::string& name, const std::string& function) {
    if (!Check(!function.empty(),
               "Function " + name + " must return INTEGER, REAL, BOOLEAN or NIL")) {
      return false;
    }
    for (const std::string& key : FunctionKeysOf(name)) {
      if (!Check(!state_.scopes().Contains(key),
                 "Function " + name + " is declared twice")) {
        return false;
      }
    }
    return true;
  }

  void OpenFunctionBlock(const std::string& function, const std::vector<std::string>& parameters) {
    MarkLine();
    for (const auto& [first, second] : InsertFunction(gen_, function, parameters)) {
      Note(first + " and " + second +
           " are one neuron: their names agree in the first 24 "
           "characters, so the function computes wrongly (use a shorter name)");
    }
    function_parameters_[function] = parameters;
    state_.EnterFunction(function);
  }

  void FunctionDecl(const ParseValue& body) override {
    const std::string function = state_.LeaveFunction();
    CloseFunction(gen_, function, body.name);
  }

  void CallArgument(const ParseValue& name) override {
    Symbol argument = Resolve(name.name);
    if (!Check(argument.found(), "Cannot access variable/constant in func. call")) return;
    call_arguments_.push_back(std::move(argument));
  }

  ParseValue Call(const ParseValue& function) override {
    std::vector<Symbol> arguments = std::move(call_arguments_);
    call_arguments_.clear();
    std::string key;
    for (const std::string& candidate : FunctionKeysOf(function.name)) {
      if (state_.scopes().Contains(candidate)) {
        key = candidate;
        break;
      }
    }
    if (!Check(!key.empty(), "Function must return a primitive type")) return {};
    if (!ArgumentsFit(function.name, key, arguments)) return {};
    MarkLine();
    std::vector<std::string> keys;
    for (const Symbol& argument : arguments) keys.push_back(argument.key);
    return KeepBlock(InsertCall(gen_, state_.CurrentSite(), key, keys),
                     FunctionResult(key).value_or(ValueType::kOther));
  }

  // Each argument passes its neuron's code to a parameter: a code of another
  // type, or a count that does not match, would compute garbage silently.
  bool ArgumentsFit(const std::string& name, const std::string& function,
                    const std::vector<Symbol>& arguments) {
    const std::vector<std::string>& parameters = function_parameters_[function];
    if (!Check(arguments.size() == parameters.size(),
               "Function " + name + " takes " +
                   Int64ToText(static_cast<std::int64_t>(parameters.size())) + " arguments")) {
      return false;
    }
    for (std::size_t k = 0; k < arguments.size(); ++k) {
      const std::string position = Int64ToText(static_cast<std::int64_t>(k + 1));
      const ValueType parameter_type = ValueTypeOfKey(parameters[k]).value_or(ValueType::kOther);
      if (!Check(arguments[k].value_type() == parameter_type,
                 "Argument " + position + " of " + name + " has another type than its parameter")) {
        return false;
      }
      if (!Check(!IsReferenceParameter(parameters[k]) || arguments[k].kind != SymbolKind::kConstant,
                 "Argument " + position + " of " + name +
                     " must be a variable: its parameter is VAR")) {
        return false;
      }
    }
    return true;
  }

  // A statement is a block; its result, if any, goes nowhere.
  ParseValue CallStatement(const ParseValue& call) override { return ParseValue::Name(call.name); }

  // A procedure (a NIL function) has no value to read.
  ParseValue CallValue(const ParseValue& call) override {
    if (!Check(call.type != ValueType::kOther, "A NIL function has no value")) return {};
    return call;
  }

 private:
  using Parameter = TranslationState::Parameter;
  std::vector<Parameter>& parameters_ = state_.functions().parameters;
  std::vector<Symbol>& call_arguments_ = state_.functions().call_arguments;
  std::unordered_map<std::string, std::vector<std::string>>& function_parameters_ =
      state_.functions().parameter_keys;
};

}  // namespace

std::unique_ptr<FunctionActions> NetFunctionActions(TranslationContext& context) {
  return std::make_unique<NetFunctions>(context);
}

}  // namespace veldor
