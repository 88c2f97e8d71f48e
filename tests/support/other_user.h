// A second user of the machine for tests of what another user may reach: made with useradd when
// the tests run as root and removed again when the object goes. Without root (or useradd)
// available() is false and why() tells the reason, for GTEST_SKIP.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

class OtherUser {
public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

    bool available() const { return m_uid != uid_t(-1); }
    const std::string& why() const { return m_why; }
    uid_t uid() const { return m_uid; }

    // Runs `body` in a forked child that has become this user; its result as the exit status,
    // -1 when it did not end within `limit`.
    int run(const std::function<int()>& body, std::chrono::milliseconds limit) const;

private:
    std::string m_name;
    std::string m_why;
    uid_t m_uid = uid_t(-1);
    gid_t m_gid = gid_t(-1);
};

} // namespace testsupport
