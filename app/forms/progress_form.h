// MP: "Records Processed:" and a running number while a long loop works through records.
#pragma once

#include <string_view>

namespace tlv20 {

void defineProgressForm();

// Shows MP for as long as it lives, starting with `shown` ("0", or "" for an empty count);
// update() shows the number of records done and repaints it at once, without handling other
// input (the loop it reports on is not to be re-entered).
class RecordProgress {
public:
    explicit RecordProgress(std::string_view shown = "0");
    ~RecordProgress();
    RecordProgress(const RecordProgress&) = delete;
    RecordProgress& operator=(const RecordProgress&) = delete;
    void update(int done);
};

} // namespace tlv20
