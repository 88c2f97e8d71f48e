/*
 * Makes a system account by running useradd, keeps its ids for run(), and removes it by name in
 * the destructor. Wherever the constructor gives up, it leaves a reason and an empty name, so the
 * destructor has nothing to remove.
 */
#include "tests/support/other_user.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace testsupport {

OtherUser::OtherUser() {
    if (geteuid() != 0) {
        m_why = "a second user can be made only by root";
        return;
    }
    const std::string useradd = findProgram("useradd").empty() ? "/usr/sbin/useradd" : findProgram("useradd");
    if (access(useradd.c_str(), X_OK) != 0) {
        m_why = "useradd is not installed";
        return;
    }
    // The process id gives test programs that run side by side different names.
    m_name = "tlvtest" + std::to_string(getpid());
    int status = -1;
    runProgram({useradd, "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_name},
               std::chrono::seconds(20), status);
    const passwd* entry = status == 0 ? getpwnam(m_name.c_str()) : nullptr;
    if (!entry) {
        m_why = "useradd could not make a user";
        m_name.clear();
        return;
    }
    m_uid = entry->pw_uid;
    m_gid = entry->pw_gid;
}

OtherUser::~OtherUser() {
    if (m_name.empty()) return;
    const std::string userdel = findProgram("userdel").empty() ? "/usr/sbin/userdel" : findProgram("userdel");
    int status = -1;
    runProgram({userdel, m_name}, std::chrono::seconds(20), status);
}

int OtherUser::run(const std::function<int()>& body, std::chrono::milliseconds limit) const {
    return runForked(
        [&] {
            // The groups go before the user, since setuid takes away the right to change them; a
            // failed switch ends with 99 and the body never runs.
            if (setgroups(0, nullptr) != 0 || setgid(m_gid) != 0 || setuid(m_uid) != 0) return 99;
            return body();
        },
        limit);
}

} // namespace testsupport
