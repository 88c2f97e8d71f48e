// The index: each record's indexing string from the four index choices, its letter folder, the
// order of the index list, the search over that order (Find Next / Find Previous) and deleting
// every marked record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/accent_fold.h"
#include "app/core/record.h"
#include "app/core/sort_key.h"

namespace tlv {

// The choices of "First Index" to "Fourth Index": 0 Inactive, 1 FirstName, 2 LastName,
// 3 Organization, 4 City, 5 State, 6 ZipCode, 7 Country, 8 Phone, 9 SecondPhone, 10 Fax, 11 Title.
using IndexChoices = std::array<int, 4>;
std::optional<Field> indexChoiceField(int choice); // nullopt for Inactive and unknown numbers

enum class IndexMode { SortedList, Folders };
// The folder mode is given up from this many records on.
constexpr int kFolderModeRecordLimit = 150;

// The chosen members joined by blanks and trimmed. An empty result beeps and falls back to
// Organization, LastName, FirstName; so does, in folder mode, one not starting with a letter
// (with SortFolding::IgnoreAccents, a letter once folded: "\xC4rzte" files under "A").
std::string indexString(const ContactRecord& record, const IndexChoices& choices, IndexMode mode,
                        SortFolding folding = SortFolding::Off);
// The folder of an indexing string: 'A' to 'Z', or 0 when it does not start with a letter
// (folded first with SortFolding::IgnoreAccents).
char folderLetter(std::string_view indexString, SortFolding folding = SortFolding::Off);

struct IndexEntry {
    int record;          // record number
    std::string caption; // indexing string
    char folder;         // folder mode: 'A'..'Z'; 0 in the sorted list
    bool marked = false; // the record is marked (read here, in record order, not by the list's filler)
};
// The record entries of the working view in list order: by caption (the list's lstrcmp order),
// in folder mode first by folder. Equal captions keep record order. SortFolding::IgnoreAccents is
// the order a database may choose instead (its options file, database_options.h).
std::vector<IndexEntry> buildIndex(const Database& db, const IndexChoices& choices, IndexMode mode,
                                   const Progress& progress = {}, SortFolding folding = SortFolding::Off);

// "Search in" choices: 0 "All Fields", then 1 FirstName, 2 LastName, 3 Title, 4 Organization,
// 5 Address, 6 City, 7 State, 8 ZipCode, 9 Country, 10 Phone, 11 Fax, 12 SecondPhone, 13 AddInfo,
// 14 Note.
constexpr int kSearchInAllFields = 0;
extern const std::array<const char*, 15> kSearchInNames;
// The text one choice searches ("All Fields": fourteen members joined by single blanks).
std::string searchedText(const ContactRecord& record, int searchIn);

enum class Direction { Forward, Backward };
struct SearchHit {
    std::size_t position; // in the index order
    int record;
    Field field;        // the field the found text starts in
    std::size_t start;  // offset of the found text in that field
    std::size_t length; // characters of it inside that field
};
// Walks the index order from the entry after (or before) `currentPosition`, wrapping, up to but
// not including the current entry again. `searchFor` is trimmed and compared upper-cased.
// `currentPosition` past the end starts the walk at the first (or last) entry and tests all.
// MatchMode::IgnoreAccents compares accent- and case-folded instead ("Ignore accents").
std::optional<SearchHit> findInIndex(const Database& db, const std::vector<int>& order,
                                     std::size_t currentPosition, std::string_view searchFor,
                                     int searchIn, Direction direction,
                                     const Progress& progress = {},
                                     MatchMode mode = MatchMode::UpperCase);
inline constexpr const char* kTextNotFoundMessage = "Text was not found.";

// The upper-cased "All Fields" text of every record, so that a Find Next over many records does
// not upper-case and join fourteen fields per record again and again. The index window keeps it
// beside its index order: rebuilt with the index, and brought in step through refresh() wherever
// a single record is stored, added, deleted or moved in (the places that remove and add index
// entries). A hit found through it is checked against the record itself.
class SearchTexts {
public:
    void rebuild(const Database& db);
    // Record n's text made anew from the record, after the count is matched to the database (a
    // deleted last record's text goes, a new record's comes). n outside the records only matches
    // the count.
    void refresh(const Database& db, int n);
    std::size_t size() const { return m_texts.size(); }

    struct Text {
        std::string upper;                   // the fourteen fields joined by blanks, upper-cased
        std::array<std::uint32_t, 14> start; // where each field begins in it
    };
    const Text& text(int n) const { return m_texts[std::size_t(n - 1)]; }

private:
    std::vector<Text> m_texts;
};

// The same walk through the texts of `texts`; when they do not cover every record of the
// database (or the match ignores accents) it searches the records themselves.
std::optional<SearchHit> findInIndex(const Database& db, const SearchTexts& texts,
                                     const std::vector<int>& order, std::size_t currentPosition,
                                     std::string_view searchFor, int searchIn, Direction direction,
                                     const Progress& progress = {},
                                     MatchMode mode = MatchMode::UpperCase);

// The Mark Search test: the record's searched text contains `searchFor`, both upper-cased (or
// both folded with MatchMode::IgnoreAccents).
bool recordMatches(const ContactRecord& record, std::string_view searchFor, int searchIn,
                   MatchMode mode = MatchMode::UpperCase);

// Removes every marked record of the working view (the last record moves into the place, which is
// examined again; nothing goes to the undelete buffer). An empty database gets one "New DB"
// record in the working view. Returns the number removed; sets DirtyFlag.
int deleteAllMarked(Database& db);
inline constexpr const char* kDeleteAllMarkedQuestion =
    "Are you absolutely sure you want to delete all the currently marked records?  This operation "
    "cannot be undone.";

} // namespace tlv
