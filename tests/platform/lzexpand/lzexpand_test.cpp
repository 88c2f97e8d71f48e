/*
 * Checks the LZ expansion calls on files compressed by the project's own compressor, on plain
 * files, on damaged ones and on samples from other compressors. Files are written to a temporary
 * folder, opened as LZ handles, then read, sought or copied, and the results are compared with the
 * original bytes. A created output takes its final name only once it is filled or closed, which is
 * why a failed copy can leave an old target untouched. Every test has to close what it opened,
 * because the fixture counts open handles at the end.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <random>
#include <string>

#include "platform/lzexpand.h"
#include "tests/support/temp_dir.h"
#include "tools/distbuilder/szdd_compressor.h"

namespace {

using distbuilder::compressSzdd;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

// Builds test data that is the same on each run for a given seed. Repeated words give the
// compressor matches to find, and about one step in five adds a random byte that breaks them up.
// The last word may overshoot, so the result is cut to the exact size; size 0 gives an empty
// string.
std::string sampleBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    const char* words[] = {"Tolvera ", "contact ", "record ", "\r\n", "ZIZED ", "\x01\xFF\x80", "    "};
    while (text.size() < size) {
        if (random() % 5 == 0)
            text += char(random() & 0xFF);
        else
            text += words[random() % 7];
    }
    text.resize(size);
    return text;
}

// Expands `source` into `target` with the calls a setup program makes; LZCopy's result.
LONG copyFile(const std::string& source, const std::string& target) {
    OFSTRUCT in{}, out{};
    HFILE from = LZOpenFile(source.c_str(), &in, OF_READ);
    HFILE to = LZOpenFile(target.c_str(), &out, OF_CREATE);
    // EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
    // After a failed open the copy still runs, with the error code as its handle.
    EXPECT_GE(from, LZ_HANDLE_BASE) << source;
    EXPECT_GE(to, LZ_HANDLE_BASE) << target;
    LONG result = LZCopy(from, to);
    LZClose(from);
    // Closing the output comes before the result is returned, so callers can look at the target
    // file at once.
    LZClose(to);
    return result;
}

// Reads until LZRead returns 0 or a negative error. An error therefore reaches the caller only as
// missing bytes, which its comparison has to catch.
std::string readAll(HFILE file, int chunk) {
    std::string bytes;
    std::string buffer(std::size_t(chunk), '\0');
    for (int n; (n = LZRead(file, buffer.data(), chunk)) > 0;) bytes.append(buffer, 0, std::size_t(n));
    return bytes;
}

std::size_t entriesIn(const TempDir& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

class LzExpand : public ::testing::Test {
protected:
    // Runs while the folder still exists, since the member is destroyed later with the fixture.
    // The first count covers LZ handles, the second plain files, so an LZ handle closed without
    // its underlying file is noticed too.
    void TearDown() override {
        EXPECT_EQ(platform::lz::openHandleCount(), 0u);
        EXPECT_EQ(platform::testing::openFileCount(), 0u);
    }
    TempDir dir;
};

TEST_F(LzExpand, CompressedFilesExpandWholeThroughCopyReadAndSeek) {
    // The sizes cover the empty file, both sides of the format's 4096-byte window, and a length
    // that does not fit in 16 bits.
    for (std::size_t size : {0u, 1u, 17u, 4096u, 4097u, 70001u}) {
        SCOPED_TRACE(size);
        const std::string original = sampleBytes(size, unsigned(size));
        // The compressor stores the letter N in the header; it is the one that the underscore in
        // the file name replaced.
        writeFileBytes(dir.file("DATA.BI_"), compressSzdd(original, 'N'));

        EXPECT_EQ(copyFile(dir.file("DATA.BI_"), dir.file("DATA.BIN")), LONG(size));
        EXPECT_EQ(readFileBytes(dir.file("DATA.BIN")), original);

        OFSTRUCT ofs{};
        HFILE file = LZOpenFile(dir.file("DATA.BI_").c_str(), &ofs, OF_READ);
        ASSERT_GE(file, LZ_HANDLE_BASE);
        // 333 does not divide 4096, so reads also straddle window boundaries.
        EXPECT_EQ(readAll(file, 333), original);
        EXPECT_EQ(LZSeek(file, 0, 2), LONG(size));
        // The smallest sizes have no ten bytes to step back over. The seeks then use all three
        // origins: ten before the end, 3 from the start, and 2 on from there, which makes 5.
        if (size > 10) {
            EXPECT_EQ(LZSeek(file, -10, 2), LONG(size - 10));
            EXPECT_EQ(readAll(file, 4), original.substr(size - 10));
            EXPECT_EQ(LZSeek(file, 3, 0), 3);
            EXPECT_EQ(LZSeek(file, 2, 1), 5);
            char five[5];
            EXPECT_EQ(LZRead(file, five, 5), 5);
            EXPECT_EQ(std::string(five, 5), original.substr(5, 5));
        }
        // A position before the start or past the end is refused, not clamped.
        EXPECT_EQ(LZSeek(file, -1, 0), LZERROR_BADVALUE);
        EXPECT_EQ(LZSeek(file, 1, 2), LZERROR_BADVALUE);
        LZClose(file);
    }
    char name[64];
    EXPECT_EQ(GetExpandedName(dir.file("DATA.BI_").c_str(), name, sizeof name), 1);
    // The underscore is replaced by the letter in the header, so DATA.BI_ becomes DATA.BIN.
    EXPECT_EQ(std::string(name), dir.file("DATA.BIN"));
}

TEST_F(LzExpand, PlainFilesPassThroughAndLzInitTakesAnOpenFile) {
    const std::string original = sampleBytes(100000, 7);
    writeFileBytes(dir.file("PLAIN.TXT"), original);
    EXPECT_EQ(copyFile(dir.file("PLAIN.TXT"), dir.file("COPY.TXT")), LONG(original.size()));
    EXPECT_EQ(readFileBytes(dir.file("COPY.TXT")), original);

    OFSTRUCT ofs{};
    HFILE plain = OpenFile(dir.file("PLAIN.TXT").c_str(), &ofs, OF_READ);
    // Moves the file away from its start, to show that LZInit does not take over the current
    // position.
    _llseek(plain, 50, 0);
    HFILE file = LZInit(plain);
    ASSERT_GE(file, LZ_HANDLE_BASE);
    EXPECT_EQ(readAll(file, 4096), original); // from the start, wherever the file stood
    EXPECT_EQ(LZSeek(file, 10, 0), 10);
    LZClose(file); // closes the plain file too

    char name[64];
    EXPECT_EQ(GetExpandedName(dir.file("PLAIN.TXT").c_str(), name, sizeof name), 1);
    EXPECT_EQ(std::string(name), dir.file("PLAIN.TXT"));
    // The name cannot be worked out from the text alone: the file has to be opened for its header,
    // so a missing one is an error.
    EXPECT_EQ(GetExpandedName(dir.file("NONE.TX_").c_str(), name, sizeof name), LZERROR_BADINHANDLE);
    EXPECT_EQ(GetExpandedName(dir.file("PLAIN.TXT").c_str(), name, 0), LZERROR_BADVALUE);
}

TEST_F(LzExpand, CorruptDataIsReportedAndNeverReplacesTheTarget) {
    const std::string original = sampleBytes(20000, 3);
    const std::string good = compressSzdd(original, 'T');
    // Returns the good file with another expanded length in its header. Bytes 10 to 13 hold it
    // with the lowest byte first: 20001 is 0x4E21, stored as 21 4E 00 00.
    auto withLength = [&](long length) {
        std::string bytes = good;
        for (int k = 0; k < 4; ++k) bytes[10 + k] = char((length >> (8 * k)) & 0xFF);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        LONG copyResult;
        // Kept apart from the copy's result because the huge length gives different errors: LZCopy
        // reports a read error, LZRead a failed allocation.
        int readResult;
    } cases[] = {
        {"data cut short", good.substr(0, good.size() / 2), LZERROR_READ, LZERROR_READ},
        {"a length above the data", withLength(long(original.size()) + 1), LZERROR_READ, LZERROR_READ},
        {"a length below the data", withLength(long(original.size()) - 100), LZERROR_READ, LZERROR_READ},
        {"a huge length", withLength(0x7FFFFFF0), LZERROR_READ, LZERROR_GLOBALLOC},
        {"no data at all", good.substr(0, 14), LZERROR_READ, LZERROR_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(dir.file("BAD.DA_"), c.bytes);
        // An earlier target is put in place each round, so that a failed copy has something it
        // could destroy.
        writeFileBytes(dir.file("BAD.DAT"), "the old file");
        EXPECT_EQ(copyFile(dir.file("BAD.DA_"), dir.file("BAD.DAT")), c.copyResult);
        EXPECT_EQ(readFileBytes(dir.file("BAD.DAT")), "the old file");
        // The two entries are the compressed file and the old target.
        EXPECT_EQ(entriesIn(dir), 2u) << "a temporary was left behind";

        OFSTRUCT ofs{};
        HFILE file = LZOpenFile(dir.file("BAD.DA_").c_str(), &ofs, OF_READ);
        // The header is well formed in each case, so opening succeeds and the damage shows only
        // when data is asked for.
        ASSERT_GE(file, LZ_HANDLE_BASE);
        char buffer[512];
        // Only 512 of some 20000 bytes are requested, yet the first read already fails, even where
        // the damage lies far behind them. No bytes are handed out from a file that does not
        // expand correctly as a whole.
        EXPECT_EQ(LZRead(file, buffer, sizeof buffer), c.readResult);
        LZClose(file);
    }
}

TEST_F(LzExpand, MalformedHeadersAreRefusedAtOpen) {
    std::string unknownMethod = compressSzdd("abc", 0);
    // Byte 8, right after the eight-byte signature, names the method; the known one is A.
    unknownMethod[8] = 'B';
    struct Case {
        const char* what;
        std::string bytes;
        HFILE result;
    } cases[] = {
        {"a header cut after the signature", std::string("SZDD\x88\xF0\x27\x33" "A", 9), LZERROR_READ},
        {"an unknown method", unknownMethod, LZERROR_UNKNOWNALG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(dir.file("HDR.BI_"), c.bytes);
        OFSTRUCT ofs{};
        // A refused open returns an error code and no handle, so there is nothing to close; the
        // fixture's count confirms it.
        EXPECT_EQ(LZOpenFile(dir.file("HDR.BI_").c_str(), &ofs, OF_READ), c.result);
    }
    // Files too short for a header, or with another start, are plain.
    for (const std::string& bytes : {std::string(), std::string("SZ"), std::string("SZDD\x88\xF0\x27", 7)}) {
        // The third sample has seven of the signature's eight bytes, so it is one byte short of
        // being taken for a compressed file.
        writeFileBytes(dir.file("SHORT.BIN"), bytes);
        OFSTRUCT ofs{};
        HFILE file = LZOpenFile(dir.file("SHORT.BIN").c_str(), &ofs, OF_READ);
        ASSERT_GE(file, LZ_HANDLE_BASE);
        // Plain content comes back unchanged, including the empty file.
        EXPECT_EQ(readAll(file, 16), bytes);
        LZClose(file);
    }
}

TEST_F(LzExpand, HandlesAndOutputsAreChecked) {
    writeFileBytes(dir.file("A.TX_"), compressSzdd("some text", 'T'));
    OFSTRUCT ofs{};
    HFILE reader = LZOpenFile(dir.file("A.TX_").c_str(), &ofs, OF_READ);
    char buffer[8];
    EXPECT_EQ(LZRead(0x7777, buffer, 8), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZRead(reader, buffer, -1), LZERROR_BADVALUE);
    EXPECT_EQ(LZSeek(reader, 0, 3), LZERROR_BADVALUE);
    // The reader was opened for input, so it cannot serve as a destination.
    EXPECT_EQ(LZCopy(reader, reader), LZERROR_BADOUTHANDLE);
    // Both handles are unsuitable here, and the error is the source's: it is checked first.
    EXPECT_EQ(LZCopy(0x7777, reader), LZERROR_BADINHANDLE);

    // A missing folder, a read-only file and a folder cannot be created over.
    EXPECT_EQ(LZOpenFile(dir.file("none/A.TXT").c_str(), &ofs, OF_CREATE), HFILE_ERROR);
    // 3 is the DOS error for a path that was not found; 5, further down, is access denied.
    EXPECT_EQ(ofs.nErrCode, 3);
    writeFileBytes(dir.file("LOCKED.TXT"), "keep");
    ::chmod(dir.file("LOCKED.TXT").c_str(), 0444);
    if (::access(dir.file("LOCKED.TXT").c_str(), W_OK) != 0) { // root may write anything
        EXPECT_EQ(LZOpenFile(dir.file("LOCKED.TXT").c_str(), &ofs, OF_CREATE), HFILE_ERROR);
        EXPECT_EQ(ofs.nErrCode, 5);
    }
    std::filesystem::create_directory(dir.file("FOLDER"));
    EXPECT_EQ(LZOpenFile(dir.file("FOLDER").c_str(), &ofs, OF_CREATE), HFILE_ERROR);

    // An output is filled once; one that no copy filled becomes an empty file.
    HFILE out = LZOpenFile(dir.file("OUT.TXT").c_str(), &ofs, OF_CREATE);
    // The text "some text" has 9 bytes, and LZCopy returns the expanded count.
    EXPECT_EQ(LZCopy(reader, out), 9);
    EXPECT_EQ(LZCopy(reader, out), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZRead(out, buffer, 8), LZERROR_BADINHANDLE);
    LZClose(out);
    EXPECT_EQ(readFileBytes(dir.file("OUT.TXT")), "some text");
    HFILE empty = LZOpenFile(dir.file("EMPTY.TXT").c_str(), &ofs, OF_CREATE);
    // Opening for creation does not put the file in place yet; closing does, even when nothing was
    // copied.
    EXPECT_FALSE(std::filesystem::exists(dir.file("EMPTY.TXT")));
    LZClose(empty);
    EXPECT_EQ(readFileBytes(dir.file("EMPTY.TXT")), "");

    // A plain file opened by the caller can be the destination; it stays open.
    HFILE plain = OpenFile(dir.file("PLAIN.OUT").c_str(), &ofs, OF_CREATE | OF_WRITE);
    // The reader was already copied once above and gives all 9 bytes again, so a copy does not
    // depend on where an earlier one ended.
    EXPECT_EQ(LZCopy(reader, plain), 9);
    _lclose(plain);
    EXPECT_EQ(readFileBytes(dir.file("PLAIN.OUT")), "some text");

    // Deleting returns 1 for success and not a handle, so no close follows.
    EXPECT_EQ(LZOpenFile(dir.file("OUT.TXT").c_str(), &ofs, OF_DELETE), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("OUT.TXT")));
    LZClose(reader);
}

TEST_F(LzExpand, AnExpandedProgramIsExecutable) {
    // The data starts with the ELF signature, which marks a Linux program. The literal is split
    // because the E after 7F would otherwise be read as another hex digit.
    writeFileBytes(dir.file("PROG.EX_"), compressSzdd(std::string("\x7F" "ELF", 4) + sampleBytes(5000, 1), 'E'));
    writeFileBytes(dir.file("TEXT.TX_"), compressSzdd("just text", 'T'));
    ASSERT_GT(copyFile(dir.file("PROG.EX_"), dir.file("PROG.EXE")), 0);
    ASSERT_GT(copyFile(dir.file("TEXT.TX_"), dir.file("TEXT.TXT")), 0);
    EXPECT_EQ(::access(dir.file("PROG.EXE").c_str(), X_OK), 0);
    struct stat st;
    ASSERT_EQ(::stat(dir.file("TEXT.TXT").c_str(), &st), 0);
    // Tests the execute bits of owner, group and others together; ordinary text must have none of
    // them.
    EXPECT_EQ(st.st_mode & 0111, 0u);
}

// Files made by other compressors (COMPRESS.EXE and a clone), read where they lie.
TEST_F(LzExpand, RealSzddFilesExpandToTheirStatedSizes) {
    const std::string real = testsupport::realDataDir();
    if (real.empty()) GTEST_SKIP() << "no real sample files beside the project";
    struct Case {
        const char* file;
        LONG length;
        const char* expandedName;
        // The expected first bytes of the expanded file. An empty string compares nothing, leaving
        // that sample to its length and name.
        const char* begins;
    } cases[] = {
        {"MUANGL20/MUENGNR.CN_", 980, "MUENGNR.CNt", ":"},
        {"MUANGL20/MUANGELO.CN_", 1343, "MUANGELO.CNt", ":"},
        {"MUANGL20/DEFAULT.PA_", 2912, "DEFAULT.PAl", "JASC-PAL"},
        {"MUANGL20/RAIN.AN_", 3994, "RAIN.ANi", "RIFF"},
        {"TBWNT807/UNINSTAL.LN_", 1022, "UNINSTAL.LNg", ""},
        {"mscompress/test.compressed", 24, "test.compressed", "This is a test file :-)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = real + "/szdd/" + c.file;
        // Each round overwrites the same target, so it holds the last sample when the loop ends.
        EXPECT_EQ(copyFile(path, dir.file("out")), c.length);
        const std::string bytes = readFileBytes(dir.file("out"));
        EXPECT_EQ(bytes.size(), std::size_t(c.length));
        EXPECT_EQ(bytes.substr(0, std::strlen(c.begins)), c.begins);
        char name[256];
        ASSERT_EQ(GetExpandedName(path.c_str(), name, sizeof name), 1);
        // Only the last path component is compared, since the folder depends on where the samples
        // lie. A name without a trailing underscore, such as test.compressed, is expected
        // unchanged.
        EXPECT_EQ(std::filesystem::path(name).filename().string(), c.expandedName);
    }
    // Relies on test.compressed being the last case, because the target still holds its expansion.
    // A sample added after it would break this comparison.
    EXPECT_EQ(readFileBytes(dir.file("out")), readFileBytes(real + "/szdd/mscompress/test.txt"));
}

} // namespace
