/*
 * Loads the whole script into memory and hands out its values one by one from a single moving
 * position. The other readers call readValue in a fixed order, so that order is the script's
 * layout: one value too many or too few shifts everything after it. A script that cannot be read
 * on raises ScriptError, while open reports failure by returning false.
 */
#include "installer/install_script.h"

#include <fstream>

namespace installer {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

const char* const kCut = "The installation script (ZZZZ.TXT) is incomplete or damaged.";

} // namespace

bool InstallScript::open(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One byte above the limit is requested, so a file of exactly kScriptLimit bytes passes and a
    // longer one gives itself away through n.
    std::string text(kScriptLimit + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    const std::size_t n = std::size_t(in.gcount());
    if (n > kScriptLimit || in.bad()) return false;
    text.resize(n);
    // The members change only after every check, so a failed open leaves the previous text and
    // position as they were.
    m_text = std::move(text);
    m_position = 0;
    m_open = true;
    return true;
}

std::string InstallScript::readValue() {
    if (!m_open) throw ScriptError(kCut);
    // Blanks and empty lines before the value.
    while (m_position < m_text.size() && (isBlank(m_text[m_position]) || isLineEnd(m_text[m_position]))) ++m_position;
    if (m_position >= m_text.size()) throw ScriptError(kCut);
    std::string value;
    if (m_text[m_position] == '"') {
        const std::size_t close = m_text.find('"', m_position + 1);
        if (close == std::string::npos) throw ScriptError(kCut);
        // Commas, blanks and line ends inside the quotes belong to the value; the next quote ends
        // it.
        value = m_text.substr(m_position + 1, close - m_position - 1);
        m_position = close + 1;
        while (m_position < m_text.size() && isBlank(m_text[m_position])) ++m_position;
    } else {
        while (m_position < m_text.size() && m_text[m_position] != ',' && !isLineEnd(m_text[m_position]))
            value += m_text[m_position++];
        while (!value.empty() && isBlank(value.back())) value.pop_back();
    }
    // The separator after it: a comma, a line end or the end of the script.
    if (m_position < m_text.size()) {
        // Only a comma is consumed; a line end is left for the next call to skip. So "a,,b" has an
        // empty middle value, while a comma at a line's end adds none.
        if (m_text[m_position] == ',')
            ++m_position;
        else if (!isLineEnd(m_text[m_position]))
            throw ScriptError(kCut);
    }
    return value;
}

ScriptHeader InstallScript::readHeader() {
    ScriptHeader h;
    h.product = readValue();
    h.destination = readValue();
    h.group = readValue();
    return h;
}

int InstallScript::readCount() {
    const std::string text = readValue();
    // At most four digits and no sign, so stoi cannot overflow or throw.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        throw ScriptError(kCut);
    return std::stoi(text);
}

FileEntry InstallScript::readFileEntry() {
    FileEntry e;
    e.source = readValue();
    e.destination = readValue();
    e.kind = readValue();
    e.mode = readValue();
    return e;
}

IconEntry InstallScript::readIconEntry() {
    IconEntry e;
    e.program = readValue();
    e.title = readValue();
    return e;
}

} // namespace installer
