#include "app/sync/password_store.h"

#include <libsecret/secret.h>
#include <strings.h>

#include <cstdlib>
#include <filesystem>

namespace tlv::carddav {

namespace {

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "org.tolvera.CardDAV",
        SECRET_SCHEMA_NONE,
        {{"url", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &kSchema;
}

// A session bus to ask: without one, libsecret would try to start a bus of its own.
bool haveSessionBus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

} // namespace

bool secretServiceAvailable() {
    if (!haveSessionBus())
        return false;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    g_object_unref(service);
    return true;
}

std::optional<std::string> storedPassword(const std::string& url, const std::string& user) {
    if (!haveSessionBus())
        return std::nullopt;
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "url", url.c_str(), "user", user.c_str(), nullptr);
    if (error)
        g_error_free(error);
    if (!secret)
        return std::nullopt;
    std::string password(secret);
    secret_password_free(secret);
    return password;
}

bool storePassword(const std::string& url, const std::string& user, const std::string& password) {
    if (!haveSessionBus())
        return false;
    GError* error = nullptr;
    const std::string label = "Tolvera sync: " + user + " at " + url;
    const gboolean stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       password.c_str(), nullptr, &error, "url", url.c_str(), "user",
                                                       user.c_str(), nullptr);
    if (error)
        g_error_free(error);
    return stored;
}

void forgetPassword(const std::string& url, const std::string& user) {
    if (!haveSessionBus())
        return;
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "url", url.c_str(), "user", user.c_str(), nullptr);
    if (error)
        g_error_free(error);
}

} // namespace tlv::carddav
