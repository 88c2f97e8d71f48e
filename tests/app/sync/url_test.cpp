#include <gtest/gtest.h>

#include "app/sync/http_client.h"
#include "app/sync/url.h"

using namespace tlv::carddav;

TEST(SyncUrl, UsersAddressIsCheckedBeforeAnythingIsSent) {
    std::string problem;
    EXPECT_FALSE(parseUrl("https://alice:secret@dav.example.org/", &problem));
    EXPECT_NE(problem.find("user name"), std::string::npos);
    EXPECT_FALSE(parseUrl("ftp://dav.example.org/", &problem));
    EXPECT_FALSE(parseUrl("https://", &problem));
    EXPECT_FALSE(parseUrl("https://dav.example.org/a b/", &problem));

    std::optional<Url> url = parseUrl("HTTPS://DAV.Example.org/Book/");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host, "dav.example.org");
    EXPECT_EQ(url->port, 443);
    EXPECT_EQ(url->path, "/Book/");
    EXPECT_TRUE(parseUrl("http://[::1]:5232/")->isLoopback());
    EXPECT_TRUE(parseUrl("http://127.0.0.1:5232/")->isLoopback());
    EXPECT_FALSE(parseUrl("http://localhost:5232/")->isLoopback()); // a name may resolve anywhere
}

TEST(SyncUrl, PlainHttpOnlyToThisComputerUnlessAllowed) {
    HttpClient strict({"alice", "pw"}, {});
    EXPECT_FALSE(strict.refusal(*parseUrl("https://dav.example.org/")));
    EXPECT_FALSE(strict.refusal(*parseUrl("http://127.0.0.1:5232/")));
    EXPECT_TRUE(strict.refusal(*parseUrl("http://dav.example.org/")));
    HttpResponse refused = strict.send({"PROPFIND", *parseUrl("http://dav.example.org/"), {}, ""});
    EXPECT_EQ(refused.failure, TransportFailure::Refused);
    EXPECT_EQ(strict.requestCount(), 0);

    HttpClient allowed({"alice", "pw"}, {PlainHttp::Allowed});
    EXPECT_FALSE(allowed.refusal(*parseUrl("http://dav.example.org/")));
}

// The hrefs a server answers with are outside input: only cards right inside the address book
// are ever read, written or deleted.
TEST(SyncUrl, OnlyHrefsInsideTheAddressBookAreMembers) {
    const Url book = *parseUrl("https://dav.example.org/alice/book/");
    const std::string collection = normalisedPath(book.path);
    struct Case {
        const char* href;
        bool member;
    } cases[] = {
        {"/alice/book/a1.vcf", true},
        {"a1.vcf", true},
        {"https://dav.example.org/alice/book/a%2Db.vcf", true},
        {"/alice/book/", false},
        {"/alice/book/sub/x.vcf", false},
        {"/alice/book/sub/", false},
        {"/alice/book/../other/x.vcf", false},
        {"/alice/book/%2E%2E/other/x.vcf", false},
        {"/alice/bookish/x.vcf", false},
        {"https://evil.example.net/alice/book/x.vcf", false},
    };
    for (const Case& c : cases) {
        std::optional<Url> url = resolveUrl(book, c.href);
        const bool member = url && url->sameOrigin(book) && isMemberPath(collection, normalisedPath(url->path));
        EXPECT_EQ(member, c.member) << c.href;
    }
    EXPECT_EQ(normalisedPath("/a/%7ealice/%2fx"), "/a/~alice/%2Fx");
}
