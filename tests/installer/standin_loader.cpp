// A stand-in for the loader "tolvera.exe" in installation tests: it writes the path it was
// started from into "loader-started.txt" in the Windows directory, then ends.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    const char* windows = std::getenv("TOLVERA_WINDIR");
    if (!windows) return 1;
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;
    self[n] = '\0';
    const std::string marker = std::string(windows) + "/loader-started.txt";
    const std::string temporary = marker + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return 1;
    std::fputs(self, f);
    std::fclose(f);
    return std::rename(temporary.c_str(), marker.c_str()) == 0 ? 0 : 1;
}
