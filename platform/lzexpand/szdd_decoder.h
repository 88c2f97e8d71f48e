// The SZDD decoder behind the LZ calls: libmspack's, reading from a platform file and handing
// the expanded bytes to a sink that never receives more than the header's length.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/types.h"

namespace platform::lz {

struct SzddHeader {
    long length = 0;       // the expanded length the header states
    char missingChar = 0;  // the last character of the original name, 0 when not kept
    bool qbasic = false;   // the short header of the QBasic variant
};

enum class FileKind { Plain, Compressed, Malformed };

struct Probe {
    FileKind kind = FileKind::Plain;
    SzddHeader header;
    int error = 0; // the LZERROR_ result for a malformed header
};

// Looks at the header at the file's start (the position afterwards is unspecified).
Probe probeFile(HFILE file);

// Takes expanded bytes in order; false when they could not be stored (the expansion stops).
using Sink = std::function<bool(const BYTE* data, std::size_t size)>;

// Expands the compressed file into the sink: exactly header.length bytes, or an LZERROR_
// result (the sink may have taken a part by then). 0 on success.
int expand(HFILE file, const SzddHeader& header, const Sink& sink);

} // namespace platform::lz
