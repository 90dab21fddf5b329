// TranslationState: what the translation actions of one compile share
// between them. Set up by the program header (Start), emptied when the
// program is complete (Finish); a compile that stops early leaves it as it
// was, and the next header sets it up anew.
//
// Where the next block goes is the Site: the top of the parent stack (the
// enclosing compound block, or a detached "dummy" parent while a
// construct's components are made before the construct), the top of the
// reset stack (the enclosing scope, R), and the activator. After each
// generator the action Keeps what it made: the current block and the
// activator for what follows.
#ifndef VELDOR_FRONTEND_TRANSLATION_STATE_H_
#define VELDOR_FRONTEND_TRANSLATION_STATE_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "generate/gen_context.h"
#include "symbols/name_list.h"
#include "symbols/name_stack.h"
#include "symbols/name_tree.h"
#include "symbols/symbol.h"
#include "symbols/symbol_table.h"
#include "symbols/value_type.h"

namespace veldor {

class TranslationState {
 public:
  TranslationState() = default;
  TranslationState(const TranslationState&) = delete;
  TranslationState& operator=(const TranslationState&) = delete;

  // Sets up a compile whose root block is |root|: every stack empty but the
  // parent and reset stacks, which hold the root; the activator the root's
  // In; the scope tree the root under "ROOT"; no symbols; ARRAY size 1.
  void Start(const std::string& root);

  // Empties everything once the program is complete: the scope tree is
  // discarded and the symbols forgotten.
  void Finish();

  SymbolTable& symbols() { return symbols_; }
  const SymbolTable& symbols() const { return symbols_; }
  NameTree& scopes() { return scopes_; }
  const NameTree& scopes() const { return scopes_; }

  // --- where blocks go ------------------------------------------------------

  // The parent, its kind, the reset scope and the activator.
  Site CurrentSite() const;
  // The reset scope R: the scope names are looked up from.
  std::string reset_scope() const { return resets_.Top(); }
  // The scope |depth| places out from the innermost one (0 is reset_scope());
  // past the outermost, the outermost (the root block).
  std::string ResetScopeAt(std::size_t depth) const { return resets_.Nth(depth); }

  // Takes what a generator made: its block becomes the current block, and
  // the activator moves on.
  void Keep(const Placed& placed);
  const std::string& current_block() const { return current_block_; }
  const std::string& activator() const { return activator_; }

  // A compound block (SEQ, PAR, CHOOSE, LOCK) was just made at |site| as
  // |opened|: it goes into the scope tree under the site's reset scope and
  // on both stacks, and its body starts from the activator it gave.
  void EnterCompound(const Site& site, const Placed& opened, BlockKind kind);

  // The innermost open compound block, and the site it was opened at.
  struct Compound {
    Site site;
    std::string block;
  };
  // Leaves the innermost compound block: pops both stacks and gives what
  // EnterCompound took. The current block becomes the compound block; the
  // activator stays the body's until the caller Keeps the block's close.
  Compound LeaveCompound();

  // A function declaration: its block |function| goes into the scope tree
  // under the current scope and becomes the scope of its body, which is
  // made detached (the function block starts it); the neuron of the bare
  // key, which names the function's token ring, goes at the end of the
  // compile.
  void EnterFunction(const std::string& function);
  // Back from the body; gives the function block.
  std::string LeaveFunction();

  // Components made before their construct: the activator is saved and
  // both it and the parent become "dummy " + |word|, which no neuron bears,
  // so nothing starts the components until the construct wires them.
  void Detach(std::string_view word);
  // Back to the parent and the activator saved by the matching Detach.
  void Reattach();

  // --- conditions -------------------------------------------------------------

  // The condition of an IF, WHILE or REPEAT, of type |type|, is complete;
  // its construct takes its type when it is complete too.
  void OpenCondition(ValueType type) { conditions_.push_back(type); }
  // Takes the type of the innermost condition not taken yet; kOther when
  // every one is.
  ValueType TakeConditionType();

  // --- reads of arrays -----------------------------------------------------------

  // An element read with a computed index of the array |array| was made:
  // it goes through the array's access, whose Out an element assignment to
  // the same array must not take for its own write's end.
  void CountComputedRead(const std::string& array) { ++computed_reads_[array]; }
  int ComputedReads(const std::string& array) const {
    const auto found = computed_reads_.find(array);
    return found == computed_reads_.end() ? 0 : found->second;
  }

  // The arrays an expression's block reads with a computed index, itself or
  // through its operands: an array's access serves one read at a time, so
  // two operands that both read one of them must not run together.
  void NoteArraysRead(const std::string& block, const std::vector<std::string>& arrays);
  // The arrays of each of |operands| (blocks noted before), for |block|.
  void CarryArraysRead(const std::string& block, std::initializer_list<std::string> operands);
  bool ReadACommonArray(const std::string& first, const std::string& second) const;
  bool ReadsArray(const std::string& block, const std::string& array) const;

  // --- enclosing loops and handlers -------------------------------------------

  void PushLoop(const std::string& loop) { loops_.Push(loop); }
  void PopLoop() { loops_.Pop(); }
  bool InLoop() const { return !loops_.IsEmpty(); }
  std::string InnermostLoop() const { return loops_.Top(); }

  // A handler's statement may be a block of its own, whose end passes on
  // every pending exception; those are its enclosing block's to pass, so a
  // handler starts with none pending and gets them back when it ends,
  // together with what its statement raised and did not pass.
  void EnterHandler(const std::string& exception);
  void LeaveHandler();
  bool InHandler() const { return !handlers_.IsEmpty(); }
  // The exception the innermost handler handles.
  std::string HandledException() const { return handlers_.Top(); }

  NameList& pending_exceptions() { return pending_exceptions_; }

  // --- declarations --------------------------------------------------------

  // A name of the VAR declaration being reduced.
  void ListName(const std::string& name) { listed_names_.Push(name); }
  // The names listed since the last take, the last listed first.
  std::vector<std::string> TakeListedNames();
  // Forgets the listed names: they were a RECORD's fields.
  void ForgetListedNames() { listed_names_.Clear(); }

  // The last ARRAY type read: its size and its element type.
  void SetArrayType(std::int64_t size, ValueType element_type);
  std::int64_t array_size() const { return array_size_; }
  ValueType array_element_type() const { return array_element_type_; }

  // --- what one family keeps between its actions --------------------------------

  // Channels: per channel key, the one type of what travels through it
  // (kOther: mixed). The program's completion reads it too.
  std::unordered_map<std::string, ValueType>& channel_contents() { return channel_contents_; }

  // Control: the reset scope each open loop was made in, innermost last.
  std::vector<std::string>& loop_scopes() { return loop_scopes_; }

  // Functions: the parameters of the function being declared, as its list
  // is read; the arguments of the call being read; each function's
  // parameter keys, in source order.
  struct Parameter {
    std::string name;
    ValueType type;
    bool by_reference;
  };
  struct Functions {
    std::vector<Parameter> parameters;
    std::vector<Symbol> call_arguments;
    std::unordered_map<std::string, std::vector<std::string>> parameter_keys;
  };
  Functions& functions() { return functions_; }

  // ASM: the block being translated: where it stands, its prefix, the
  // neuron of the line being read, and whether that is the first line.
  struct AsmBlock {
    Site site;
    std::string block;
    std::string target;
    bool first_line = true;
  };
  AsmBlock& asm_block() { return asm_block_; }

  // --- completion --------------------------------------------------------------

  // A neuron to remove from the net once the program is complete.
  void QueueRemoval(const std::string& name) { removals_.Push(name); }
  // The queued neurons, the last queued first.
  std::vector<std::string> Removals() const;

 private:
  std::unordered_map<std::string, int> computed_reads_;
  std::unordered_map<std::string, std::vector<std::string>> arrays_read_;
  struct Parent {
    std::string prefix;
    BlockKind kind;
  };
  // Every stack and list of the state, and the pending exceptions.
  void EmptyStacks();
  void PushParent(std::string_view prefix, BlockKind kind);
  void PopParent();

  std::vector<Parent> parents_;
  NameStack resets_;
  std::string activator_;
  std::string current_block_;
  std::vector<Compound> compounds_;
  NameStack saved_activators_;
  std::vector<ValueType> conditions_;
  NameStack listed_names_;
  NameStack loops_;
  NameStack handlers_;
  NameStack removals_;
  NameList pending_exceptions_;
  std::vector<NameList> pending_outside_handlers_;
  std::int64_t array_size_ = 1;
  ValueType array_element_type_ = ValueType::kOther;
  std::unordered_map<std::string, ValueType> channel_contents_;
  std::vector<std::string> loop_scopes_;
  Functions functions_;
  AsmBlock asm_block_;
  SymbolTable symbols_;
  NameTree scopes_;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_TRANSLATION_STATE_H_
