// libFuzzer target: what a sync reads from outside, over any bytes: a server's multistatus and
// error answers, and the ".tsy" sync file. A sync file that reads must write back to the same
// text and read again to the same state.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/sync/dav_xml.h"
#include "app/sync/sync_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (std::optional<tlv::carddav::Multistatus> m = tlv::carddav::parseMultistatus(text)) {
        for (const tlv::carddav::DavResponse& r : m->responses) {
            if (r.status < 0 || r.status > 999)
                std::abort();
        }
    }
    tlv::carddav::isDavError(text, "valid-sync-token");
    if (std::optional<tlv::carddav::SyncState> state = tlv::carddav::parseSyncState(text)) {
        const std::string written = tlv::carddav::formatSyncState(*state);
        std::optional<tlv::carddav::SyncState> again = tlv::carddav::parseSyncState(written);
        if (!again || tlv::carddav::formatSyncState(*again) != written)
            std::abort();
    }
    return 0;
}
