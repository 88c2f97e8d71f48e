// The large database the contact book's benchmarks work on: invented contacts with every kind
// of field filled, spread over the nine categories.
#pragma once

#include "app/core/record.h"

namespace benchdata {

tlv::Database largeDatabase(int records);

} // namespace benchdata
