// The setup program's texts, as its windows show them.
#pragma once

namespace installer::text {

// Starts with two blanks because messageFor appends it straight after another sentence.
inline constexpr const char* kSupport = "  Please contact ZYR technical support for a new copy of the installation files.";
inline constexpr const char* kInvalidCommand = "Invalid Installation Command.";
inline constexpr const char* kInvalidMode = "Invalid Installation Mode.";
// The bracket stays open: messageFor adds the refused name, then ")." and kSupport.
inline constexpr const char* kOutsideDirectory =
    "Invalid Installation Command: the installation script names a file outside its directory (";
// This and the next text enclose the source path, so the brackets must stay balanced across the
// two.
inline constexpr const char* kCannotOpenBefore = "Installation abort:  Cannot open installation file (";
inline constexpr const char* kCannotOpenAfter =
    "): Make sure you have entered the correct path in which the installation files reside.";
// Encloses the target path in the same way.
inline constexpr const char* kCannotWriteBefore = "Installation abort (";
inline constexpr const char* kCannotWriteAfter =
    "):  Cannot write to destination directory.  Make sure your destination directory is correct.";
inline constexpr const char* kBadFormat =
    "Installation abort: Installation files are not in the correct format.  Obtain a new copy of the software.";
inline constexpr const char* kInvalidPath =
    "The path you specified is invalid.  You must provide a valid directory path name.";
inline constexpr const char* kAbortQuestion = "Are you sure you want to abort installation?";
// The question is joined from these three parts, whose blanks keep the words apart. Name "Ann" and
// company "Bee" give "You entered that your name is Ann and that your company is Bee.  Is this
// information correct?"; without a company the middle part is left out.
inline constexpr const char* kNameQuestionStart = "You entered that your name is ";
inline constexpr const char* kCompanyPart = " and that your company is ";
inline constexpr const char* kNameQuestionEnd = ".  Is this information correct?";
// Ends in a blank because the product's name and a full stop follow.
inline constexpr const char* kSourcePromptStart = "Please enter the directory path name from which you are installing ";
inline constexpr const char* kNoProgramManager =
    "An error occured while attempting to communicate with Window's Program Manager. You will need to create the "
    "icon for Tolvera yourself. ";
inline constexpr const char* kIconNotCreated =
    "Tolvera' icon was not created for you due to an error communicating with Window's Program Manager.";
// Follows the text of a ScriptError in stopForScript, hence the leading blanks.
inline constexpr const char* kScriptProblem = "  The installation cannot go on: obtain a new copy of the software.";

} // namespace installer::text
