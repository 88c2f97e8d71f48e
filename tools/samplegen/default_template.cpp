// defaulttemplate FOLDER: writes FOLDER/default.elf, the Field Composer template the contact book
// loads when its Field Composer window loads, through the contact book's own template writer. It
// is an address block: the name, the organization, the address, city, state and zip code, the
// country, each on a line of its own. Read as columns by the comma-delimited import, it takes
// first name, last name, organization, address, city, state, zip code and country.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/template_file.h"

namespace {

using tlv::TemplateItem;
using tlv::TemplateKind;

// The Character row's choices: 0 Enter, 1 Space, 2 Comma.
TemplateItem character(int selection) {
    TemplateItem item = tlv::makeFormattingItem(TemplateKind::Character);
    item.selection = selection;
    return item;
}

std::vector<TemplateItem> addressBlock() {
    const TemplateItem enter = character(0), space = character(1), comma = character(2);
    auto field = [](const char* name) { return tlv::makeFieldItem(name); };
    return {field("FirstName"), space, field("LastName"), enter, field("Organization"), enter,
            field("Address"),   enter, field("City"),     comma, space, field("State"),      space,
            field("ZipCode"),   enter, field("Country"),  enter};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: defaulttemplate FOLDER\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    const std::string file = std::string(argv[1]) + "/default.elf";
    if (!tlv::writeTemplateFile(file, addressBlock())) {
        std::fprintf(stderr, "defaulttemplate: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
