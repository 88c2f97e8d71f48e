// MP: "Records Processed:" and a running number while a long loop works through records.
#pragma once

namespace tlv20 {

void defineProgressForm();

// Shows MP for as long as it lives; update() shows the number of records done and repaints it
// at once, without handling other input (the loop it reports on is not to be re-entered).
class RecordProgress {
public:
    RecordProgress();
    ~RecordProgress();
    RecordProgress(const RecordProgress&) = delete;
    RecordProgress& operator=(const RecordProgress&) = delete;
    void update(int done);
};

} // namespace tlv20
