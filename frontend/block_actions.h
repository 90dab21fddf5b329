// The actions of the simplest processes: SKIP, STOP, SEQ and PAR.
#ifndef VELDOR_FRONTEND_BLOCK_ACTIONS_H_
#define VELDOR_FRONTEND_BLOCK_ACTIONS_H_

#include "frontend/parse_value.h"

namespace veldor {

class BlockActions {
 public:
  virtual ~BlockActions() = default;

  virtual ParseValue SkipProcess() = 0;
  virtual ParseValue StopProcess() = 0;
  // The action after SEQ or PAR, and the one at ENDSEQ or ENDPAR.
  virtual void OpenSeq() = 0;
  virtual ParseValue SeqProcess() = 0;
  virtual void OpenPar() = 0;
  virtual ParseValue ParProcess() = 0;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_BLOCK_ACTIONS_H_
