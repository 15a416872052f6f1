// The link facade's state: open, lost and connector-failure flags, and the
// gate in front of the channel's adapter commands.
#include "link/firm_command.h"
#include "link/flash_mirror.h"
#include "link/link_results.h"
#include "tests/link/link_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace linktest {
namespace {

using namespace link_result;

// Groups these tests under the LinkFacade name while keeping LinkTest's setup.
class LinkFacade : public LinkTest {};

// A fresh link counts as lost; a gated adapter read answers kTimeout at once, and only a
// successful Open clears the flag.
TEST_F(LinkFacade, TheLinkCountsAsLostUntilABootStepOpensIt) {
    EXPECT_TRUE(Link().IsLinkLost());
    std::vector<BYTE> reply(1024);
    EXPECT_EQ(Link().ReadAdapterRecord(0xA00, reply), kTimeout);
    EXPECT_TRUE(FramesIn().empty()) << "refused without touching the emulator";
    EXPECT_EQ(Link().Open(), kOk);
    EXPECT_FALSE(Link().IsLinkLost());
    // With the link-lost fault injected, Open fails and the lost flag comes back.
    Inject(Q3V_SIM_FAULT_LINK_LOST, 1, 0);
    EXPECT_NE(Link().Open(), kOk);
    EXPECT_TRUE(Link().IsLinkLost()) << "a failed boot step leaves the link closed";
}

// Only kTimeout sets the lost flag and only kNotConnected sets the connector flag; kOk clears
// both, and SetOpen(1) clears the lost flag even right after a time-out.
TEST_F(LinkFacade, RecordedResultsSetAndClearTheFlags) {
    Link().SetOpen(1);
    Link().RecordResult(kTimeout);
    EXPECT_TRUE(Link().IsLinkLost());
    Link().RecordResult(kNak);
    EXPECT_TRUE(Link().IsLinkLost()) << "other words change nothing";
    Link().RecordResult(kNotConnected);
    EXPECT_EQ(Link().IsConnectorFailed(), 1u);
    Link().RecordResult(kOk);
    EXPECT_FALSE(Link().IsLinkLost());
    EXPECT_EQ(Link().IsConnectorFailed(), 0u);
    Link().RecordResult(kTimeout);
    Link().SetOpen(1);
    EXPECT_FALSE(Link().IsLinkLost()) << "a boot step clears the lost flag";
}

TEST_F(LinkFacade, AGatedCommandRecordsItsResultAndAFailedConnectorIsRemembered) {
    Link().SetOpen(1);
    std::vector<BYTE> reply(1024);
    // A receive time-out on a gated read returns kTimeout and marks the link lost.
    Inject(Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1);
    EXPECT_EQ(Link().ReadAdapterRecord(0xA00, reply), kTimeout);
    EXPECT_TRUE(Link().IsLinkLost());

    Link().SetOpen(1);
    clock_.Advance(1000);
    Inject(Q3V_SIM_FAULT_CONNECTOR, 1, 0);
    // The first connector failure asks the user; IDCANCEL declines, and the read answers
    // kNotConnected.
    ui_.AnswerNextMessageBox(IDCANCEL);
    EXPECT_EQ(Link().ReadAdapterRecord(0xA00, reply), kNotConnected);
    EXPECT_EQ(Link().IsConnectorFailed(), 1u);
    EXPECT_EQ(Link().ReadAdapterRecord(0xA00, reply), kNotConnected)
        << "once failed, the plain connector bit is tested, without a question";
    // Only that first failure raised a message box; the second read added none.
    EXPECT_EQ(Messages().size(), 1u);
    Inject(Q3V_SIM_FAULT_CONNECTOR, 0, 0);
    // Once the fault is lifted, CheckConnector succeeds and clears the connector flag.
    EXPECT_EQ(Link().CheckConnector(), kOk);
    EXPECT_EQ(Link().IsConnectorFailed(), 0u);

    // An adapter that no longer answers the connector's check has lost its
    // link: the call answers the time-out, and the link counts as lost from
    // then on, whichever call met it first (a gated one, or the run-state
    // poll's status test, which checks the connector itself), at the
    // connector's first check and at its plain bit test alike.
    const struct {
        // A label for SCOPED_TRACE, and the call under test, which returns its link result word.
        const char* name;
        std::function<WORD()> call;
    } calls[] = {
        {"a gated call", [&] { return Link().ReadAdapterRecord(0xA00, reply); }},
        {"the status test", [&] { return Link().TestAdapterStatusFlag(); }},
    };
    for (const auto& one : calls) {
        for (const bool failedBefore : {false, true}) {
            SCOPED_TRACE(std::string(one.name) + (failedBefore ? ", the plain bit test" : ", the first check"));
            Inject(Q3V_SIM_FAULT_LINK_LOST, 0, 0);
            Link().SetOpen(1);
            // kNotConnected sets the connector flag beforehand, so the call takes the plain bit
            // test, while kOk takes the first check; the fault is lifted and the link reopened
            // first, so each pass starts open.
            Link().RecordResult(failedBefore ? kNotConnected : kOk);
            clock_.Advance(1000);
            Inject(Q3V_SIM_FAULT_LINK_LOST, 1, 0);
            EXPECT_EQ(one.call(), kTimeout);
            EXPECT_TRUE(Link().IsLinkLost());
            // The count stays at the one message from the connector failure above, through all
            // four passes.
            EXPECT_EQ(Messages().size(), 1u) << "without asking the user to plug anything in";
        }
    }
}

TEST_F(LinkFacade, ALinkLostInTheMiddleOfAReadRefusesEverythingAtOnceUntilItIsReopened) {
    StartFirmware();
    g_flashMirror.fill(0x3C);
    // From the mirror below the data flash, then the data flash from the target.
    Bytes read(192);
    Inject(Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1);
    EXPECT_EQ(CFirmCommand().ReadMemory(0x4220, 0x23C0, 192, read.data()), kTimeout);
    EXPECT_EQ(read[0], 0x3C) << "the mirror's part was served";
    EXPECT_TRUE(Link().IsLinkLost());

    // Clears frames so that FramesIn shows whether any of the refused calls below reached the
    // emulator.
    ClearFrames();
    const DWORD before = clock_.Now();
    std::array<BYTE, 1024> reply{};
    // An empty-payload firmware request with command 0x01, in the layout FirmwareRequest builds;
    // the spare bytes stay zero.
    std::array<BYTE, 16> request{0x00, 0x06, 0x5A, 0x01, 0x00, 0x06, 0xA5, 0x81};
    EXPECT_EQ(Link().MonitorTransact(request, reply), kTimeout);
    EXPECT_EQ(Link().MonitorSend(request), kTimeout);
    EXPECT_EQ(Link().ReadAdapterRecord(0xA00, reply), kTimeout);
    EXPECT_EQ(Link().BreakTarget(), kTimeout);
    EXPECT_EQ(Link().QueryRunState(0), kTimeout);
    EXPECT_EQ(Link().TestAdapterStatusFlag(), kTimeout);
    EXPECT_EQ(Link().ResetMonitor(), kTimeout);
    EXPECT_EQ(CFirmCommand().ReadMemory(0x4220, 0x400, 16, read.data()), kTimeout);
    EXPECT_EQ(CFirmCommand().StartExecution(72), kTimeout);
    EXPECT_TRUE(FramesIn().empty()) << "nothing reaches the emulator";
    // Every refused call returns before any wait, so the virtual clock moves by less than 100.
    EXPECT_LT(clock_.Now() - before, 100u) << "and nothing waits";

    // ResetAndInitMonitor is the one call here let through on a lost link, and its success reopens
    // the link.
    EXPECT_EQ(Link().ResetAndInitMonitor(), kOk) << "the monitor restart runs on a lost link";
    EXPECT_FALSE(Link().IsLinkLost());
    EXPECT_EQ(CFirmCommand().ReadMemory(0x4220, 0x400, 16, read.data()), kOk);

    Inject(Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1);
    EXPECT_EQ(CFirmCommand().ReadMemory(0x4220, 0x400, 16, read.data()), kTimeout);
    // After the next time-out the adapter register write is refused too; Open then reopens the
    // link.
    EXPECT_EQ(Link().WriteAdapterRegister20(3), kTimeout);
    EXPECT_EQ(Link().Open(), kOk) << "a boot step reopens the link";
    EXPECT_FALSE(Link().IsLinkLost());
}

TEST_F(LinkFacade, OnALostLinkTheFirmwareAreaEraseReportsTheTimeOutToTheHost) {
    // The link is never opened in this test, so the erase is refused without a frame and reports
    // the time-out to the host once.
    EXPECT_EQ(Link().EraseFirmwareArea(), kTimeout);
    EXPECT_EQ(HostReports(), std::vector<std::string>{"Communication timeout error"});
    EXPECT_TRUE(FramesIn().empty());
    ui_.AnswerNextMessageBox(IDOK);
    // The restart notice adds a second host report and a message box, answered by the queued IDOK.
    ShowCommunicationTimeoutRestart();
    EXPECT_EQ(HostReports().size(), 2u);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Communication timeout error.\nPlease restart Q3v SYSTEM"});
}

TEST_F(LinkFacade, TheResetOperationsCheckTheConnectorFirst) {
    StartFirmware();
    clock_.Advance(1000);
    // Both resets answer kNotConnected, with the first question declined by IDCANCEL; the
    // connector flag stays set until a reset succeeds after the fault is lifted.
    Inject(Q3V_SIM_FAULT_CONNECTOR, 1, 0);
    ui_.AnswerNextMessageBox(IDCANCEL);
    EXPECT_EQ(Link().ResetMonitor(), kNotConnected);
    EXPECT_EQ(Link().ResetAndInitMonitor(), kNotConnected);
    EXPECT_EQ(Link().IsConnectorFailed(), 1u);
    Inject(Q3V_SIM_FAULT_CONNECTOR, 0, 0);
    EXPECT_EQ(Link().ResetAndInitMonitor(), kOk);
    EXPECT_EQ(Link().IsConnectorFailed(), 0u);
}

}  // namespace
}  // namespace linktest
