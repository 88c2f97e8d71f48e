// tolvera-cli: list, search, show, export and import the records of a Tolvera database from a
// terminal or a script (tolvera-cli --help says how).
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    cli::Parsed parsed = cli::parseArguments(args);
    if (!parsed.arguments) {
        std::cerr << "tolvera-cli: " << parsed.error << "\nTry tolvera-cli --help.\n";
        return cli::kBadCommandLine;
    }
    if (parsed.arguments->command == cli::Command::Help) {
        std::cout << cli::kUsage;
        return cli::kDone;
    }
    return cli::run(*parsed.arguments, std::cout, std::cerr);
}
