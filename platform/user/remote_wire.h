// The frames of messages posted to another program's window, over that program's socket
// "windows-N.sock" in the desktop registry directory (N the block of the window's handle): a
// header, then for a copied text (WM_SETTEXT) its bytes. Private to USER and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace user::wire {

#pragma pack(push, 1)
struct Header {
    std::uint16_t hwnd;
    std::uint16_t textLength; // bytes that follow the header
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};
#pragma pack(pop)
static_assert(sizeof(Header) == 24);

constexpr std::size_t kMaxText = 0xFFFF;
constexpr int kHandlesPerBlock = 0x0800;

inline std::string socketPath(const std::string& registryDir, int block) {
    return registryDir + "/windows-" + std::to_string(block) + ".sock";
}

} // namespace user::wire
