/*
 * Checks how CardDAV answers are read and how request bodies are written. The answers are literal
 * XML given to parseMultistatus and isDavError, and the bodies are searched for the escaped text
 * they should contain. An answer that is not a well-formed multistatus in the DAV: namespace gives
 * no result at all, rather than a partial one.
 */
#include <gtest/gtest.h>

#include "app/sync/dav_xml.h"

using namespace tlv::carddav;

TEST(DavXml, MultistatusIsReadByNamespaceNotPrefix) {
    const std::string xml =
        "<?xml version='1.0'?><x:multistatus xmlns:x='DAV:' xmlns:c='urn:ietf:params:xml:ns:carddav'>"
        "<x:sync-token>tok-2</x:sync-token>"
        "<x:response><x:href>/b/1.vcf</x:href><x:propstat><x:prop><x:getetag>\"e1\"</x:getetag>"
        "<c:address-data>BEGIN:VCARD&#13;\nEND:VCARD</c:address-data></x:prop>"
        "<x:status>HTTP/1.1 200 OK</x:status></x:propstat>"
        "<x:propstat><x:prop><x:displayname/></x:prop><x:status>HTTP/1.1 404 Not Found</x:status></x:propstat>"
        "</x:response>"
        "<x:response><x:href>/b/2.vcf</x:href><x:status>HTTP/1.1 404 Not Found</x:status></x:response>"
        "<x:response><x:href>/b/</x:href><x:propstat><x:prop><x:resourcetype><x:collection/><c:addressbook/>"
        "</x:resourcetype></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>"
        "<other:response xmlns:other='urn:not-dav'><x:href>/b/3.vcf</x:href></other:response>"
        "</x:multistatus>";
    std::optional<Multistatus> m = parseMultistatus(xml);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->syncToken, "tok-2");
    // There are four response elements, but the last is in another namespace and does not count,
    // although its href is a DAV: one.
    ASSERT_EQ(m->responses.size(), 3u);
    EXPECT_EQ(m->responses[0].etag, "\"e1\"");
    // The carriage return is written as &#13; because an XML parser turns a literal CR LF into a
    // single LF.
    EXPECT_EQ(m->responses[0].addressData, "BEGIN:VCARD\r\nEND:VCARD");
    EXPECT_EQ(m->responses[1].status, 404);
    EXPECT_FALSE(m->responses[1].etag);
    EXPECT_TRUE(m->responses[2].isAddressBook);
    EXPECT_TRUE(m->responses[2].isCollection);
}

TEST(DavXml, DocumentsWithADoctypeOrOfAnotherKindAreRefused) {
    // The first entry would be a valid multistatus but for its doctype, whose entity b would
    // expand to 50 letters.
    const char* refused[] = {
        "<?xml version='1.0'?><!DOCTYPE m [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;'>]>"
        "<multistatus xmlns='DAV:'><response><href>&b;</href></response></multistatus>",
        "<multistatus><response><href>/x</href></response></multistatus>", // not in DAV:
        "<html><body>Gateway Timeout</body></html>",
        "",
        "<multistatus xmlns='DAV:'><response>",
    };
    for (const char* xml : refused)
        EXPECT_FALSE(parseMultistatus(xml)) << xml;
    EXPECT_TRUE(isDavError("<D:error xmlns:D='DAV:'><D:valid-sync-token/></D:error>", "valid-sync-token"));
    EXPECT_FALSE(isDavError("<D:error xmlns:D='DAV:'><D:number-of-matches-within-limits/></D:error>", "valid-sync-token"));
}

TEST(DavXml, RequestBodiesEscapeWhatTheyCarry) {
    EXPECT_NE(syncCollectionBody("a<b&\"c").find("<D:sync-token>a&lt;b&amp;&quot;c</D:sync-token>"), std::string::npos);
    const std::string multiget = multigetBody({"/b/1.vcf", "/b/x&y.vcf"});
    EXPECT_NE(multiget.find("<D:href>/b/1.vcf</D:href><D:href>/b/x&amp;y.vcf</D:href>"), std::string::npos);
    // A multistatus without any response is still a valid answer, for instance when nothing has
    // changed.
    EXPECT_TRUE(parseMultistatus("<?xml version='1.0'?><D:multistatus xmlns:D='DAV:'/>"));
}
