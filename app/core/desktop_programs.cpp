#include "app/core/desktop_programs.h"

#include "platform/strings.h"

namespace tlv {

namespace {

// The calculators of the usual desktops, the one most likely to be there first.
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc",         "galculator",
                                        "mate-calc",        "qalculate-gtk", "xcalc"};

bool sameName(const std::string& a, const char* b) {
    return lstrcmpi(a.c_str(), b) == 0;
}

// A folder as one word of a command line; a quote inside it cannot be written.
std::string quoted(const std::string& folder) {
    std::string word = "\"";
    for (char c : folder)
        if (c != '"') word += c;
    return word + "\"";
}

} // namespace

std::vector<std::string> toolbarProgramCommands(ToolbarProgram program, const std::string& setting,
                                                const std::string& folder) {
    std::vector<std::string> commands;
    if (!setting.empty()) commands.push_back(setting);
    if (program == ToolbarProgram::FileManager && sameName(setting, "WINFILE.EXE"))
        commands.push_back("xdg-open " + quoted(folder.empty() ? "." : folder));
    if (program == ToolbarProgram::Calculator && sameName(setting, "CALC.EXE"))
        commands.insert(commands.end(), std::begin(kCalculators), std::end(kCalculators));
    return commands;
}

} // namespace tlv
