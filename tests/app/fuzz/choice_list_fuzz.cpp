// libFuzzer target: the choice-list file reader, over any bytes as each of the program's
// settings files (".CAT", ".fns", "Tolvera.gfg", "MODEM.CFG", "LDS.CFG"). A file that does not
// match its table gives the defaults, written back where the program writes them back; read
// again, that file must then load as it is. Every item read is freed again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/category_file.h"
#include "app/core/choice_list_file.h"
#include "app/core/dial_sequence.h"
#include "app/core/labels.h"
#include "app/core/settings.h"
#include "platform/memory.h"
#include "platform/module.h"
#include "tests/support/fuzz_support.h"

namespace {

const fuzzsupport::ScratchFolder g_scratch("choice-list");

struct SettingsFile {
    const char* name;
    std::function<std::vector<tlv::SettingRow>()> table;
    tlv::CountRule rule;
    tlv::WriteBack writeBack;
};

const SettingsFile kFiles[] = {
    {"FUZZ.CAT", tlv::categoryListTable, tlv::CountRule::Exactly, tlv::WriteBack::Yes},
    {"FUZZ.fns", tlv::databaseSettingsDefaults, tlv::CountRule::AtLeast, tlv::WriteBack::Yes},
    {"Tolvera.gfg", tlv::globalSettingsDefaults, tlv::CountRule::Exactly, tlv::WriteBack::No},
    {"MODEM.CFG", tlv::modemSetupDefaults, tlv::CountRule::AtLeast, tlv::WriteBack::Yes},
    {"LDS.CFG", tlv::labelSetupDefaults, tlv::CountRule::AtLeast, tlv::WriteBack::Yes},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = (platform::programInstance(), true);
    (void)started;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const platform::testing::MemoryCensus before = platform::testing::memoryCensus();
    for (const SettingsFile& file : kFiles) {
        const std::string path = g_scratch.file(file.name);
        fuzzsupport::writeInput(path, bytes);
        if (std::optional<tlv::ChoiceList> list = tlv::readChoiceListFile(path))
            fuzzsupport::require(list->size() <= size / 292, "more items than the file holds");
        const std::vector<tlv::SettingRow> table = file.table();
        tlv::LoadedList loaded = tlv::loadSettingsList(path, table, file.rule, file.writeBack);
        fuzzsupport::require(tlv::matchesTable(loaded.list, table, file.rule),
                             "a loaded list does not fit its table");
        if (loaded.rewritten) {
            tlv::LoadedList again = tlv::loadSettingsList(path, table, file.rule, file.writeBack);
            fuzzsupport::require(!again.rebuilt, "the defaults written back do not read back");
        }
    }
    fuzzsupport::require(platform::testing::memoryCensus() == before, "a block leaked or a lock is held");
    return 0;
}
