// The programs of the toolbar's File Manager and Calculator buttons. The settings name them as
// the original did ("WINFILE.EXE", "CALC.EXE"); a Linux desktop has neither, so while a setting
// still names the original program it also stands for the desktop's own: the folder opened with
// xdg-open, a calculator found on PATH. A program the user named is started as named, alone.
#pragma once

#include <string>
#include <vector>

namespace tlv {

enum class ToolbarProgram { FileManager, Calculator };

// The command lines to try in order until one starts: the setting first, then, while the
// setting is the original's default, the desktop's programs. `folder` is what a file manager
// opens (the open database's folder, or the program directory).
std::vector<std::string> toolbarProgramCommands(ToolbarProgram program, const std::string& setting,
                                                const std::string& folder);

} // namespace tlv
