// The sync's password in the desktop's secret service (GNOME Keyring, KWallet...) through
// libsecret, stored under the address book's address and the user name. Where there is no
// secret service (no desktop session, a terminal over ssh), nothing is stored: the password is
// asked each time, and it is never written anywhere else.
#pragma once

#include <optional>
#include <string>

namespace tlv::carddav {

// A secret service answers on the session bus.
bool secretServiceAvailable();
std::optional<std::string> storedPassword(const std::string& url, const std::string& user);
// False when it could not be stored.
bool storePassword(const std::string& url, const std::string& user, const std::string& password);
void forgetPassword(const std::string& url, const std::string& user);

} // namespace tlv::carddav
