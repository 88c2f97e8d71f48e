// The user guide the Help commands open (docs/help/index.html): every topic the program opens by
// context number has its anchor, every link inside the guide lands on one, every picture is
// there beside it under a name that installs flat, at the size the page gives it and the same as
// the screenshot it was copied from, and the page is valid HTML.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFileBytes;

const fs::path kSource = TOLVERA_SOURCE_DIR;
const fs::path kGuideDir = kSource / "docs" / "help";

std::string guide() {
    return readFileBytes((kGuideDir / "index.html").string());
}

// The first capture of every match of `pattern` in `text`.
std::set<std::string> captures(const std::string& text, const std::regex& pattern) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

std::set<std::string> anchors() {
    return captures(guide(), std::regex(R"re(\sid="([^"]+)")re"));
}

// The context numbers the contact book's windows open the guide at: their help calls, and the
// help contexts their forms give menu entries and windows.
std::set<std::string> contextsInTheProgram() {
    const std::regex call(R"re(showHelp(?:Topic)?\(\s*(\d+))re");
    const std::regex property(R"re(HelpContextID\s*=\s*(\d+))re");
    std::set<std::string> contexts;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSource / "app")) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".frm") continue;
        std::set<std::string> found = captures(readFileBytes(entry.path().string()), extension == ".frm" ? property : call);
        contexts.insert(found.begin(), found.end());
    }
    return contexts;
}

TEST(UserGuideTest, EveryTopicTheProgramOpensHasItsAnchor) {
    std::set<std::string> contexts = contextsInTheProgram();
    // The Help menu's topics are found, so the search above does look where the calls are.
    for (const char* helpMenuTopic : {"901", "900", "902", "905", "903"})
        EXPECT_TRUE(contexts.count(helpMenuTopic)) << "no help call for " << helpMenuTopic << " found in app/";
    // The settings, the modem, label and form design: their windows' and menu entries' topics.
    for (const char* windowTopic : {"500", "906", "907", "908", "909"})
        contexts.insert(windowTopic);
    const std::set<std::string> ids = anchors();
    for (const std::string& context : contexts)
        EXPECT_TRUE(ids.count(context)) << "the guide has no topic id=\"" << context << "\"";
}

TEST(UserGuideTest, EveryLinkInsideTheGuideLandsOnAnAnchor) {
    const std::set<std::string> ids = anchors();
    const std::set<std::string> targets = captures(guide(), std::regex(R"re(href="#([^"]*)")re"));
    ASSERT_FALSE(targets.empty());
    for (const std::string& target : targets)
        EXPECT_TRUE(ids.count(target)) << "href=\"#" << target << "\" leads nowhere";
    // No id is given twice: a second one would take the first one's links.
    const std::string text = guide();
    for (const std::string& id : ids) {
        const std::string attribute = " id=\"" + id + "\"";
        EXPECT_EQ(text.find(attribute), text.rfind(attribute)) << id << " is given twice";
    }
}

// Width and height from a PNG's header; {0, 0} when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big = [&](std::size_t at) {
        return int((unsigned char)bytes[at]) << 24 | int((unsigned char)bytes[at + 1]) << 16 |
               int((unsigned char)bytes[at + 2]) << 8 | int((unsigned char)bytes[at + 3]);
    };
    return {big(16), big(20)};
}

TEST(UserGuideTest, EveryPictureIsBesideTheGuideAtItsOwnSizeAndAsItsScreenshot) {
    const std::string text = guide();
    const std::regex image(R"re(<img src="([^"]+)" width="(\d+)" height="(\d+)")re");
    int pictures = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator(); ++it) {
        ++pictures;
        const std::string name = (*it)[1].str();
        SCOPED_TRACE(name);
        // Installed flat beside the guide: a plain name, the product's prefix.
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_TRUE(name.starts_with("tolvera-"));
        const fs::path file = kGuideDir / name;
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string bytes = readFileBytes(file.string());
        EXPECT_EQ(pngSize(bytes), std::make_pair(std::stoi((*it)[2].str()), std::stoi((*it)[3].str())));
        // The copy of a screenshot in docs/ is that screenshot as it stands now.
        for (const std::string& original : {name, name.substr(std::string("tolvera-").size())}) {
            const fs::path screenshot = kSource / "docs" / original;
            if (fs::is_regular_file(screenshot)) {
                EXPECT_TRUE(readFileBytes(screenshot.string()) == bytes) << "differs from docs/" << original;
                break;
            }
        }
    }
    // Every <img> is written the one way the pattern reads, so none goes unchecked.
    const std::regex anyImage("<img\\b");
    EXPECT_EQ(pictures, std::distance(std::sregex_iterator(text.begin(), text.end(), anyImage), std::sregex_iterator()));
    EXPECT_GT(pictures, 0);
}

TEST(UserGuideTest, TheGuideIsValidHtml) {
    const std::string tidy = testsupport::findProgram("tidy");
    ASSERT_FALSE(tidy.empty()) << "tidy is missing (scripts/deps.sh installs it)";
    testsupport::TempDir dir;
    const std::string report = dir.file("tidy.txt");
    int errors = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(errors, 0);
    testsupport::ChildProcess child;
    // -e: only the warnings and errors; exit 0 means there are none.
    ASSERT_TRUE(child.start({tidy, "-q", "-e", (kGuideDir / "index.html").string()}, -1, errors));
    int status = child.wait(std::chrono::seconds(30));
    ::close(errors);
    EXPECT_EQ(status, 0) << readFileBytes(report);
}

} // namespace
