// SFile ("Save/Load"), the program's own file window for the files it keeps in its directory: a
// list of the files that match a pattern, a name box and the confirm and "&Cancel" buttons. The
// name is a plain file name in that directory: "." (and a path separator) typed into the box is
// refused with a beep, and the pattern's extension replaces the name's.
#pragma once

#include <string>
#include <string_view>

namespace tlv20 {

enum class ChooseFor { Open, Save };

// Defines the form; once per program.
void defineFileChooser();

// Shows the window modally, centred, with `caption`, the files of `directory` that match
// `pattern` ("*.ELF") and "&Open" or "&Save". The chosen file: directory + "/" + the name with the
// pattern's extension; "" when cancelled.
std::string chooseFile(const std::string& directory, ChooseFor purpose, std::string_view caption,
                       std::string_view pattern);

// The name typed or chosen, with the pattern's extension in place of its own ("Ann.txt" and
// "*.ELF" give "Ann.ELF"); "" for a name that is no plain file name.
std::string nameWithExtension(std::string_view name, std::string_view pattern);

} // namespace tlv20
