// Cards and records for the sync, through the vCard mapping of app/core/vcard.h.
//
// A record going up replaces only what the user changed here: when the server already holds the
// card, each group of properties (the names N and FN, ORG, TITLE, the address read, the phone
// numbers read, the e-mail and X- values that made AddInfo, NOTE, CATEGORIES) is written anew
// only where the record differs from what the server's card reads as; every other property —
// a photo, a birthday, a second address, a fourth phone number, the UID — stays as the server
// has it. A card is checked after the merge: if it would not read back as the record, the
// record's own card (with the server's UID) is written instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/core/categories.h"
#include "app/core/record.h"

namespace tlv::carddav {

// The UID property of a card ("" when it has none).
std::string uidOfCard(std::string_view card);

// What a card becomes here; nullopt when it makes no valid record (no index name: it is kept on
// the server only). A card without a category known here takes `fallbackCategory`.
std::optional<ContactRecord> recordOfCard(std::string_view card, const CategoryNames& names,
                                          std::uint16_t fallbackCategory);

// The synced fields of two records are the same (Version and Mark do not count).
bool sameSyncedFields(const ContactRecord& a, const ContactRecord& b);
// The card of `record` reads as `card` does: the record and the server agree.
bool cardReadsAs(std::string_view card, const ContactRecord& record, const CategoryNames& names);

// The card to PUT for `record`: a new vCard 3.0 card with `uid`, or `serverCard` with the
// record's changes written into it (see above).
std::string cardForRecord(const ContactRecord& record, const CategoryNames& names, const std::string& uid,
                          const std::optional<std::string>& serverCard);

// A fresh UID (a random UUID).
std::string newUid();

} // namespace tlv::carddav
