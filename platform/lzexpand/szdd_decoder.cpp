// libmspack does the decoding; this file gives it a view of our files and our sink.
//
// libmspack names files by strings it passes back to our open callback untouched, so the
// "names" here are pointers to Endpoint records: the compressed input (a platform file) or
// the sink. The sink's endpoint counts the bytes and refuses any past the stated length, which
// stops the library with a write error that is reported as corrupt data. The library hands over
// its output in small pieces; they are gathered into blocks before they reach the sink.
#include "platform/lzexpand/szdd_decoder.h"

#include <mspack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/lzexpand.h"

namespace platform::lz {

namespace {

constexpr BYTE kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr BYTE kQbasicSignature[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};

// One record type serves both ends. The input uses file and readFailed, the output uses the rest.
// The three flags keep the cause of a failure, since every callback can only tell the library -1.
struct Endpoint {
    enum class Role { Input, Output } role;
    HFILE file = HFILE_ERROR;
    const Sink* sink = nullptr;
    long limit = 0;
    long written = 0;
    bool overflow = false;
    bool sinkFailed = false;
    bool readFailed = false;
    std::vector<BYTE> pending; // output not yet handed to the sink

    // A refusal is final: once sinkFailed is set the sink is not called again. Nothing pending
    // counts as success without a call, so the sink never sees an empty block.
    bool flush() {
        if (pending.empty() || sinkFailed) return !sinkFailed;
        if (!(*sink)(pending.data(), pending.size())) sinkFailed = true;
        pending.clear();
        return !sinkFailed;
    }
};

constexpr std::size_t kOutputBlock = 64 * 1024;

Endpoint* endpointOf(mspack_file* file) { return reinterpret_cast<Endpoint*>(file); }

// Nothing is opened here: the name already is the Endpoint, and its role, not the mode argument,
// decides what the callbacks allow. Closing does nothing either, so the HFILE stays open and
// remains the caller's.
mspack_file* openEndpoint(mspack_system*, const char* name, int) {
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}

void closeEndpoint(mspack_file*) {}

int readEndpoint(mspack_file* file, void* buffer, int bytes) {
    Endpoint* e = endpointOf(file);
    if (e->role != Endpoint::Role::Input || bytes < 0) return -1;
    LONG n = _hread(e->file, buffer, bytes);
    if (n < 0) {
        e->readFailed = true;
        return -1;
    }
    return int(n);
}

int writeEndpoint(mspack_file* file, void* buffer, int bytes) {
    Endpoint* e = endpointOf(file);
    if (e->role != Endpoint::Role::Output || bytes < 0) return -1;
    // Subtracting keeps the test from overflowing, as written never passes limit. With limit 100
    // and written 90, a piece of 11 bytes is refused whole and none of it reaches pending.
    if (long(bytes) > e->limit - e->written) {
        e->overflow = true;
        return -1;
    }
    const BYTE* data = static_cast<const BYTE*>(buffer);
    e->pending.insert(e->pending.end(), data, data + bytes);
    if (e->pending.size() >= kOutputBlock && !e->flush()) return -1;
    // Counts bytes accepted, including those still pending, so the limit holds before anything is
    // flushed.
    e->written += bytes;
    return bytes;
}

int seekEndpoint(mspack_file* file, off_t offset, int mode) {
    Endpoint* e = endpointOf(file);
    // The offset must fit the 32-bit LONG that _llseek takes; a larger one would be cut to a wrong
    // position.
    if (e->role != Endpoint::Role::Input || offset < -0x7FFFFFFFL || offset > 0x7FFFFFFFL) return -1;
    int origin = mode == MSPACK_SYS_SEEK_START ? 0 : mode == MSPACK_SYS_SEEK_CUR ? 1 : 2;
    return _llseek(e->file, LONG(offset), origin) < 0 ? -1 : 0;
}

off_t tellEndpoint(mspack_file* file) {
    Endpoint* e = endpointOf(file);
    if (e->role != Endpoint::Role::Input) return -1;
    return _llseek(e->file, 0, 1);
}

void quietMessage(mspack_file*, const char*, ...) {}

void* allocate(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void release(void* pointer) { std::free(pointer); }
// The library passes the source first, the reverse of memmove.
void copyBytes(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }

// Initialised by position, so the order must match the fields of mspack_system. It holds no state
// of a decode; that lives in the Endpoints.
mspack_system g_system = {openEndpoint, closeEndpoint, readEndpoint, writeEndpoint, seekEndpoint,
                          tellEndpoint, quietMessage,  allocate,     release,       copyBytes,
                          nullptr};

struct DecompressorDeleter {
    void operator()(msszdd_decompressor* d) const { mspack_destroy_szdd_decompressor(d); }
};
using Decompressor = std::unique_ptr<msszdd_decompressor, DecompressorDeleter>;

// The self-test runs once per process and checks that the library was built with the same off_t
// size as this code. Null means a failed test or a failed creation, and callers report both as
// LZERROR_GLOBALLOC.
Decompressor makeDecompressor() {
    static const bool usable = [] {
        int result = 0;
        MSPACK_SYS_SELFTEST(result);
        return result == MSPACK_ERR_OK;
    }();
    return Decompressor(usable ? mspack_create_szdd_decompressor(&g_system) : nullptr);
}

// The Endpoint must outlive the header opened from it, because the library keeps the pointer until
// close.
const char* nameOf(Endpoint& e) { return reinterpret_cast<const char*>(&e); }

} // namespace

Probe probeFile(HFILE file) {
    Probe probe;
    BYTE start[8] = {};
    if (_llseek(file, 0, 0) != 0) {
        probe.kind = FileKind::Malformed;
        probe.error = LZERROR_BADINHANDLE;
        return probe;
    }
    LONG n = _hread(file, start, sizeof start);
    if (n < 0) {
        probe.kind = FileKind::Malformed;
        probe.error = LZERROR_BADINHANDLE;
        return probe;
    }
    // A file shorter than 8 bytes cannot match and stays Plain.
    const bool normal = n == 8 && std::memcmp(start, kSignature, 8) == 0;
    const bool qbasic = n == 8 && std::memcmp(start, kQbasicSignature, 8) == 0;
    if (!normal && !qbasic) return probe;

    // The signature matched, so every early return from here on reports a malformed file unless
    // the header proves usable.
    probe.kind = FileKind::Malformed;
    probe.error = LZERROR_READ;
    Decompressor decompressor = makeDecompressor();
    if (!decompressor) {
        probe.error = LZERROR_GLOBALLOC;
        return probe;
    }
    Endpoint input{Endpoint::Role::Input, file};
    // The signature check moved the position, and the library reads the header from wherever the
    // file stands.
    if (_llseek(file, 0, 0) != 0) return probe;
    msszddd_header* header = decompressor->open(decompressor.get(), nameOf(input));
    if (!header) {
        if (decompressor->last_error(decompressor.get()) == MSPACK_ERR_DATAFORMAT) probe.error = LZERROR_UNKNOWNALG;
        return probe;
    }
    // The length must fit a signed 32-bit value: 0x80000000 leaves the file Malformed with
    // LZERROR_READ.
    if (header->length >= 0 && header->length <= 0x7FFFFFFF) {
        probe.kind = FileKind::Compressed;
        probe.error = 0;
        probe.header.length = long(header->length);
        probe.header.missingChar = header->missing_char;
        probe.header.qbasic = header->format == MSSZDD_FMT_QBASIC;
    }
    decompressor->close(decompressor.get(), header);
    return probe;
}

int expand(HFILE file, const SzddHeader& header, const Sink& sink) {
    Decompressor decompressor = makeDecompressor();
    if (!decompressor) return LZERROR_GLOBALLOC;
    if (_llseek(file, 0, 0) != 0) return LZERROR_BADINHANDLE;
    Endpoint input{Endpoint::Role::Input, file};
    msszddd_header* opened = decompressor->open(decompressor.get(), nameOf(input));
    if (!opened) return LZERROR_READ;
    Endpoint output{Endpoint::Role::Output};
    output.sink = &sink;
    output.limit = header.length;
    output.pending.reserve(kOutputBlock);
    const int extracted = decompressor->extract(decompressor.get(), opened, nameOf(output));
    // Delivers the last partial block; an output of 1000 bytes reaches the sink only here. It runs
    // after a failed extraction too, so the sink may receive part of a corrupt file.
    const int result = output.flush() ? extracted : MSPACK_ERR_WRITE;
    decompressor->close(decompressor.get(), opened);
    // The specific causes come first, because the library's own result would make them all look
    // like corrupt data. The length test catches input that ends early, such as 900 bytes written
    // of 1000 stated.
    if (output.sinkFailed) return LZERROR_WRITE;
    if (input.readFailed) return LZERROR_BADINHANDLE;
    if (output.overflow || result != MSPACK_ERR_OK || output.written != header.length) return LZERROR_READ;
    return 0;
}

} // namespace platform::lz
