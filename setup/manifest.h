// The distribution's list of its files, "SETUP.LST": one line per file, its name, its size in
// bytes and the CRC-32 of its bytes in hexadecimal ("WRKSET.001 81234 1a2b3c4d"). The builder
// writes it; SETUP checks each file against it before using it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

inline constexpr const char* kManifestName = "SETUP.LST";

struct ManifestEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

std::string formatManifest(const std::vector<ManifestEntry>& entries);
// nullopt when a line is not "name size crc" or a name is not a plain file name.
std::optional<std::vector<ManifestEntry>> parseManifest(std::string_view text);

enum class FileCheck { Good, Missing, Damaged };
// Reads the file and compares its size and CRC with the entry.
FileCheck checkFile(const std::string& path, const ManifestEntry& entry);

} // namespace setup
