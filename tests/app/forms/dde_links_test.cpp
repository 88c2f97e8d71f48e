// The main window as a DDE source ("Tolvera", topic "Info", one item per record field) seen
// from another program: Copy Link's link followed by tools/ddeclient as the field is edited and
// as the records change, the window's other controls out of reach, and a peer that stops
// answering leaving the window free.
#include "tests/app/forms/contact_book_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "host/dde_links.h"
#include "platform/keys.h"
#include "tests/support/child_process.h"

using namespace booktest;
using namespace std::chrono_literals;

namespace {

// tools/ddeclient in a process of its own, its output read line by line while this program
// serves its DDE work.
class DdeClient {
public:
    explicit DdeClient(std::vector<std::string> args) {
        args.insert(args.begin(), DDECLIENT);
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        m_out = out[0];
        m_process.start(args, out[1]);
        close(out[1]);
    }
    ~DdeClient() {
        m_process.stop();
        if (m_out >= 0) close(m_out);
    }
    // The next line it prints (a field emptied prints an empty one); nullopt when none comes
    // within 10 s.
    std::optional<std::string> line() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::size_t end = m_buffer.find('\n'); end != std::string::npos) {
                std::string l = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                return l;
            }
            pollfd fd{m_out, POLLIN, 0};
            if (poll(&fd, 1, 5) > 0) {
                char b[256];
                ssize_t n = read(m_out, b, sizeof b);
                if (n <= 0) return std::nullopt;
                m_buffer.append(b, std::size_t(n));
            }
            host::dde::pump(0);
        }
        return std::nullopt;
    }
    // Lines until one is `wanted`; false when it does not come.
    bool waitFor(const std::string& wanted) {
        for (std::optional<std::string> l = line(); l; l = line())
            if (*l == wanted) return true;
        return false;
    }

private:
    testsupport::ChildProcess m_process;
    int m_out = -1;
    std::string m_buffer;
};

// Runs ddeclient to its end while serving; its exit status.
int runClient(std::vector<std::string> args) {
    args.insert(args.begin(), DDECLIENT);
    testsupport::ChildProcess client;
    client.start(args);
    for (int i = 0; i < 2000; ++i) {
        host::dde::pump(5);
        int status = client.wait(0ms);
        if (status >= 0) return status;
    }
    return -1;
}

} // namespace

class DdeLinksTest : public ContactBookTest {
protected:
    void startBook() {
        tlv::ContactRecord ann = person("Ann", "Lee", "Acme");
        ann.City = "Lyon";
        tlv::ContactRecord bob = person("Bob", "Smith");
        bob.City = "Bergen";
        start(writeDatabase("BOOK.TDB", {ann, bob}));
        ASSERT_TRUE(started());
    }
};

TEST_F(DdeLinksTest, CopyLinkOfCityIsFollowedByAnotherProgram) {
    startBook();
    clickField("City");
    testdisplay::pressKey('I', testdisplay::Control);
    const std::string link = host::Clipboard::GetText(host::Clipboard::vbCFLink);
    EXPECT_EQ(link, "Tolvera|Info!City");
    EXPECT_EQ(host::Clipboard::GetText(), "Tolvera|Info!City") << "as text too, for other programs";

    // The link pasted into another program: it shows the record's city and follows it.
    DdeClient client({"advise-link", link});
    EXPECT_EQ(client.line(), "Lyon");
    clearField("City");
    typeInto("City", "Paris");
    EXPECT_TRUE(client.waitFor("Paris"));
    choose("mnuNext");
    EXPECT_TRUE(client.waitFor("Bergen")) << "the link follows the record shown";

    clickField("Country");
    choose("mnuCopyLink");
    EXPECT_EQ(host::Clipboard::GetText(host::Clipboard::vbCFLink), "Tolvera|Info!Country");
}

TEST_F(DdeLinksTest, OnlyTheRecordFieldsAreServedAndNoneIsSet) {
    startBook();
    EXPECT_EQ(runClient({"request", "Tolvera", "Info", "FirstName"}), 0);
    EXPECT_EQ(runClient({"request", "Tolvera", "Info", "Comm"}), 1);
    EXPECT_EQ(runClient({"poke", "Tolvera", "Info", "Comm", "DelCREC"}), 1);
    EXPECT_EQ(runClient({"poke", "Tolvera", "Info", "City", "Nowhere"}), 1);
    EXPECT_EQ(session().RecordCount(), 2);
    EXPECT_EQ(text("City"), "Lyon");
}

// A program that made its link and then stopped reading: the changes it is sent pile up, and
// the window goes on, answering others.
TEST_F(DdeLinksTest, APeerThatStopsAnsweringDoesNotHoldTheWindow) {
    startBook();
    DdeClient stalled({"advise", "Tolvera", "Info", "Note", "--stall"});
    ASSERT_EQ(stalled.line(), "") << "the note is empty";
    ASSERT_EQ(stalled.line(), "stalled");
    const std::string page(4000, 'x');
    for (int i = 0; i < 400; ++i) {
        host::setProperty(control("Note"), "Text", page + std::to_string(i));
        host::dde::pump(0);
    }
    DdeClient other({"advise", "Tolvera", "Info", "Note", "--count", "1"});
    EXPECT_EQ(other.line(), page + "399");
    host::setProperty(control("Note"), "Text", std::string("done"));
    EXPECT_TRUE(other.waitFor("done"));
}
