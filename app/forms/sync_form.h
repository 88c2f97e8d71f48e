// File, Sync...: the open database synced both ways with a CardDAV address book. The dialog asks
// for the address book, the user name and the password (kept in the desktop's keyring when the
// user wants and the desktop has one, else asked each time and never written); a progress
// window with Cancel shows the work, then what it did.
#pragma once

namespace tlv20 {

class TolveraForm;

// Runs the whole of "Sync..." for the main window's open database.
void syncWithAddressBook(TolveraForm& main);

} // namespace tlv20
