/*
 * Builds file paths in the program directory and writes the global settings there, but only when
 * their list has its full number of items.
 */
#include "app/forms/session.h"

namespace tlv20 {

Session::Session(std::string directory) : programDirectory(std::move(directory)) {}

std::string Session::programFile(std::string_view name) const {
    return programDirectory + "/" + std::string(name);
}

bool Session::saveGlobalSettings() const {
    if (globalSettings.size() != tlv::kGlobalSettingsItems) return false;
    return tlv::writeChoiceListFile(programFile(tlv::kGlobalSettingsFile), globalSettings);
}

} // namespace tlv20
