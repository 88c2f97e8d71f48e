// What a message may carry when it crosses from one program to another. A message from another
// program is only values: a pointer it carries points into the sender's memory, so a procedure
// that followed it would read, write or call what the sender chose.
#pragma once

#include "platform/types.h"

namespace user {

enum class CrossProgram {
    Pass,               // values only: delivered as sent
    PassWithoutPointer, // WM_TIMER: delivered with lParam 0, so that no callback is called
    CopyText,           // WM_SETTEXT: the text is copied across and handed over in our memory
    Drop,               // parameters that are pointers, or meanings we cannot check
};

// The rule for `message` sent to a top-level window or to a child window (a control, whose own
// messages in the user range take pointers: LB_ADDSTRING, EM_GETLINE...).
enum class Target { TopLevel, Child };
CrossProgram crossProgramRule(UINT message, Target target);

} // namespace user
