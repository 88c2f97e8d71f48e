#include "platform/user/remote_policy.h"

#include "platform/user.h"

namespace user {

namespace {

// System messages whose parameters are values (numbers, key codes, window handles, which the
// receiver looks up like any other). Everything else below WM_USER carries or may carry a
// pointer (WM_GETTEXT, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE, WM_DRAWITEM...) and is not taken.
constexpr UINT kValueOnlySystemMessages[] = {
    WM_NULL, WM_CLOSE, WM_QUIT, WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_COMMAND,
};

constexpr UINT kFirstRegisteredMessage = 0xC000;

} // namespace

CrossProgram crossProgramRule(UINT message, Target target) {
    if (message == WM_SETTEXT) return CrossProgram::CopyText;
    if (message == WM_TIMER) return CrossProgram::PassWithoutPointer;
    for (UINT allowed : kValueOnlySystemMessages)
        if (message == allowed) return CrossProgram::Pass;
    // Registered messages mean what the programs that registered them agreed on.
    if (message >= kFirstRegisteredMessage && message <= 0xFFFF) return CrossProgram::Pass;
    // The user range is the programs' own between their main windows; for controls it holds
    // their messages, many of which take pointers.
    if (message >= WM_USER && message < 0x8000)
        return target == Target::TopLevel ? CrossProgram::Pass : CrossProgram::Drop;
    return CrossProgram::Drop;
}

} // namespace user
