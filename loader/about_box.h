// The About box of the contact book, which the loader shows when the contact book asks for it
// (the desktop property "AboutDialog"): the product, its version, and the user and company the
// setup program wrote into WIN.INI, in a 3D frame.
#pragma once

namespace loader {

// Shows the box until the user closes it.
void showAboutBox();

} // namespace loader
