// CRDNOTICE and CRDFF, the two notices of the Windows Card File import: what the import does
// with the cards, and why a file of version 3.1 cannot be merged. Both are modal and centred.
#pragma once

namespace tlv20 {

// Defines the two forms; once per program.
void defineCardfileNotices();
// Shows CRDNOTICE and waits until "&OK" closes it.
void showCardfileNotice();
// Shows CRDFF and waits until "&Ok" closes it.
void showCardfileVersionNotice();

} // namespace tlv20
