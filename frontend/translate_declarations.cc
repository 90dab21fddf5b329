// Translation of the CONST, TYPE and VAR sections.
#include <optional>

#include "engine/codes.h"
#include "frontend/net_family.h"
#include "generate/declarations.h"

namespace veldor {
namespace {

class NetDeclarations final : public DeclarationActions, NetFamily {
 public:
  explicit NetDeclarations(TranslationContext& context) : NetFamily(context) {}

  // --- CONST ---------------------------------------------------------------------

  // A constant is the program's: its name is declared in the root block.
  void DeclareConstant(const char* kind, const ParseValue& name) {
    if (!DeclaredOnce(gen_.root(), name.name)) return;
    MarkLine();
    InsertConstDecl(gen_, ConstantKey(kind, name.name), TokenText());
  }

  void ConstInteger(const ParseValue& name) override { DeclareConstant("I", name); }

  void ConstReal(const ParseValue& name) override { DeclareConstant("R", name); }

  void ConstBoolean(const ParseValue& name) override { DeclareConstant("B", name); }

  // --- declared names --------------------------------------------------------------

  bool DeclaredOnce(const std::string& scope, const std::string& name) {
    if (state_.symbols().DeclareName(scope, name)) return true;
    Report(name + " is declared twice");
    return false;
  }

  // --- ARRAY types -----------------------------------------------------------------

  // An array is refused whole, before any of its neurons is made: built
  // element by element it would pass the limit only after filling the net.
  bool ArrayFits(std::int64_t elements) {
    return Check(elements <= MaxArrayElements(max_neurons_ - net_.neuron_count()),
                 "ARRAY too large " + NeuronLimitText());
  }

  bool ArraySizeUsable(std::int64_t size) {
    return Check(size >= 0, "ARRAY size out of range") && ArrayFits(size);
  }

  void ArrayOfNamedSize(const ParseValue& size_name, const ParseValue& element_type) override {
    const Symbol constant = state_.symbols().FindConstant(size_name.name);
    if (!Check(constant.found(), "Don't recognize constant in ARRAY declaration")) return;
    // A REAL or BOOLEAN code read as an integer is no size at all.
    if (!Check(constant.type == ValueType::kInteger, "ARRAY size must be an INTEGER constant")) {
      return;
    }
    const std::optional<std::int64_t> size = DecodeInt(net_.GetBias(constant.key));
    if (!Check(size.has_value(), "ARRAY size out of range")) return;
    if (!ArraySizeUsable(*size)) return;
    state_.SetArrayType(*size, element_type.type);
  }

  void ArrayOfSize(const ParseValue& size, const ParseValue& element_type) override {
    if (!Check(size.exact, "ARRAY size out of range")) return;
    if (!ArraySizeUsable(size.int_value)) return;
    state_.SetArrayType(size.int_value, element_type.type);
  }

  // --- VAR -------------------------------------------------------------------------

  void NameListItem(const ParseValue& name) override { state_.ListName(name.name); }

  void FieldGroup() override { state_.ForgetListedNames(); }

  // The names are declared last listed first: VAR a, b : INTEGER makes b,
  // then a. The main program's variables are recorded as written, a then b.
  void VarDecl(const ParseValue& type) override {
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

  std::string DeclareArray(const Site& site, const std::string& name) {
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
};

}  // namespace

std::unique_ptr<DeclarationActions> NetDeclarationActions(TranslationContext& context) {
  return std::make_unique<NetDeclarations>(context);
}

}  // namespace veldor
