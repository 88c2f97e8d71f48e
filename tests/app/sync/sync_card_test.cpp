/*
 * Checks how vCards become contact records and how a changed record is merged back into the card
 * it came from. Most tests read a card with recordOfCard, change a few fields and pass the record
 * and the old card to cardForRecord. They then look for single lines in the result and read it
 * again to compare the synced fields. The merge should touch only the groups of lines whose fields
 * changed, so that data the record cannot hold survives.
 */
#include <gtest/gtest.h>

#include "app/sync/sync_card.h"

using namespace tlv::carddav;
using tlv::ContactRecord;

namespace {

// Categories are numbered from 1 in a record, so 1 is "Friends" and 2 is "Work".
const tlv::CategoryNames kNames = {"Friends", "Work"};

// A card as a phone keeps it: more than the mapping reads.
const std::string kPhoneCard = "BEGIN:VCARD\r\n"
                               "VERSION:3.0\r\n"
                               "UID:phone-1\r\n"
                               "PRODID:-//Phone//EN\r\n"
                               "N:Lee;Ann;;Dr.;\r\n"
                               "FN:Dr. Ann Lee\r\n"
                               "ORG:Acme\r\n"
                               "ADR;TYPE=WORK:;;1 Main St;Oslo;;0150;Norway\r\n"
                               "ADR;TYPE=HOME:;;9 Side St;Bergen;;5003;Norway\r\n"
                               "TEL;TYPE=WORK:111\r\n"
                               "TEL;TYPE=HOME:222\r\n"
                               "TEL;TYPE=FAX:333\r\n"
                               "TEL;TYPE=CELL:444\r\n"
                               "EMAIL:ann@acme.example\r\n"
                               "BDAY:1980-04-01\r\n"
                               "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n"
                               " AAAQABAAD\r\n"
                               "REV:2024-01-01T00:00:00Z\r\n"
                               "CATEGORIES:Friends\r\n"
                               "END:VCARD\r\n";

// A card that makes no record is reported as a failure, but the test goes on with a blank record
// instead of reading an empty optional.
ContactRecord recordOf(const std::string& card) {
    std::optional<ContactRecord> r = recordOfCard(card, kNames, 1);
    EXPECT_TRUE(r);
    return r.value_or(ContactRecord{});
}

// Matches through the end of a line, so a value with more text after it does not count. The start
// is not checked. A folded line has to be given with its inner line break, as for the photo.
bool has(const std::string& card, const std::string& line) {
    return card.find(line + "\r\n") != std::string::npos;
}

} // namespace

TEST(SyncCard, AChangeReplacesOnlyWhatItChanged) {
    ContactRecord record = recordOf(kPhoneCard);
    // The only change. The work number has to be replaced, while the mobile number, which has no
    // field in the record, stays.
    record.Phone = "999";
    const std::string merged = cardForRecord(record, kNames, "ignored", kPhoneCard);
    EXPECT_TRUE(sameSyncedFields(recordOf(merged), record));
    // Untouched groups stay byte for byte, and what has no field here stays.
    for (const char* kept : {"UID:phone-1", "N:Lee;Ann;;Dr.;", "FN:Dr. Ann Lee", "ORG:Acme",
                             "ADR;TYPE=HOME:;;9 Side St;Bergen;;5003;Norway", "TEL;TYPE=CELL:444", "BDAY:1980-04-01",
                             "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n AAAQABAAD", "EMAIL:ann@acme.example",
                             "CATEGORIES:Friends", "ADR;TYPE=WORK:;;1 Main St;Oslo;;0150;Norway"})
        EXPECT_TRUE(has(merged, kept)) << kept << " in\n" << merged;
    // The numbers that made the phone fields are written anew; the stale REV goes.
    EXPECT_TRUE(has(merged, "TEL;TYPE=WORK,VOICE:999"));
    EXPECT_FALSE(has(merged, "TEL;TYPE=WORK:111"));
    EXPECT_FALSE(has(merged, "REV:2024-01-01T00:00:00Z"));
    // The UID passed in is for cards that have none; here the card keeps its own.
    EXPECT_EQ(merged.find("UID:ignored"), std::string::npos);
}

// The record's city comes from the work address, so changing it replaces that whole ADR line and
// leaves the home address alone. The phone fields are unchanged, so their lines stay as they were.
TEST(SyncCard, TheAddressReadIsReplacedAndTheOtherKept) {
    ContactRecord record = recordOf(kPhoneCard);
    record.City = "Trondheim";
    record.Note = "met at the fair";
    record.Category = 2;
    const std::string merged = cardForRecord(record, kNames, "x", kPhoneCard);
    EXPECT_TRUE(sameSyncedFields(recordOf(merged), record));
    EXPECT_FALSE(has(merged, "ADR;TYPE=WORK:;;1 Main St;Oslo;;0150;Norway"));
    EXPECT_TRUE(has(merged, "ADR;TYPE=HOME:;;9 Side St;Bergen;;5003;Norway"));
    EXPECT_TRUE(has(merged, "NOTE:met at the fair"));
    EXPECT_TRUE(has(merged, "CATEGORIES:Work"));
    EXPECT_TRUE(has(merged, "TEL;TYPE=WORK:111"));
}

TEST(SyncCard, AVersion4CardKeepsWhatItHas) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:peer-1\r\nBDAY:1990-01-01\r\nFN:Zo\xC3\xAB Quinn\r\n"
                             "N:Quinn;Zo\xC3\xAB;;;\r\nTEL;TYPE=cell:+1 555 0100\r\nEND:VCARD\r\n";
    ContactRecord record = recordOf(card);
    record.City = "Leeds";
    const std::string merged = cardForRecord(record, kNames, "x", card);
    EXPECT_TRUE(has(merged, "BDAY:1990-01-01")) << merged;
    EXPECT_TRUE(has(merged, "TEL;TYPE=cell:+1 555 0100")) << merged;
    // The card had no address, so a new line is added. The city is the fourth of the seven parts,
    // after three empty ones.
    EXPECT_TRUE(has(merged, "ADR;TYPE=work:;;;Leeds;;;")) << merged;
    EXPECT_TRUE(sameSyncedFields(recordOf(merged), record));
}

// Cards the merge does not take apart are written whole, keeping the server's UID.
TEST(SyncCard, OtherCardsAreWrittenWholeWithTheirUid) {
    // The note is quoted-printable with a soft line break, so one value runs over two lines
    // without the leading blank of a folded line.
    const std::string v21 = "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:old-1\r\nN:Lee;Ann\r\nNOTE;ENCODING=QUOTED-PRINTABLE:a=\r\nb\r\nEND:VCARD\r\n";
    ContactRecord record = recordOf(v21);
    record.Phone = "5";
    const std::string card = cardForRecord(record, kNames, "new-1", v21);
    EXPECT_TRUE(has(card, "VERSION:3.0"));
    EXPECT_TRUE(has(card, "UID:old-1"));
    EXPECT_TRUE(sameSyncedFields(recordOf(card), record));

    // Without an old card the UID passed in is used.
    const std::string fresh = cardForRecord(record, kNames, "new-1", std::nullopt);
    EXPECT_TRUE(has(fresh, "UID:new-1"));
    EXPECT_EQ(uidOfCard(fresh), "new-1");
}

// A record needs a name to be listed under. A formatted name of digits only, with an empty N, is
// not enough, and neither is a phone number.
TEST(SyncCard, CardsWithoutAnIndexNameMakeNoRecord) {
    for (const char* card : {"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:123\r\nN:;;;;\r\nEND:VCARD\r\n",
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:555\r\nEND:VCARD\r\n"})
        EXPECT_FALSE(recordOfCard(card, kNames, 1)) << card;
    const std::string unknownCategory = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nCATEGORIES:VIP\r\nEND:VCARD\r\n";
    // The last argument is the category for a card whose own is not in the list. "VIP" is unknown,
    // so 4 is taken as given, while 0 is no category and becomes 1.
    EXPECT_EQ(recordOfCard(unknownCategory, kNames, 4)->Category, 4);
    EXPECT_EQ(recordOfCard(unknownCategory, kNames, 0)->Category, 1);
}

TEST(SyncCard, NewUidsAreUuids) {
    const std::string a = newUid();
    // A UUID has 32 hex digits and 4 hyphens. Position 14 follows 8 digits, a hyphen, 4 digits and
    // a hyphen, and holds the version, which is 4 for a random one.
    EXPECT_EQ(a.size(), 36u);
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(a, newUid());
}
