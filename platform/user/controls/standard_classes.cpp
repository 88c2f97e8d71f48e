// The system's global window classes, registered on the first class lookup of the program.
//
// Each control lives in its own file and brings its own registration function. They are weak
// here while controls are still being added, so that a missing one leaves its class
// unregistered instead of breaking the link.
#include "platform/user/window_internal.h"

namespace user::controls {
__attribute__((weak)) void registerButtonClass();
__attribute__((weak)) void registerStaticClass();
__attribute__((weak)) void registerEditClass();
__attribute__((weak)) void registerScrollBarClass();
__attribute__((weak)) void registerListBoxClass();
__attribute__((weak)) void registerComboBoxClasses();
__attribute__((weak)) void registerMenuClasses();
__attribute__((weak)) void registerDialogClass();
} // namespace user::controls

namespace user {

void registerStandardClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    using namespace controls;
    for (void (*registerClass)() : {registerButtonClass, registerStaticClass, registerEditClass,
                                    registerScrollBarClass, registerListBoxClass, registerComboBoxClasses,
                                    registerMenuClasses, registerDialogClass})
        if (registerClass) registerClass();
}

} // namespace user
