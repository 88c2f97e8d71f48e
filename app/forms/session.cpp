#include "app/forms/session.h"

#include "platform/module.h"

namespace tlv20 {

Session::Session(std::string directory) : programDirectory(std::move(directory)) {}

std::string Session::programFile(std::string_view name) const {
    return platform::joinPath(programDirectory, std::string(name));
}

} // namespace tlv20
