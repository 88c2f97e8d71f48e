// Writes the seed corpus of the Cardfile fuzz run: 3.0 files with and without card bitmaps, 3.1
// files with and without embedded objects, an empty card file.
#include <cstdio>
#include <string>

#include "tests/support/cardfile_writer.h"

using namespace cardfixture;

namespace {

// Binary mode keeps the carriage returns and bitmap bytes as given. A path that cannot be opened
// is reported and gives false, which main turns into exit code 1.
bool writeFile(const std::string& path, const std::string& bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    // The last title is 40 characters long (10 digits, 26 capitals, 4 small letters), and the
    // second card carries 24 bytes of 0x7E as its bitmap.
    const std::vector<Card> cards = {
        {"Smith, Anna", "12 Mill Road\r\nLeeds\r\n", "", false},
        {"Painted", "After the bitmap", std::string(24, '\x7E'), true},
        {"Empty card", "", "", false},
        {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", "Forty", "", false},
    };
    // The && chain stops at the first file that cannot be opened, so later seeds are then not
    // written. one31.crd holds just cards[0], whose last field is false.
    bool ok = writeFile(dir + "/cards30.crd", writeCardFile(Version::Cardfile30, cards).bytes) &&
              writeFile(dir + "/cards31.crd", writeCardFile(Version::Cardfile31, cards).bytes) &&
              writeFile(dir + "/empty30.crd", writeCardFile(Version::Cardfile30, {}).bytes) &&
              writeFile(dir + "/one31.crd", writeCardFile(Version::Cardfile31, {cards[0]}).bytes);
    return ok ? 0 : 1;
}
