// libFuzzer target: Program Manager's command strings ("[CreateGroup(...)][AddItem(...)]"),
// executed through a conversation as the setup program sends them. Whatever the command,
// everything it makes stays inside the applications folder, as desktop entries and group
// folders with names of one component.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dde.h"
#include "tests/support/fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using platform::dde::Conversation;

const fuzzsupport::ScratchFolder g_desktop("progman-desktop");
const fuzzsupport::ScratchFolder g_data("progman-data");

std::unique_ptr<Conversation> startConversation() {
    setenv("TOLVERA_DESKTOP_DIR", g_desktop.path().c_str(), 1);
    setenv("XDG_DATA_HOME", g_data.path().c_str(), 1);
    platform::dde::startProgramManager();
    return Conversation::connect("PROGMAN", "PROGMAN", 2000);
}

// Only "applications" in the data folder, and in it only group folders holding files.
void checkWhatWasMade() {
    for (const auto& entry : fs::directory_iterator(g_data.path()))
        fuzzsupport::require(entry.path().filename() == "applications",
                             "something made outside the applications folder");
    const fs::path applications = g_data.file("applications");
    if (!fs::exists(applications)) return;
    for (const auto& group : fs::directory_iterator(applications)) {
        fuzzsupport::require(group.is_directory() && !group.is_symlink(), "a group that is no folder");
        for (const auto& item : fs::directory_iterator(group.path()))
            fuzzsupport::require(item.is_regular_file() && !item.is_symlink(), "an item that is no file");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::unique_ptr<Conversation> conversation = startConversation();
    if (!conversation || !conversation->connected()) conversation = startConversation();
    fuzzsupport::require(conversation && conversation->connected(), "Program Manager is not served");
    conversation->execute(std::string(reinterpret_cast<const char*>(data), size), 2000);
    checkWhatWasMade();
    std::error_code ignored;
    fs::remove_all(g_data.file("applications"), ignored);
    return 0;
}
