// Settings lists as the choice list keeps them: rows described as data, made into REDEDU items,
// and the list file (a 16-bit row count, then one item record per row) written and read as the
// list control's SaveList and LoadList do.
//
// A list read from a file is checked against its table of defaults before anything reads a
// value from it: the row count must fit the list's rule and every row at a position the table
// gives must have the table's item type. A list that fails either test is replaced by its
// defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory.h"
#include "platform/types.h"

namespace tlv {

enum class SettingType { Folder, Separator, Text, Boolean, Choice, FileName };

constexpr std::uint32_t kRed = 0x0000FF;  // RGB(255, 0, 0)
constexpr std::uint32_t kBlue = 0xFF0000; // RGB(0, 0, 255)

struct SettingRow {
    SettingType type = SettingType::Text;
    std::string caption;
    std::string text;       // Text: the text; FileName: the file; Choice: the delimited choices
    std::string mask;       // FileName: description, NUL, pattern, two NULs
    int value = 0;          // Boolean: 1 or 0; Choice: the selection
    std::uint32_t colour = 0; // Folder and Separator
    int level = 0;
    bool hidden = false;
};

// The REDEDU item type of a row (CIT_LABEL for folders and separators).
SHORT itemTypeOf(SettingType type);
// A new item made through CI_CreateItem, as the list's item API makes it.
HGLOBAL makeSettingItem(const SettingRow& row);

// The rows of a choice list as app/core reads and changes them, wherever they are: a ChoiceList
// of app/core's own, or the rows a window shows, which its form gives through the RededuList3D's
// host properties (ListCount, List, InsertList, Remove). app/core needs no window for either.
// Each row holds a REDEDU item, which the rows own.
class ChoiceRows {
public:
    virtual ~ChoiceRows() = default;
    virtual std::size_t size() const = 0;
    virtual HGLOBAL item(std::size_t i) const = 0;
    // The rows take `item`: at the end, or in row i in place of its item, which they destroy.
    virtual void append(HGLOBAL item) = 0;
    virtual void replace(std::size_t i, HGLOBAL item) = 0;

    // Values by position; "" / 0 for a row of another type.
    std::string text(std::size_t i) const;     // Text
    std::string fileName(std::size_t i) const; // FileName
    int boolean(std::size_t i) const;          // Boolean
    int selection(std::size_t i) const;        // Choice
    std::string selectedChoice(std::size_t i) const;
    SHORT itemType(std::size_t i) const;
    // Gives a text or file name row a new value, its other attributes kept.
    void setText(std::size_t i, std::string_view text);
    void setFileName(std::size_t i, std::string_view file);
    void setBoolean(std::size_t i, int value);
    void setSelection(std::size_t i, int selection);
};

// The items of one list, destroyed with it.
class ChoiceList final : public ChoiceRows {
public:
    ChoiceList() = default;
    explicit ChoiceList(const std::vector<SettingRow>& rows);
    ~ChoiceList() override;
    ChoiceList(ChoiceList&& other) noexcept;
    ChoiceList& operator=(ChoiceList&& other) noexcept;
    ChoiceList(const ChoiceList&) = delete;
    ChoiceList& operator=(const ChoiceList&) = delete;

    std::size_t size() const override { return m_items.size(); }
    HGLOBAL item(std::size_t i) const override { return m_items.at(i); }
    void append(HGLOBAL item) override { m_items.push_back(item); }
    void replace(std::size_t i, HGLOBAL item) override;
    void clear();
    // Gives every item to `rows` in order (a window's list as it opens); this list is then empty.
    void moveTo(ChoiceRows& rows);

private:
    std::vector<HGLOBAL> m_items;
};

// Writes the list file; false when the file cannot be created or written.
bool writeChoiceListFile(const std::string& path, const ChoiceRows& list);
// The rows of a list file; nullopt when it cannot be opened, its count is negative or the file
// ends before the count's last record.
std::optional<ChoiceList> readChoiceListFile(const std::string& path);

enum class CountRule { Exactly, AtLeast };
// True when the count fits and every position of `defaults` within the list has its type.
bool matchesTable(const ChoiceRows& list, const std::vector<SettingRow>& defaults, CountRule rule);

struct LoadedList {
    ChoiceList list;
    bool rebuilt = false;  // the defaults took the file's place
    bool rewritten = false; // and were written back
};
enum class WriteBack { No, Yes };
// Reads `path`; a file that cannot be read or does not match the table gives the defaults,
// written back to `path` with WriteBack::Yes.
LoadedList loadSettingsList(const std::string& path, const std::vector<SettingRow>& defaults,
                            CountRule rule, WriteBack writeBack);

} // namespace tlv
