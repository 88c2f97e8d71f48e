// Events: procedures bound by control name, index and event name; parameter blocks read in
// profile order; Cancel written by the procedure and read back by the control.
#include "tests/host/host_fixture.h"

using namespace testctl;

TEST_F(HostTest, CancelWrittenByTheEventProcedureIsReadBack) {
    host::setProperty(ctl, "Command", std::int32_t(1)); // nobody bound: Cancel stays 0
    EXPECT_EQ(data()->lastCancel, 0);

    SHORT seenKey = 0;
    host::bindEvent(kScope, "TestCtl1", -1, "ask", [&](host::EventArgs& args) {
        ASSERT_EQ(args.count(), 2u);
        EXPECT_EQ(args.source(), ctl);
        seenKey = args.integer(0);
        args.integer(1) = -1; // Cancel = True
    });
    host::setProperty(ctl, "Command", std::int32_t(1));
    EXPECT_EQ(seenKey, 65);
    EXPECT_EQ(data()->lastCancel, -1);
}

TEST_F(HostTest, ControlArrayProceduresByIndex) {
    HCTL first = make("TestCtl", "Row", 0);
    HCTL second = make("TestCtl", "Row", 1);
    std::vector<int> raisedFor;
    host::bindEvent(kScope, "Row", 1, "Ask", [&](host::EventArgs& args) {
        raisedFor.push_back(args.index());
        args.integer(1) = 1;
    });
    host::setProperty(first, "Command", std::int32_t(1));
    host::setProperty(second, "Command", std::int32_t(1));
    EXPECT_EQ(raisedFor, std::vector<int>{1});
    EXPECT_EQ(data(first)->lastCancel, 0);
    EXPECT_EQ(data(second)->lastCancel, 1);
    EXPECT_EQ(host::findControl(kScope, "row", 1), second);
}

TEST_F(HostTest, AnErrorInAnEventProcedureStopsThereAndTheControlGoesOn) {
    std::vector<int> unhandled;
    host::setUnhandledErrorHandler([&](const host::HostError& e) { unhandled.push_back(e.number); });
    host::bindEvent(kScope, "TestCtl1", -1, "Ask", [&](host::EventArgs& args) {
        args.integer(1) = 1;
        host::setProperty(ctl, "EnumValue", std::int32_t(7)); // 380, not caught here
    });
    EXPECT_NO_THROW(host::setProperty(ctl, "Command", std::int32_t(1)));
    EXPECT_EQ(unhandled, std::vector<int>{380});
    EXPECT_EQ(data()->lastCancel, 1);
    host::setUnhandledErrorHandler(nullptr);
}

TEST_F(HostTest, HostRaisesStandardEventsByName) {
    int clicks = 0;
    host::bindEvent(kScope, "TestCtl1", -1, "Click", [&](host::EventArgs&) { ++clicks; });
    host::raiseEvent(ctl, "Click");
    host::raiseEvent(ctl, "DblClick"); // not in this model's list: nothing
    EXPECT_EQ(clicks, 1);
}
