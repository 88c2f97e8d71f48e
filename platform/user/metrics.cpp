// System metrics: the Windows 3.1 values of a VGA display; the screen size is the display's.
#include "platform/user/window_internal.h"

// Answers each metric from a fixed table, except for the screen sizes, which are asked of the
// display on every call, and the swapped mouse buttons, which follow the current setting. The
// frame, caption and scroll bar sizes also feed the layout and hit testing of windows, so changing
// one moves client areas as well.
int GetSystemMetrics(int index) {
    const display::Backend& d = display::backend();
    switch (index) {
    case SM_CXSCREEN: return d.screenWidth();
    case SM_CYSCREEN: return d.screenHeight();
    case SM_CXVSCROLL: return 17;
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: return 1;
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: return 4;
    case SM_CYDLGFRAME: return 4;
    case SM_CYVTHUMB: return 17;
    case SM_CXHTHUMB: return 17;
    case SM_CXICON: return 32;
    case SM_CYICON: return 32;
    case SM_CXCURSOR: return 32;
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 18;
    case SM_CXFULLSCREEN: return d.screenWidth();
    // The 20 is the caption height given for SM_CYCAPTION and has to change with it: a screen 480
    // high leaves 460.
    case SM_CYFULLSCREEN: return d.screenHeight() - 20;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_CYVSCROLL: return 17;
    case SM_CXHSCROLL: return 17;
    case SM_DEBUG: return 0;
    case SM_SWAPBUTTON: return user::swapButtonsOn() ? 1 : 0;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: return 18;
    case SM_CYSIZE: return 18;
    case SM_CXFRAME: return 4;
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 100;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: return 4;
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: return 64;
    case SM_CYICONSPACING: return 64;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_PENWINDOWS: return 0;
    case SM_DBCSENABLED: return 0;
    case SM_CMETRICS: return SM_CMETRICS;
    // An unknown index gives 0, the same as a metric that is really zero.
    default: return 0;
    }
}
