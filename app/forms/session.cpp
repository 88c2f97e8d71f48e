#include "app/forms/session.h"

namespace tlv20 {

Session::Session(std::string directory) : programDirectory(std::move(directory)) {}

std::string Session::programFile(std::string_view name) const {
    return programDirectory + "/" + std::string(name);
}

bool Session::saveGlobalSettings() const {
    return tlv::writeGlobalSettings(programFile(tlv::kGlobalSettingsFile), globalSettings);
}

} // namespace tlv20
