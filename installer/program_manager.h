// The setup program's conversation with Program Manager over DDE ("Progman" | "ProgMan"): the
// group list, then the group and its items.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::dde {
class Conversation;
}

namespace installer {

class ProgramManager {
public:
    // Null when Program Manager cannot be reached.
    static std::unique_ptr<ProgramManager> connect();
    ~ProgramManager();

    // The group names (the answer to "Groups", one per line); nullopt when it refuses.
    std::optional<std::vector<std::string>> groups();
    bool showGroup(const std::string& group);
    bool addItem(const std::string& command, const std::string& title);

private:
    explicit ProgramManager(std::unique_ptr<platform::dde::Conversation> conversation);
    std::unique_ptr<platform::dde::Conversation> m_conversation;
};

// A command argument as Program Manager reads it: plain, or in double quotes (doubled inside)
// when it holds a character of the command syntax, so that a name can never add a command.
std::string commandArgument(const std::string& text);

} // namespace installer
