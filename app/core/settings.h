// The two settings lists: the global settings ("Tolvera.gfg", 37 items) and the database
// specific settings (the ".fns" companion, 23 items). Both are choice lists read by position,
// so the positions below are part of the file format.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/core/choice_list_file.h"
#include "app/core/index.h"

namespace tlv {

// ---- global settings --------------------------------------------------------------------------
inline constexpr const char* kGlobalSettingsFile = "Tolvera.gfg";
// The 37 items every settings file has, and ours after them (so far the display scale). A file
// of the 37 alone is taken with ours at their defaults.
constexpr std::size_t kBaseGlobalSettingsItems = 37;
constexpr std::size_t kGlobalSettingsItems = 38;

namespace global {
constexpr std::size_t CompanyName = 1;
constexpr std::size_t FullName = 2;
constexpr std::size_t ConfirmDeleting = 4;
constexpr std::size_t ConfirmSaving = 5;
constexpr std::size_t DialPrefix = 7; // kept, not read
constexpr std::size_t DialSuffix = 8; // kept, not read
constexpr std::size_t ModemPort = 9;  // 0 "None", 1 to 4 COM1 to COM4
constexpr std::size_t LocalAreaCode = 10;
constexpr std::size_t SmartDial = 11;
constexpr std::size_t QuickAccessFile1 = 13; // to 16
constexpr std::size_t AutoloadFile = 18;
constexpr std::size_t SaveLayout = 19;
constexpr std::size_t IndexLeft = 20;
constexpr std::size_t IndexTop = 21;
constexpr std::size_t IndexWidth = 22;
constexpr std::size_t IndexHeight = 23;
constexpr std::size_t MainTop = 24;  // "AX"
constexpr std::size_t MainLeft = 25; // "AY"
constexpr std::size_t StickyToolBox = 26; // kept, not read
constexpr std::size_t NotepadLeft = 27;
constexpr std::size_t NotepadTop = 28;
constexpr std::size_t NotepadWidth = 29;
constexpr std::size_t NotepadHeight = 30;
constexpr std::size_t QuickAccessMode = 31;
constexpr std::size_t Unused = 32; // kept, not read
constexpr std::size_t AutomaticBackup = 33;
constexpr std::size_t AutoSaveEvery = 34;
constexpr std::size_t FileManagerIcon = 35;
constexpr std::size_t CalculatorIcon = 36;
constexpr std::size_t DisplayScale = 37; // 0 the desktop's, 1 to 4; taken at the next start
} // namespace global

// The 38 defaults; items 1 and 2 are empty here and refreshed from WIN.INI after every load.
std::vector<SettingRow> globalSettingsDefaults();
// Reads the global list; a file that cannot be read, holds other than 37 or 38 items or has an
// item of another type at a fixed position silently gives the defaults (not written back). Then
// items 1 and 2 are refreshed from WIN.INI.
LoadedList loadGlobalSettings(const std::string& path);

// The display scale the global settings in `path` ask for, 1 to 4; nullopt for the desktop's
// (the default, and what a missing or unreadable file gives).
std::optional<int> storedDisplayScale(const std::string& path);
// Items 1 and 2 from WIN.INI, section "Tolvera", keys "Company" and "Name" ("" when absent).
void refreshUserInformation(ChoiceRows& global);

// A window place kept in the global settings (items 20 to 30, twips); the item's default when
// its text is not a number.
long windowPlace(const ChoiceRows& global, std::size_t item);

// OK of the global settings window: nullopt when the list may be written.
std::optional<std::string> checkGlobalSettings(const ChoiceRows& global);
inline constexpr const char* kFullNameMissingMessage = "Please enter your name in the \"Full Name\" field.";

// The autosave timer of item 34: nullopt leaves the timer off, else its tick limit (6000 ms
// ticks).
constexpr int kAutoSaveTimerInterval = 6000;
std::optional<int> autoSaveLimit(const ChoiceRows& global);

// ---- database specific settings ---------------------------------------------------------------
constexpr std::size_t kDatabaseSettingsItems = 23;
namespace fns {
constexpr std::size_t FirstIndex = 1; // to 4
constexpr std::size_t Columnify = 5;
constexpr std::size_t FirstFieldName = 7; // to 20
constexpr std::size_t FolderMode = 21;    // "SwitchB"
constexpr std::size_t CategoryView = 22;
} // namespace fns

std::vector<SettingRow> databaseSettingsDefaults();
// Reads a ".fns" file; a file that cannot be read, holds fewer than 23 items or has an item of
// another type at one of the 23 positions is replaced by the defaults, written back at once.
LoadedList loadDatabaseSettings(const std::string& path);

IndexChoices indexChoicesOf(const ChoiceRows& fns);
IndexMode indexModeOf(const ChoiceRows& fns); // "SwitchB" on: folders
// The working category view of item 22 (a decimal number; 511 when it is not one).
int categoryViewOf(const ChoiceRows& fns);
void setCategoryView(ChoiceRows& fns, int view);

// The captions of the main window's field labels FL(0) to FL(13) from items 7 to 20.
using FieldLabelCaptions = std::array<std::string, 14>;
FieldLabelCaptions fieldLabelCaptions(const ChoiceRows& fns);
// FL index of the field name items 7 to 20, in item order.
extern const std::array<int, 14> kFieldNameLabels;

} // namespace tlv
