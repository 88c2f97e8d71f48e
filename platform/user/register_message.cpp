// Registered window messages: numbers shared by name between the programs of the desktop.
//
// They are the desktop registry's string atoms, so they fall in 0xC000 to 0xFFFF, mean the same
// in every program that registers the name, and share their numbers with registered clipboard
// formats of the same name, as classic USER does.
#include "platform/atoms.h"
#include "platform/user.h"

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    // The atom stays referenced for the life of the program: a registered message is never freed.
    const ATOM atom = GlobalAddAtom(name);
    return atom >= 0xC000 ? UINT(atom) : 0;
}
