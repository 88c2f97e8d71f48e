/*
 * Writes and parses the distribution's file list and compares files on disk with its entries. The
 * parser gives up the whole list at the first bad line, so a caller gets either every entry or
 * nothing. The file check reads in chunks and passes each CRC into the next call, so a file of any
 * size needs one fixed buffer.
 */
#include "setup/manifest.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace setup {

namespace {

const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            // Eight rounds take the index bit by bit, lowest first, with the reflected CRC-32
            // polynomial.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Callers append these names to a directory, so a separator or a dot name could lead out of it.
bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

} // namespace

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc) {
    const auto& table = crcTable();
    // This undoes the inversion of the previous result, so crc32(b, crc32(a)) equals the CRC of a
    // followed by b; 0 starts a new sum.
    crc = ~crc;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::string formatManifest(const std::vector<ManifestEntry>& entries) {
    std::string text;
    for (const ManifestEntry& e : entries) {
        char crc[16];
        // Zero padding gives the eight digits the parser insists on: 0x1a2b is written as
        // 00001a2b.
        std::snprintf(crc, sizeof crc, "%08x", unsigned(e.crc));
        text += e.name + " " + std::to_string(e.size) + " " + crc + "\n";
    }
    return text;
}

std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        ManifestEntry e;
        std::string crc, extra;
        // A fourth field is an error, so a name holding a blank is refused. Checking for exactly
        // eight hexadecimal digits first means that stoul below can neither throw nor exceed 32
        // bits.
        if (!(fields >> e.name >> e.size >> crc) || (fields >> extra) || !plainName(e.name) || crc.size() != 8 ||
            crc.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return std::nullopt;
        e.crc = std::uint32_t(std::stoul(crc, nullptr, 16));
        entries.push_back(std::move(e));
    }
    return entries;
}

FileCheck checkFile(const std::string& path, const ManifestEntry& entry) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileCheck::Missing;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually falls short and sets the fail state, but its bytes still count.
        const std::streamsize n = in.gcount();
        if (n <= 0) break;
        crc = crc32(std::string_view(buffer, std::size_t(n)), crc);
        size += std::uint64_t(n);
    }
    if (in.bad()) return FileCheck::Damaged;
    return size == entry.size && crc == entry.crc ? FileCheck::Good : FileCheck::Damaged;
}

} // namespace setup
