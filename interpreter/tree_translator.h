// TreeTranslator: the translation actions that build a ProgramTree instead
// of a net, for the same grammar (frontend/parse.h). It is meant for
// programs the compiler has accepted: it checks nothing the compiler
// checks, and on a program the compiler refuses its tree means nothing.
//
// Names are resolved as the compiler resolves them (the innermost scope
// first), and the scopes that RESET, ABORT and RETRY count with their
// carets, the exception neurons and the passing of uncaught exceptions
// at each block's end follow the compiler's translation step by step, so
// that an exception reaches the handlers the net would start.
#ifndef VELDOR_INTERPRETER_TREE_TRANSLATOR_H_
#define VELDOR_INTERPRETER_TREE_TRANSLATOR_H_

#include <memory>

#include "frontend/translator.h"
#include "interpreter/program_tree.h"

namespace veldor {

class TreeBuilder;

class TreeTranslator {
 public:
  TreeTranslator();
  ~TreeTranslator();
  TreeTranslator(const TreeTranslator&) = delete;
  TreeTranslator& operator=(const TreeTranslator&) = delete;

  // The actions, for Parse.
  Translator& translator() { return *translator_; }

  // The tree built so far; complete once Parse has accepted the program.
  ProgramTree& tree();

 private:
  ActionMessages messages_;
  std::unique_ptr<TreeBuilder> builder_;
  std::unique_ptr<Translator> translator_;
};

}  // namespace veldor

#endif  // VELDOR_INTERPRETER_TREE_TRANSLATOR_H_
