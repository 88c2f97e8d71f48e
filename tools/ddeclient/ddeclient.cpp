// ddeclient: talks DDE with our programs from the command line.
//
//   ddeclient request APPLICATION TOPIC ITEM
//   ddeclient advise  APPLICATION TOPIC ITEM [--warm] [--count N] [--stall]
//   ddeclient advise-link LINK [--warm] [--count N]
//   ddeclient execute APPLICATION TOPIC COMMAND
//   ddeclient poke    APPLICATION TOPIC ITEM VALUE
//
// Values are printed one per line (code page 1252 shown as UTF-8). `advise` prints the current
// value, then the value at each change (for a warm link, the value asked after each notice),
// until N changes have come (default: until the server ends the conversation or the program is
// stopped). `advise-link` takes the link as a program copies it ("Tolvera|Info!City", the
// application, the topic and the item). With --stall it prints "stalled" once the link is made
// and then reads nothing more until it is stopped: a peer that has stopped answering, for
// trying servers. Exit status 0 on success, 1 when the server refused, 2 for a wrong command
// line, 3 when no program serves the application and topic.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/codepage.h"
#include "platform/dde.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: ddeclient request APPLICATION TOPIC ITEM\n"
                 "       ddeclient advise APPLICATION TOPIC ITEM [--warm] [--count N] [--stall]\n"
                 "       ddeclient advise-link LINK [--warm] [--count N] [--stall]\n"
                 "       ddeclient execute APPLICATION TOPIC COMMAND\n"
                 "       ddeclient poke APPLICATION TOPIC ITEM VALUE\n");
    return 2;
}

std::string arg(const char* text) {
    return platform::utf8ToCp1252Lossy(text);
}

void show(const std::string& value) {
    std::printf("%s\n", platform::cp1252ToUtf8(value).c_str());
    std::fflush(stdout);
}

// "application|topic!item" into its three parts; false when it has not that form.
bool splitLink(const std::string& link, std::string& application, std::string& topic, std::string& item) {
    const std::size_t bar = link.find('|');
    const std::size_t bang = link.find('!', bar == std::string::npos ? 0 : bar);
    if (bar == std::string::npos || bang == std::string::npos || bar == 0 || bang == bar + 1 || bang + 1 >= link.size())
        return false;
    application = link.substr(0, bar);
    topic = link.substr(bar + 1, bang - bar - 1);
    item = link.substr(bang + 1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // advise-link LINK ... is advise APPLICATION TOPIC ITEM ...
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() >= 3 && args[1] == "advise-link") {
        std::string application, topic, item;
        if (!splitLink(args[2], application, topic, item)) return usage();
        args.erase(args.begin() + 1, args.begin() + 3);
        args.insert(args.begin() + 1, {"advise", application, topic, item});
    }
    argc = int(args.size());
    std::vector<char*> pointers;
    for (std::string& a : args)
        pointers.push_back(a.data());
    argv = pointers.data();
    if (argc < 5) return usage();
    const std::string verb = argv[1];
    auto conversation = platform::dde::Conversation::connect(arg(argv[2]), arg(argv[3]));
    if (!conversation) {
        std::fprintf(stderr, "ddeclient: no program serves %s|%s\n", argv[2], argv[3]);
        return 3;
    }
    const std::string item = arg(argv[4]);
    if (verb == "request" && argc == 5) {
        auto value = conversation->request(item);
        if (!value) return 1;
        show(*value);
        return 0;
    }
    if (verb == "execute" && argc == 5) return conversation->execute(item) ? 0 : 1;
    if (verb == "poke" && argc == 6) return conversation->poke(item, arg(argv[5])) ? 0 : 1;
    if (verb != "advise") return usage();

    platform::dde::LinkKind kind = platform::dde::LinkKind::Hot;
    long count = -1;
    bool stall = false;
    for (int i = 5; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warm") == 0)
            kind = platform::dde::LinkKind::Warm;
        else if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc)
            count = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--stall") == 0)
            stall = true;
        else
            return usage();
    }
    // The link first, then the current value: a change made after the value is read cannot fall
    // between the two. A notice that comes while the value is asked is older than its answer.
    long seen = 0;
    bool ended = false;
    bool current = false;
    conversation->onTerminated([&] { ended = true; });
    platform::dde::Conversation* link = conversation.get();
    const bool linked = conversation->advise(item, kind, [&](const std::string&, const std::optional<std::string>& value) {
        if (!current) return;
        if (value) {
            show(*value);
        } else if (auto asked = link->request(item)) {
            show(*asked);
        }
        ++seen;
    });
    if (!linked) return 1;
    auto value = conversation->request(item);
    if (!value) return 1;
    show(*value);
    current = true;
    if (stall) {
        show("stalled");
        for (;;)
            pause();
    }
    while (!ended && (count < 0 || seen < count))
        platform::dde::processEvents(-1);
    return 0;
}
