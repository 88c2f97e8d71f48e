// The help a program opens, read back: for as long as the object lives, a stand-in xdg-open
// comes first on PATH and records the address it is given, and there is a desktop to show on
// (DISPLAY), so that the help call goes all the way to starting the browser.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

class HelpRecorder {
public:
    HelpRecorder() {
        std::filesystem::create_directories(dir.path() / "bin");
        writeFileBytes(dir.file("bin/xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"$HELP_RECORD.tmp\"\n"
                                                 "mv \"$HELP_RECORD.tmp\" \"$HELP_RECORD\"\n");
        ::chmod(dir.file("bin/xdg-open").c_str(), 0755);
    }
    // What the stand-in was given, waiting for it to run; the record goes, for the next call.
    std::string recorded() {
        const std::string file = dir.file("record");
        for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!std::filesystem::exists(file)) return "(not run)";
        std::string url = readFileBytes(file);
        std::filesystem::remove(file);
        return url;
    }
    // The topic of the recorded address, what follows '#' (the whole record when there is none).
    std::string recordedTopic() {
        const std::string url = recorded();
        const std::size_t hash = url.find('#');
        return hash == std::string::npos ? url : url.substr(hash + 1);
    }

    TempDir dir; // bin/xdg-open, and the record

private:
    ScopedEnv m_path{"PATH", dir.file("bin") + ":/usr/bin:/bin"};
    ScopedEnv m_display{"DISPLAY", ":42"};
    ScopedEnv m_record{"HELP_RECORD", dir.file("record")};
};

} // namespace testsupport
