// Merging a Windows Cardfile file into the open database through ZIZED's card file reader: each
// card becomes a record with the index line in Organization and the card text in Note.
#pragma once

#include <optional>
#include <string>

#include "app/core/record.h"

namespace tlv {

enum class CardfileStatus {
    Imported,    // the cards were added and checked
    NoCards,     // the file holds no card: nothing happens (and nothing is said, unless some
                 // empty cards were left out)
    CannotOpen,  // message set
    NotCardFile, // message set
    Version31,   // the window shows its notice about converting the file to 3.0 first
    Failed,      // message set; the database is as it was
};

struct CardfileImportResult {
    CardfileStatus status = CardfileStatus::Failed;
    int added = 0;
    std::optional<std::string> message;
};

// Appends one record per card (Organization = the index line, Note = the text, everything else
// empty, Category 0), then runs the invalid-record check and sets DirtyFlag. A card that reads
// as neither index line nor text (an empty card, or one a file cut short does not hold) is left
// out, and the message says how many were. A card that cannot be read drops every card added and
// leaves the database untouched. Progress counts the cards.
CardfileImportResult importCardfile(Database& db, const std::string& path,
                                    const Progress& progress = {});
std::string emptyCardsMessage(int cards);

// The notice shown before the file dialog (CRDNOTICE), in its three texts.
inline constexpr const char* kCardfileNotice1 =
    "In Window's Card File one enters text free style, while in Tolvera the data is organized by "
    "fields.  Tolvera has no means of deciphering the block of text entered into Window's Card "
    "file.  ";
inline constexpr const char* kCardfileNotice2 =
    "Hence, Tolvera will import the Index line into the organization field, and the block of text "
    "into the note field.  The user can then distribute the information to appropriate fields "
    "using Tolvera's right mouse button inter-field text dragging.";
inline constexpr const char* kCardfileNotice3 =
    "See the help topic on inter-field text dragging to learn more about the functionality of "
    "tolvera's inter-field text dragging.";
// The first text of the window (CRDFF) that refuses a Cardfile 3.1 file.
inline constexpr const char* kCardfile31Notice =
    "The given Windows Card file is formatted according to Version 3.1 which can contain links and "
    "embedded graphics. You need to convert this file to Version 3.0 before you can merge it into "
    "Tolvera:  ";
// Its second text: how to convert it.
inline constexpr const char* kCardfile31Notice2 =
    "Open the file in Windows Card File, choose the \"Save As\" command under the \"File\" menu and "
    "select the file format \"3.0 Card File.\" at the bottom left of the save window.";
inline constexpr const char* kCardfileMergeFailedMessage = "Unable to merge data.";

} // namespace tlv
