// ActionMessages: how translation actions report. Parse attaches its
// message routine for the duration of one parse; without one, reports go
// nowhere, the line is 0 and the token text empty.
#ifndef VELDOR_FRONTEND_ACTION_MESSAGES_H_
#define VELDOR_FRONTEND_ACTION_MESSAGES_H_

#include <string>
#include <string_view>

#include "frontend/messages.h"

namespace veldor {

class ActionMessages {
 public:
  // |messages| until the next Attach; nullptr detaches.
  void Attach(MessageRoutine* messages) { messages_ = messages; }

  // Formats and sends |message| through the parser's message routine; the
  // parse stops after the current action.
  void Report(std::string_view message);
  // Sends |message| as a note: the compile goes on.
  void Note(std::string_view message);
  // The line number and token text the next message would name.
  int Line() const;
  const std::string& TokenText() const;

 private:
  MessageRoutine* messages_ = nullptr;
};

}  // namespace veldor

#endif  // VELDOR_FRONTEND_ACTION_MESSAGES_H_
