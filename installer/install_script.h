// The installation script "ZZZZ.TXT": values separated by commas or line ends, each one plain
// text (trimmed) or in double quotes, read one after the other as the windows need them.
//
// A script that ends before a value is asked for, or whose counts are not numbers, throws
// ScriptError: the setup program relies on it and stops with a clear message rather than read
// past its end.
#pragma once

#include <stdexcept>
#include <string>

namespace installer {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kScriptName = "ZZZZ.TXT";
// The most the script may hold; a larger file is not a script of ours.
constexpr std::size_t kScriptLimit = 1 << 20;

struct ScriptHeader {
    std::string product;     // the name the source prompt shows
    std::string destination; // the default destination directory
    std::string group;       // the group offered when Program Manager has none
};

struct FileEntry {
    std::string source, destination, kind, mode;
};

struct IconEntry {
    std::string program, title;
};

class InstallScript {
public:
    InstallScript() = default;
    explicit InstallScript(std::string text) : m_text(std::move(text)) {}

    // Reads the file; false when it cannot be read or is larger than kScriptLimit.
    bool open(const std::string& path);
    bool isOpen() const { return m_open; }
    void close() { m_open = false; }

    ScriptHeader readHeader();
    // A count of entries (files or icons): a whole number from 0 to 9999.
    int readCount();
    FileEntry readFileEntry();
    IconEntry readIconEntry();
    // The next value; throws ScriptError at the end of the script.
    std::string readValue();

private:
    std::string m_text;
    std::size_t m_position = 0;
    bool m_open = true;
};

} // namespace installer
