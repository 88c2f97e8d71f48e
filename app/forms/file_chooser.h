// SFile, the program's own file window: a name for a file of the program directory, chosen from
// the files that match a pattern or typed.
#pragma once

#include <string>
#include <string_view>

namespace tlv20 {

enum class FileChoice { Open, Save };

// Defines the window; once per program.
void defineFileChooser();

// Shows the window with `caption` over the files of `directory` matching `pattern` ("*.VOF").
// The answer is `directory` + "/" + the name with the pattern's extension in place of its own;
// "" when the user cancelled or gave no name. A "." typed into the name box beeps and is refused.
std::string chooseFile(std::string_view caption, std::string_view pattern, FileChoice choice,
                       const std::string& directory);

} // namespace tlv20
