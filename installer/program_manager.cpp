/*
 * Holds a DDE conversation with Program Manager and turns calls into its requests and commands.
 * Objects come from connect alone, which makes one only when the conversation exists, so the
 * methods use it unchecked. Names and command lines pass through commandArgument before they enter
 * a command string.
 */
#include "installer/program_manager.h"

#include "platform/dde.h"

namespace installer {

ProgramManager::ProgramManager(std::unique_ptr<platform::dde::Conversation> conversation)
    : m_conversation(std::move(conversation)) {}

// Defined here because the header only declares Conversation, and unique_ptr needs the full type
// to delete it.
ProgramManager::~ProgramManager() = default;

std::unique_ptr<ProgramManager> ProgramManager::connect() {
    auto conversation = platform::dde::Conversation::connect("Progman", "ProgMan");
    if (!conversation) return nullptr;
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<ProgramManager>(new ProgramManager(std::move(conversation)));
}

std::optional<std::vector<std::string>> ProgramManager::groups() {
    const std::optional<std::string> answer = m_conversation->request("Groups");
    if (!answer) return std::nullopt;
    // Each CR ends a name; the LF after it is dropped.
    std::vector<std::string> names;
    std::string name;
    for (char c : *answer) {
        if (c == '\r') {
            names.push_back(name);
            name.clear();
        } else if (c != '\n') {
            name += c;
        }
    }
    // Keeps a last name that has no CR after it. An empty answer gives an empty list, unlike a
    // refused request.
    if (!name.empty()) names.push_back(name);
    return names;
}

bool ProgramManager::showGroup(const std::string& group) {
    return m_conversation->execute("[ShowGroup(" + commandArgument(group) + ",1)]");
}

// Program Manager adds an item to its active group, so showGroup has to come first.
bool ProgramManager::addItem(const std::string& command, const std::string& title) {
    return m_conversation->execute("[AddItem(" + commandArgument(command) + "," + commandArgument(title) + ")]");
}

std::string commandArgument(const std::string& text) {
    // Empty text and blanks at either end also need quotes, or they would be lost. The text a "b"
    // is sent as "a ""b""".
    const bool plain = !text.empty() && text.find_first_of(",()[]\"") == std::string::npos && text.front() != ' ' &&
                       text.back() != ' ';
    if (plain) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace installer
