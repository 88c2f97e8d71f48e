// The walk of a form print over the marked records and the placed labels.
#include <algorithm>

#include "app/core/labels.h"

namespace tlv {

const char* printingCaption(MergeMethod method) {
    switch (method) {
    case MergeMethod::RecordPerLabel: return "Printing (Record Per Label)...";
    case MergeMethod::RecordPerForm: return "Printing (Record Per Form)...";
    case MergeMethod::NoMerging: return "Printing (No Merging)...";
    }
    return "";
}

// Label counters are 1-based, and the last member of a step is false only in the NoMerging walk.
PrintPlan planFormPrint(const std::vector<PlacedLabel>& labels, const std::vector<int>& indexOrder,
                        const Database& db, MergeMethod method) {
    PrintPlan plan;
    // This also holds for an empty label list. The RecordPerLabel walk takes the next record only
    // on a label that is not skipped, so without such a label it would never end.
    if (std::none_of(labels.begin(), labels.end(), [](const PlacedLabel& l) { return !l.skip; })) {
        plan.error = kFormPrintErrorMessage;
        return plan;
    }
    const int count = int(labels.size());
    auto skipped = [&](int counter) { return labels[std::size_t(counter - 1)].skip; };

    if (method == MergeMethod::NoMerging) {
        int record = indexOrder.empty() ? 0 : indexOrder.front();
        for (int counter = 1; counter <= count; ++counter) {
            if (!skipped(counter))
                plan.steps.push_back({1, counter, record, false});
        }
        plan.pages = 1;
        return plan;
    }

    // The index order becomes the print order. The range test comes first because db.record throws
    // on a number outside 1 to recordCount(). With nothing marked the plan goes back without
    // steps.
    std::vector<int> marked;
    for (int number : indexOrder) {
        if (number >= 1 && number <= db.recordCount() && isMarked(db.record(number)))
            marked.push_back(number);
    }
    if (marked.empty())
        return plan;

    int page = 1;
    if (method == MergeMethod::RecordPerLabel) {
        int counter = 1;
        for (std::size_t next = 0; next < marked.size();) {
            if (!skipped(counter))
                plan.steps.push_back({page, counter, marked[next++], true});
            // With three labels, the second skipped, and four marked records, page 1 takes two
            // records on labels 1 and 3 and page 2 the other two. The counter then wraps, but no
            // record is left, so no third page is counted.
            if (++counter > count) {
                counter = 1;
                if (next < marked.size())
                    ++page;
            }
        }
    } else {
        for (std::size_t next = 0; next < marked.size(); ++next) {
            for (int counter = 1; counter <= count; ++counter) {
                if (!skipped(counter))
                    plan.steps.push_back({page, counter, marked[next], true});
            }
            if (next + 1 < marked.size())
                ++page;
        }
    }
    plan.pages = page;
    return plan;
}

} // namespace tlv
