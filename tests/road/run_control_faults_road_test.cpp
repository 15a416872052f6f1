// Run control under emulator faults, on the real road (the simulated host,
// the plug-in module, the simulated emulator with the demo program): every
// run or step ends within a bound, a halt ends a run within the stop's
// deadline, and a run that ends says how: a stop with its cause and the
// stopped target's registers, or a failure the host is told of.
// (The demo program and the session: run_control_faults_fixture.h.)
#include "tests/road/run_control_faults_fixture.h"

#include "frame/target_memory.h"
#include "link/host_reports.h"

#include "platform/clock.h"
#include "tests/support/address_list.h"
#include "tests/support/await.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <tuple>

namespace {

constexpr std::size_t kPc = 14;
// The firmware's memory requests (the command byte after 0x5A).
constexpr DWORD kReadRequest = 0x11;
constexpr DWORD kWriteRequest = 0x12;

using emutest::Bytes;
using roadtest::Lines;
using roadtest::RunControlFaults;

// A fault struck at each driver call of a step from C010: the step ends,
// and either stops with a cause and the target's registers or says that it
// failed. (Once the registers of the stop could not be read it ended with
// "STEP NORMAL END" and the PC of before the step; a target reset at that
// read ended it as a normal step at the reset's PC. A step refused as busy
// the moment the last one had let the target's run state go ran nothing, yet
// the last step's cause was judged against the PC set for this one.)
struct StepFault {
    const char* name;
    DWORD kind;
    DWORD value;
    // How many exchanges in a row the fault strikes.
    DWORD count = 1;
};

// A test's name shows the fault's name, not its bytes.
void PrintTo(const StepFault& fault, std::ostream* out) {
    *out << fault.name;
}

class StepUnderFaults : public RunControlFaults, public ::testing::WithParamInterface<StepFault> {};

TEST_P(StepUnderFaults, EndsWithItsStopOrItsFailure) {
    const StepFault& fault = GetParam();
    for (DWORD call = 1; call <= 80; ++call) {
        Registers().SetValue(kPc, 0xC010);
        const std::size_t boxes = Messages().size();
        ASSERT_EQ(control_->injectFaultAfterDriverCalls(call, fault.kind, fault.value, 1), Q3V_SIM_OK);
        SCOPED_TRACE(std::string(fault.name) + " at driver call " + std::to_string(call));
        // The last run has ended (its run state let go), so the step is
        // taken: a refused step ran nothing, and the last step's cause and
        // the target's registers would be judged against the PC set here.
        ASSERT_EQ(exec_->StepIn(), S_OK) << fault.name << " at call " << call << ": refused once the last run had ended";
        ASSERT_NO_FATAL_FAILURE(AwaitEnd()) << fault.name << " at call " << call;
        control_->clearFaults();
        ExpectStopOrFailure(std::string(fault.name) + " at call " + std::to_string(call), boxes);
        if (StopCause() == "STEP NORMAL END") {
            EXPECT_EQ(Registers().Value(kPc), 0xC011u) << "a step that ended normally stopped after its instruction";
        }
        if (HasFailure()) {
            return;
        }
        if (Messages().size() != boxes || StopCause() == kFailedRun) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());  // the link, or the target, was given up
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RunControlFaults, StepUnderFaults,
                         ::testing::Values(StepFault{"nak", Q3V_SIM_FAULT_NAK, 0},
                                           StepFault{"status 0x83", Q3V_SIM_FAULT_STATUS, 0x83},
                                           StepFault{"status 0x85", Q3V_SIM_FAULT_STATUS, 0x85},
                                           StepFault{"power lost", Q3V_SIM_FAULT_TARGET_POWER, 0},
                                           StepFault{"target reset", Q3V_SIM_FAULT_TARGET_RESET, 0}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A refusal struck at each driver call of a step from C004 (a no-operation)
// after a stop of each kind: the step ends normally after its instruction,
// in the emulator as for the host, or its failure is told. (A refused go
// request, which has no reply, left the emulator's run state naming the stop
// before it: the step ended as that stop, "BREAK KEY" or "STEP NORMAL END",
// with the PC still at C004.)
enum class StopBefore { GoAndHalt, Reset, Step };

std::string StopName(StopBefore stop) {
    switch (stop) {
    case StopBefore::GoAndHalt:
        return "after_a_go_and_its_halt";
    case StopBefore::Reset:
        return "after_a_reset";
    case StopBefore::Step:
        break;
    }
    return "after_a_step";
}

void PrintTo(StopBefore stop, std::ostream* out) {
    *out << StopName(stop);
}

class StepAfterAStop : public RunControlFaults,
                       public ::testing::WithParamInterface<std::tuple<StopBefore, StepFault>> {
protected:
    // The stop the step follows: a go halted by the break key, a reset, or a
    // step from C010 that stopped normally.
    void StopThere(StopBefore stop) {
        switch (stop) {
        case StopBefore::GoAndHalt:
            GoAndHalt();
            break;
        case StopBefore::Reset:
            EXPECT_EQ(exec_->Reset(), S_OK);
            break;
        case StopBefore::Step:
            Registers().SetValue(kPc, 0xC010);
            ASSERT_EQ(exec_->StepIn(), S_OK);
            ASSERT_NO_FATAL_FAILURE(AwaitEnd());
            EXPECT_EQ(StopCause(), "STEP NORMAL END");
            break;
        }
    }
};

TEST_P(StepAfterAStop, EndsAfterItsInstructionOrSaysItFailed) {
    const auto& [before, fault] = GetParam();
    for (DWORD call = 1; call <= 30; ++call) {
        SCOPED_TRACE(std::string(fault.name) + " at driver call " + std::to_string(call));
        ASSERT_NO_FATAL_FAILURE(StopThere(before));
        Registers().SetValue(kPc, 0xC004);
        const std::size_t boxes = Messages().size();
        ASSERT_EQ(control_->injectFaultAfterDriverCalls(call, fault.kind, fault.value, 1), Q3V_SIM_OK);
        ASSERT_EQ(exec_->StepIn(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        const bool failed = StopCause() == kFailedRun || Messages().size() != boxes;
        if (!failed) {
            EXPECT_EQ(StopCause(), "STEP NORMAL END");
            EXPECT_EQ(Status().pc, 0xC005u) << "the emulator's PC";
            EXPECT_EQ(Registers().Value(kPc), 0xC005u) << "the host's PC";
            EXPECT_EQ(Status().running, 0u);
        }
        if (HasFailure()) {
            return;
        }
        if (failed) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    RunControlFaults, StepAfterAStop,
    ::testing::Combine(::testing::Values(StopBefore::GoAndHalt, StopBefore::Reset, StopBefore::Step),
                       ::testing::Values(StepFault{"nak", Q3V_SIM_FAULT_NAK, 0},
                                         StepFault{"status_0x83", Q3V_SIM_FAULT_STATUS, 0x83},
                                         StepFault{"status_0x85", Q3V_SIM_FAULT_STATUS, 0x85})),
    [](const auto& info) { return StopName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name; });

// A step out from the demo's subroutine under a fault at each of its driver
// calls ends by itself: back at the caller (C004) in the emulator as for the
// host, or, once a target reset was met, as that reset with the reset's
// registers, or with its failure told. A refusal strikes twice in a row, as
// it takes to leave a stop unread (its register read is sent again once): a
// step out whose stop stays unread goes no further and says it failed. (A
// target reset met there left a step out stepping the program from its reset
// vector with no return to find; a refused step of the return ended the step
// out at the return, as done. A single refusal never left a stop unread, so
// the step out's check of that was never reached.)
class StepOutUnderFaults : public RunControlFaults, public ::testing::WithParamInterface<StepFault> {
protected:
    // Where the log shows a stop left unread: the register file's read
    // refused at both its tries; 0 for none.
    static std::size_t UnreadStop(const Lines& wire) {
        const auto refusedRead = [&](std::size_t i) {
            return i + 1 < wire.size() && wire[i].starts_with("-> 00 06 5A 31") && wire[i + 1].starts_with("<- 00 02 ");
        };
        for (std::size_t i = 0; i + 3 < wire.size(); ++i) {
            if (refusedRead(i) && refusedRead(i + 2)) {
                return i + 4;
            }
        }
        return 0;
    }
};

TEST_P(StepOutUnderFaults, EndsAtTheCallerAtTheResetOrSaysItFailed) {
    const StepFault& fault = GetParam();
    std::size_t unreadStops = 0;
    std::size_t resets = 0;
    for (DWORD call = 1; call <= 40; ++call) {
        SCOPED_TRACE(std::string(fault.name) + " at driver call " + std::to_string(call));
        Registers().SetValue(kPc, 0xC000);
        ASSERT_EQ(exec_->StepIn(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        ASSERT_EQ(Registers().Value(kPc), 0xC010u) << "in the subroutine";
        const std::size_t boxes = Messages().size();
        const DWORD executed = Status().instructions;
        control_->clearFrames();
        ASSERT_EQ(control_->injectFaultAfterDriverCalls(call, fault.kind, fault.value, fault.count), Q3V_SIM_OK);
        ASSERT_EQ(exec_->StepOut(), S_OK);
        // The subroutine's three instructions, and many more for a step out
        // that went on from the reset vector.
        testing_support::YieldWhile([&] { return Busy() && Status().instructions - executed < 200; });
        const bool ended = !Busy();
        if (!ended) {
            EXPECT_EQ(exec_->Halt(), S_OK);
        }
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        EXPECT_TRUE(ended) << "the step out went on by itself";
        const Lines wire = Wire();
        const bool failed = StopCause() == kFailedRun || Messages().size() != boxes;
        if (ResetMet(wire)) {
            ++resets;
            EXPECT_EQ(StopCause(), "TARGET RESET") << "a reset ends the step out as the reset";
            EXPECT_TRUE(RegistersCurrent()) << "the reset's registers";
        } else if (const std::size_t unread = UnreadStop(wire); unread != 0) {
            ++unreadStops;
            EXPECT_EQ(StopCause(), kFailedRun) << "a stop left unread";
            EXPECT_TRUE(std::none_of(wire.begin() + static_cast<std::ptrdiff_t>(unread), wire.end(),
                                     [](const std::string& line) { return line.starts_with("-> 00 0E 5A 21"); }))
                << "the step out went on after a stop it could not read";
        } else if (!failed) {
            EXPECT_EQ(Status().pc, 0xC004u) << "the emulator's PC, \"" << StopCause() << "\"";
            EXPECT_EQ(Registers().Value(kPc), 0xC004u) << "the host's PC";
        }
        if (HasFailure()) {
            return;
        }
        if (failed || StopCause() == "TARGET RESET") {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
    }
    if (fault.kind == Q3V_SIM_FAULT_TARGET_RESET) {
        EXPECT_GT(resets, 0u) << "no reset was met";
    } else {
        EXPECT_GT(unreadStops, 0u) << "no stop was left unread";
    }
}

INSTANTIATE_TEST_SUITE_P(RunControlFaults, StepOutUnderFaults,
                         ::testing::Values(StepFault{"nak", Q3V_SIM_FAULT_NAK, 0, 2},
                                           StepFault{"status_0x85", Q3V_SIM_FAULT_STATUS, 0x85, 2},
                                           StepFault{"target_reset", Q3V_SIM_FAULT_TARGET_RESET, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A go from a breakpoint steps off it, then puts its break byte back
// (into the flash, through a write-back) and goes on; a fault struck at each
// exchange of that going on: the go stops at the breakpoint one loop later,
// in the emulator as for the host, or, once a target reset was met, as that
// reset, or its failure is told. (A go whose going on was refused stopped at
// the next instruction with the cause "** RUNNING", and nobody was told.)
class GoFromABreakpointUnderFaults : public RunControlFaults, public ::testing::WithParamInterface<StepFault> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RunControlFaults::SetUp());
        DWORD id = 0;
        ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(0xC005, &id), S_OK);
    }
    // The go from the breakpoint, which a flash write beside it makes write
    // its block back: the step off's launch writes the program's byte, the
    // going on the break byte.
    void GoFromTheBreakpoint() {
        BYTE byte = 0x5A;
        ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
        AtEntry(0xC005, 0x0900);
        ASSERT_EQ(exec_->Go(), S_OK);
    }
    // The frames sent to the emulator that the going on sends: after the
    // step off's stop and its registers, up to its go request.
    std::pair<DWORD, DWORD> GoingOn() {
        control_->clearFrames();
        GoFromTheBreakpoint();
        AwaitEnd();
        EXPECT_EQ(StopCause(), "BREAK POINT");
        const Lines frames = FramesIn();
        const auto isGo = [](const std::string& frame) { return frame.starts_with("00 0E 5A 21"); };
        const auto firstGo = std::find_if(frames.begin(), frames.end(), isGo);
        const auto registers = std::find_if(firstGo, frames.end(), [](const std::string& frame) {
            return frame.starts_with("00 06 5A 31");
        });
        const auto secondGo = std::find_if(registers, frames.end(), isGo);
        EXPECT_NE(secondGo, frames.end()) << "the go went on after its step off";
        return {static_cast<DWORD>(registers - frames.begin()) + 1, static_cast<DWORD>(secondGo - frames.begin())};
    }
};

TEST_P(GoFromABreakpointUnderFaults, StopsThereAgainAtTheResetOrSaysItFailed) {
    const StepFault& fault = GetParam();
    const auto [first, last] = GoingOn();
    ASSERT_LT(first, last);
    std::size_t resets = 0;
    for (DWORD frame = first; frame <= last; ++frame) {
        SCOPED_TRACE(std::string(fault.name) + " at frame " + std::to_string(frame));
        const std::size_t boxes = Messages().size();
        const DWORD executed = Status().instructions;
        // Each exchange before the frame is a frame sent and its reply.
        control_->clearFrames();
        ASSERT_EQ(control_->injectFaultAfter(2 * frame + 1, fault.kind, fault.value, 1), Q3V_SIM_OK);
        ASSERT_NO_FATAL_FAILURE(GoFromTheBreakpoint());
        // The loop's seven instructions, and many more for a go that ran on.
        testing_support::YieldWhile([&] { return Busy() && Status().instructions - executed < 1000; });
        if (Busy()) {
            EXPECT_EQ(exec_->Halt(), S_OK);
        }
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        const bool failed = StopCause() == kFailedRun || Messages().size() != boxes;
        if (ResetMet(Wire())) {
            ++resets;
            EXPECT_EQ(StopCause(), "TARGET RESET") << "a reset ends the go as the reset";
            EXPECT_TRUE(RegistersCurrent()) << "the reset's registers";
        } else if (!failed) {
            EXPECT_EQ(StopCause(), "BREAK POINT");
            EXPECT_EQ(Status().pc, 0xC005u) << "the emulator's PC";
            EXPECT_EQ(Registers().Value(kPc), 0xC005u) << "the host's PC";
        }
        if (HasFailure()) {
            return;
        }
        if (failed || StopCause() == "TARGET RESET") {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
    }
    EXPECT_EQ(resets > 0, fault.kind == Q3V_SIM_FAULT_TARGET_RESET);
}

INSTANTIATE_TEST_SUITE_P(RunControlFaults, GoFromABreakpointUnderFaults,
                         ::testing::Values(StepFault{"nak", Q3V_SIM_FAULT_NAK, 0},
                                           StepFault{"status_0xA1", Q3V_SIM_FAULT_STATUS, 0xA1},
                                           StepFault{"target_reset", Q3V_SIM_FAULT_TARGET_RESET, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A go from a breakpoint that loses its link once it went on (the reply to
// the first run-state request after the going on never comes) has failed,
// and says so: the registers of its step off's stop are no stop of the run.
// (It ended with the stop cause "** RUNNING" and the step off's registers,
// the target stopped.)
TEST_F(RunControlFaults, AGoThatLosesItsLinkAfterGoingOnFromAStopSaysItFailed) {
    DWORD id = 0;
    ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(0xC005, &id), S_OK);
    AtEntry(0xC005, 0x0900);
    control_->clearFrames();
    ASSERT_EQ(exec_->Go(), S_OK);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    ASSERT_EQ(StopCause(), "BREAK POINT");
    const Lines frames = FramesIn();
    const auto isGo = [](const std::string& frame) { return frame.starts_with("00 0E 5A 21"); };
    const auto goingOn = std::find_if(std::find_if(frames.begin(), frames.end(), isGo) + 1, frames.end(), isGo);
    const auto query = std::find_if(goingOn, frames.end(),
                                    [](const std::string& frame) { return frame.starts_with("00 06 5A 22"); });
    ASSERT_NE(query, frames.end()) << "the go went on after its step off";

    AtEntry(0xC005, 0x0900);
    const std::size_t boxes = Messages().size();
    // Each exchange before it is a frame sent and its reply; the go sends
    // none. The time-out is armed at the request and takes its reply.
    const auto sent = static_cast<DWORD>(query - frames.begin());
    const auto gos = static_cast<DWORD>(std::count_if(frames.begin(), query, isGo));
    ASSERT_EQ(control_->injectFaultAfter(2 * sent - gos + 1, Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1), Q3V_SIM_OK);
    ASSERT_EQ(exec_->Go(), S_OK);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    EXPECT_EQ(StopCause(), kFailedRun);
    EXPECT_EQ(MessagesAfter(boxes), Lines{"Communication timeout error.\nPlease restart Q3v SYSTEM"});
}

// A go to three addresses (the third a breakpoint of its own, past the two
// channels) beside a breakpoint in RAM code, whose launch is refused at its
// flash write-back's work-RAM save and again at the first break byte's
// read as the launch takes its bytes out: the other bytes come out all the
// same, so the stop address leaves the flash, and the one that could not be
// read comes out at the next run's end. (The first failure ended the
// removal: the stop address's break byte stayed in the mirror, which the
// next write-back put into the chip, and the RAM code kept its break byte.)
TEST_F(RunControlFaults, AGoToAddressesWhoseLaunchFailsTakesItsBreakBytesOutAllTheSame) {
    constexpr DWORD kRamCode = 0x0880;
    constexpr BYTE kNop = 0x04;
    const Bytes subroutine = ReadTarget(0xC010, 3);
    PutTarget(kRamCode, {kNop});
    DWORD id = 0;
    ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(kRamCode, &id), S_OK);
    const auto goUntil = [this](BYTE byte) {
        // A flash byte the launch writes back, and the start.
        EXPECT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
        Registers().SetValue(kPc, 0xC006);
        const testsupport::AddressList list{0xC004, 0xC005, 0xC012};
        EXPECT_EQ(exec_->GoEx(list.Get()), S_OK);
    };
    control_->clearFrames();
    goUntil(0x5A);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    ASSERT_EQ(StopCause(), "STOP ADDRESS");
    const Lines frames = FramesIn();
    const auto save = std::find_if(frames.begin(), frames.end(),
                                   [](const std::string& frame) { return frame.starts_with("00 0E 5A 11 00 0E 00 0A"); });
    ASSERT_NE(save, frames.end()) << "the work RAM's save";

    // Each exchange is a frame sent and its reply; the fault is armed for
    // the save's frame and strikes the next frame too.
    ASSERT_EQ(control_->injectFaultAfter(2 * static_cast<DWORD>(save - frames.begin()) + 1, Q3V_SIM_FAULT_NAK, 0, 2),
              Q3V_SIM_OK);
    goUntil(0x5B);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    ASSERT_EQ(StopCause(), kFailedRun);
    BYTE byte = 0;
    ASSERT_EQ(target_->GetMemoryHandler()->ReadMemory(0xC012, 0xC012, 1, &byte), S_OK);
    EXPECT_EQ(byte, subroutine[2]) << "the host reads the stop address's own byte";

    Registers().SetValue(kPc, 0xC000);
    GoAndHalt();
    EXPECT_EQ(StopCause(), "BREAK KEY");
    EXPECT_EQ(ReadTarget(0xC010, 3), subroutine) << "the chip after the next write-back";
    EXPECT_EQ(ReadTarget(kRamCode, 1), Bytes{kNop}) << "the RAM code's byte came out at the next run's end";
}

// A go whose launch is refused after its break byte went into the RAM code
// (the register file's write), and whose taking the byte out is refused
// too (its read and the read's next attempt): the entry stays marked, so
// the session's end that follows, with no launch between to mark it again,
// still takes the byte out of the chip. (The failed removal cleared every
// mark: the session's end found no break byte in and left it in the RAM
// code.)
TEST_F(RunControlFaults, ABreakByteAFailedGoLeftInComesOutAtTheSessionsEnd) {
    constexpr DWORD kRegisterWriteRequest = 0x32;
    ASSERT_NO_FATAL_FAILURE(BreakInRamCode());
    control_->clearFrames();
    // The refusal strikes the register file's write and the two frames the
    // go thread sends next: the break byte's read and its next attempt.
    ASSERT_EQ(control_->injectFaultAtRequest(kRegisterWriteRequest, Q3V_SIM_FAULT_NAK, 0, 3), Q3V_SIM_OK);
    ASSERT_EQ(exec_->Go(), S_OK);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    ASSERT_EQ(RequestsAnswered(Refusal), (Lines{"32", "11 0800", "11 0800"}));
    EXPECT_EQ(StopCause(), kFailedRun);
    ASSERT_EQ(ReadTarget(kRamCode, 1), Bytes{0x00}) << "the break byte stayed in";

    const std::size_t boxes = Messages().size();
    EndSession();
    EXPECT_EQ(ReadTarget(kRamCode, 1), Bytes{kNop}) << "the chip after the session";
    EXPECT_EQ(MessagesAfter(boxes), Lines{});
}

// A target reset met by a step inside a range ends the range step as the
// reset's stop, though the reset vector lies inside the range. (It stepped
// on from the reset vector and ended as a normal step at the range's end.)
TEST_F(RunControlFaults, ATargetResetEndsARangeStep) {
    Registers().SetValue(kPc, 0xC004);
    ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_TARGET_RESET, 0, 1), Q3V_SIM_OK);
    ASSERT_EQ(exec_->StepInEx(0xC012, 0xC000), S_OK);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    EXPECT_EQ(StopCause(), "TARGET RESET");
    EXPECT_EQ(Status().pc, 0xC000u) << "at the reset vector";
    EXPECT_TRUE(RegistersCurrent());
}

// A host may take a run's end from the running words (the idle answer) as
// well as from the target's run state; by then the stop's cause is final. A
// stop whose register reads are both refused ends as a failure, and a stop
// named by its cause comes with the target's registers. (The words said the
// step had ended while it was still named "STEP NORMAL END" over the
// registers of before the step; the go thread named it a failure later.)
TEST_F(RunControlFaults, TheStopIsFinalOnceTheRunningWordsSayTheRunEnded) {
    for (DWORD call = 1; call <= 80; ++call) {
        SCOPED_TRACE("two refusals from driver call " + std::to_string(call));
        Registers().SetValue(kPc, 0xC010);
        const std::size_t boxes = Messages().size();
        ASSERT_EQ(control_->injectFaultAfterDriverCalls(call, Q3V_SIM_FAULT_NAK, 0, 2), Q3V_SIM_OK);
        ASSERT_EQ(exec_->StepIn(), S_OK);
        testing_support::YieldWhile([&] { return exec_->QueryIdleEx() == S_OK && Busy(); });  // not yet begun
        testing_support::YieldWhile([&] { return exec_->QueryIdleEx() != S_OK; });
        const std::string cause = StopCause();
        const bool current = RegistersCurrent();
        const DWORD pc = Registers().Value(kPc);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        if (Messages().size() == boxes && cause != kFailedRun) {
            EXPECT_FALSE(cause.empty()) << "the run ended without a cause at call " << call;
            EXPECT_TRUE(current) << "the stop \"" << cause << "\" came with the registers of before (" << std::hex << pc
                                 << ", the target's " << Status().pc << ")";
        }
        if (HasFailure()) {
            return;
        }
        if (Messages().size() != boxes || StopCause() == kFailedRun) {
            ASSERT_NO_FATAL_FAILURE(Reconnect());
        }
    }
}

// A go the target refuses at its first driver call never runs, and no stop
// comes: the run ends by itself once the target has stood still for the
// stop's deadline, and a halt meanwhile ends it within that deadline, the
// failure told.
class GoRefused : public RunControlFaults, public ::testing::WithParamInterface<StepFault> {};

TEST_P(GoRefused, AHaltEndsTheRunWithinTheStopsDeadline) {
    const StepFault& fault = GetParam();
    ASSERT_EQ(control_->injectFaultAfterDriverCalls(1, fault.kind, fault.value, 1), Q3V_SIM_OK);
    const std::size_t boxes = Messages().size();
    ASSERT_EQ(exec_->Go(), S_OK);
    testing_support::YieldWhile([&] { return Handler().IsWaiting() == 0 && Busy(); });
    const DWORD halted = GetTickCount();
    const HRESULT halt = exec_->Halt();
    EXPECT_TRUE(halt == S_OK || !Busy()) << "a halt refused while the run goes on";
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    EXPECT_LE(GetTickCount() - halted, 3500u) << "the stop's deadline is 3,000 ms";
    EXPECT_TRUE(StopCause() == kFailedRun || Messages().size() != boxes) << "the failed run was not told";
}

INSTANTIATE_TEST_SUITE_P(RunControlFaults, GoRefused,
                         ::testing::Values(StepFault{"nak", Q3V_SIM_FAULT_NAK, 0},
                                           StepFault{"status_0x85", Q3V_SIM_FAULT_STATUS, 0x85},
                                           StepFault{"power_lost", Q3V_SIM_FAULT_TARGET_POWER, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The host's CPU reset while the target's power goes at one of the reset's
// driver calls, after a run: a failure, as no powered target came out of
// reset; the power going after the reset leaves its S_OK for a powered
// target under its firmware. (Power lost at the register file's write or
// read back that end the reset answered S_OK for an unpowered target.)
TEST_F(RunControlFaults, AResetThatLosesTheTargetsPowerIsNoSuccess) {
    // The reset's driver calls: the connector's check, the reset register's
    // read and write, the power check, the register file's write and read
    // back (two each), the closing power check. A fault armed past the last
    // strikes after it. The link looks at the connector when half a second
    // has passed since its last look; the run's poll before the reset reads
    // the clock as often as the threads' timing lets it, so the clock is put
    // a second on and the look is always the reset's first call.
    constexpr DWORD kResetCalls = 8;
    for (DWORD call = 1; call <= kResetCalls + 1; ++call) {
        SCOPED_TRACE("power lost at driver call " + std::to_string(call));
        GoAndHalt();
        clock_.Advance(1000);
        ASSERT_EQ(control_->injectFaultAfterDriverCalls(call, Q3V_SIM_FAULT_TARGET_POWER, 0, 1), Q3V_SIM_OK);
        const HRESULT reset = exec_->Reset();
        const Q3vSimStatus status = Status();
        control_->clearFaults();
        if (call <= kResetCalls) {
            EXPECT_NE(reset, S_OK) << "the power went during the reset";
            EXPECT_EQ(status.targetPowered, 0u);
        } else {
            EXPECT_EQ(reset, S_OK) << "the power went after the reset";
            EXPECT_EQ(status.targetPowered, 1u);
            EXPECT_EQ(status.mcuState, static_cast<DWORD>(Q3V_SIM_MCU_FIRMWARE));
        }
        if (HasFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Reconnect());
    }
}

// A launch whose flash programming is refused after its erase: the run fails
// and is told, and the block it erased stays to be written, so the next
// launch puts the program and the byte the host wrote back into the chip.
// (The run's end dropped the block's dirty flag: later runs went on over
// erased flash, which the mirror hid from the host's reads.)
TEST_F(RunControlFaults, AFlashBlockWhoseProgrammingFailedAtALaunchIsWrittenAtTheNext) {
    const struct {
        const char* name;
        bool step;
    } cases[] = {{"go", false}, {"step", true}};
    const Bytes program = ReadTarget(0xC000, 8);
    BYTE byte = 0x5A;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
        const std::size_t boxes = Messages().size();
        ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_PROGRAM, 0, 1), Q3V_SIM_OK);
        Registers().SetValue(kPc, 0xC000);
        ASSERT_EQ(one.step ? exec_->StepIn() : exec_->Go(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        EXPECT_TRUE(StopCause() == kFailedRun || Messages().size() != boxes) << "the failed launch was not told";
        EXPECT_EQ(ReadTarget(0xC000, 1), Bytes{0xFF}) << "the block was erased, not programmed";

        Registers().SetValue(kPc, 0xC000);
        GoAndHalt();
        EXPECT_EQ(StopCause(), "BREAK KEY");
        EXPECT_EQ(ReadTarget(0xC000, 8), program) << "the program is back in the chip";
        EXPECT_EQ(ReadTarget(0xD000, 1), Bytes{byte});
        ++byte;
    }
}

// A launch's flash write-back puts the flash writer's work RAM back after
// the programming; a target reset there, at a piece that then went through
// at its second attempt, reset the CPU under the run: the step ends as the
// reset's or as a failure, never as a step from where the reset left the
// PC. (It ended "STEP NORMAL END" after the reset vector's instruction.)
TEST_F(RunControlFaults, ATargetResetAtALaunchsWorkRamRestoreIsNoNormalStep) {
    // Where the first write of the restore falls among the frames of a step
    // whose launch writes a flash block back; each exchange is a transmit
    // and a receive, and the fault is armed for the transmit.
    const auto stepAfterAFlashWrite = [this](BYTE byte) {
        EXPECT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
        Registers().SetValue(kPc, 0xC011);
        control_->clearFrames();
        EXPECT_EQ(exec_->StepIn(), S_OK);
    };
    stepAfterAFlashWrite(0x5A);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    ASSERT_EQ(StopCause(), "STEP NORMAL END");
    const Lines frames = FramesIn();
    const auto restore =
        std::find_if(frames.begin(), frames.end(), [](const std::string& frame) { return frame.starts_with("00 50 5A 12"); });
    ASSERT_NE(restore, frames.end());
    const DWORD call = 2 * static_cast<DWORD>(restore - frames.begin()) + 1;

    ASSERT_EQ(control_->injectFaultAfter(call, Q3V_SIM_FAULT_TARGET_RESET, 0, 1), Q3V_SIM_OK);
    stepAfterAFlashWrite(0x5B);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    EXPECT_TRUE(StopCause() == "TARGET RESET" || StopCause() == kFailedRun)
        << "\"" << StopCause() << "\" at " << std::hex << Registers().Value(kPc);
    EXPECT_EQ(ReadTarget(0xD000, 1), Bytes{0x5B}) << "the block itself was written";
}

// The session's end writes what only the mirror holds, here a block a
// launch erased and could not program, so the chip holds the program once
// the session has ended; a write that fails there too is told. (The block
// stayed erased, and the session ended without a word.)
TEST_F(RunControlFaults, TheSessionsEndWritesTheBlocksAFailedLaunchLeftOrSaysItCouldNot) {
    const Bytes program = ReadTarget(0xC000, 8);
    for (const bool refusedAgain : {false, true}) {
        SCOPED_TRACE(refusedAgain ? "refused again at the session's end" : "written at the session's end");
        const BYTE byte = 0x5A;
        ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
        ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_PROGRAM, 0, 1), Q3V_SIM_OK);
        ASSERT_EQ(exec_->Go(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        ASSERT_EQ(StopCause(), kFailedRun);
        ASSERT_EQ(ReadTarget(0xC000, 1), Bytes{0xFF}) << "the block was erased, not programmed";
        const Lines boxes = Messages();
        if (refusedAgain) {
            ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_PROGRAM, 0, 1), Q3V_SIM_OK);
        }
        EndSession();
        control_->clearFaults();
        if (refusedAgain) {
            const Lines told = MessagesAfter(boxes.size());
            // The link's message of the refused programming, then the flash write's.
            EXPECT_EQ(told, (Lines{"Flash memory write error", "Flash memory writing NG."}));
            EXPECT_EQ(ReadTarget(0xC000, 1), Bytes{0xFF});
        } else {
            EXPECT_EQ(Messages(), boxes);
            EXPECT_EQ(ReadTarget(0xC000, 8), program);
            EXPECT_EQ(ReadTarget(0xD000, 1), Bytes{byte});
            ASSERT_NO_FATAL_FAILURE(StartAgain());
        }
    }
}

// After a lost link, the session's end reopens the link and writes what
// only the mirror holds: a block a launch erased and could not program, or
// the break byte a stop left in the chip. When that cannot be done (the
// link stays lost, or went in the middle of a launch's programming, with the
// target still in the flash writer's hands) it says that the chip may not
// hold the program. (The end saw the lost link and wrote nothing, without a
// word: the next session read erased flash or the break byte as the
// program.)
TEST_F(RunControlFaults, AfterALostLinkTheSessionsEndWritesWhatOnlyTheMirrorHoldsOrSaysItCouldNot) {
    enum class Left { RefusedLaunch, BreakByte, LaunchThatLostTheLink };
    const struct {
        const char* name;
        Left left;
        bool linkBack;
    } cases[] = {
        {"a block a launch erased, the link back", Left::RefusedLaunch, true},
        {"the break byte of a stop, the link back", Left::BreakByte, true},
        {"the break byte of a stop, the link gone", Left::BreakByte, false},
        {"a launch that lost the link in its programming", Left::LaunchThatLostTheLink, true},
    };
    const Bytes program = ReadTarget(0xC000, 8);
    const Bytes subroutine = ReadTarget(0xC010, 3);
    const auto loseTheLink = [this] {
        BYTE byte = 0;
        ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1), Q3V_SIM_OK);
        static_cast<void>(target_->GetMemoryHandler()->ReadMemory(0x0400, 0x0400, 1, &byte));
    };
    BYTE byte = 0x5A;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        DWORD id = 0;
        if (one.left == Left::BreakByte) {
            ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(0xC010, &id), S_OK);
            ASSERT_EQ(exec_->Go(), S_OK);
            ASSERT_NO_FATAL_FAILURE(AwaitEnd());
            ASSERT_EQ(StopCause(), "BREAK POINT");
            ASSERT_EQ(ReadTarget(0xC010, 1), Bytes{0x00}) << "the chip keeps the break byte for now";
            loseTheLink();
        } else if (one.left == Left::RefusedLaunch) {
            ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
            ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_PROGRAM, 0, 1), Q3V_SIM_OK);
            ASSERT_EQ(exec_->Go(), S_OK);
            ASSERT_NO_FATAL_FAILURE(AwaitEnd());
            ASSERT_EQ(ReadTarget(0xC000, 1), Bytes{0xFF}) << "the block was erased, not programmed";
            loseTheLink();
        } else {
            // Where the first program record falls among the frames of a
            // launch that writes the block back; each exchange is a transmit
            // and a receive, and the reply of that record is lost.
            ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
            control_->clearFrames();
            GoAndHalt();
            const Lines frames = FramesIn();
            const auto record = std::find_if(frames.begin(), frames.end(),
                                             [](const std::string& frame) { return frame.starts_with("00 86 00 C0"); });
            ASSERT_NE(record, frames.end());
            ++byte;
            ASSERT_EQ(target_->GetMemoryHandler()->WriteMemory(0xD000, 0xD000, 1, &byte), S_OK);
            Registers().SetValue(kPc, 0xC000);
            control_->clearFrames();
            const DWORD call = 2 * static_cast<DWORD>(record - frames.begin()) + 1;
            ASSERT_EQ(control_->injectFaultAfter(call, Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1), Q3V_SIM_OK);
            ASSERT_EQ(exec_->Go(), S_OK);
            ASSERT_NO_FATAL_FAILURE(AwaitEnd());
            // The record at C000 went through, its reply was lost.
            ASSERT_EQ(ReadTarget(0xD000, 1), Bytes{0xFF}) << "the block was erased, not programmed";
        }
        control_->clearFaults();
        if (!one.linkBack) {
            ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_LINK_LOST, 1, 0), Q3V_SIM_OK);
        }
        const std::size_t boxes = Messages().size();
        EndSession();
        control_->clearFaults();
        const Lines told = MessagesAfter(boxes);
        switch (one.left) {
        case Left::RefusedLaunch:
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(ReadTarget(0xC000, 8), program);
            EXPECT_EQ(ReadTarget(0xC010, 3), subroutine);
            EXPECT_EQ(ReadTarget(0xD000, 1), Bytes{byte});
            break;
        case Left::BreakByte:
            if (one.linkBack) {
                EXPECT_TRUE(told.empty()) << told.front();
                EXPECT_EQ(ReadTarget(0xC010, 3), subroutine);
            } else {
                EXPECT_EQ(told, Lines{kFlashWriteFailedText});
                EXPECT_EQ(ReadTarget(0xC010, 1), Bytes{0x00});
                PutTarget(0xC010, subroutine);
            }
            static_cast<void>(host_->Services().Breakpoints().RemoveUserBreakpoint(id));  // the host's list forgets it
            break;
        case Left::LaunchThatLostTheLink:
            EXPECT_EQ(told, Lines{kFlashWriteFailedText});
            EXPECT_EQ(ReadTarget(0xD000, 1), Bytes{0xFF});
            PutTarget(0xC000, program);
            break;
        }
        ++byte;
        ASSERT_NO_FATAL_FAILURE(StartAgain());
    }
}

// Ending the session while the program runs with a breakpoint it has not
// reached, in erased flash or in RAM code: the break byte is taken out with
// the program suspended, and the program runs on with its own bytes. A
// program the break line does not stop is reset for it; a byte the emulator
// refuses to put back once is sent again, and one refused twice in a row
// stays; the box says so each time. (The chip kept the break byte, and the
// program ran on with it.)
TEST_F(RunControlFaults, EndingTheSessionWhileAProgramRunsTakesItsBreakBytesOut) {
    enum class Fault { None, BreakLineStopsNothing, RestoreRefusedOnce, RestoreRefusedTwice };
    const struct {
        const char* name;
        DWORD address;
        Bytes program;
        Fault fault;
    } cases[] = {
        {"erased flash", 0xC020, {0xFF, 0xFF}, Fault::None},
        {"RAM code", 0x0800, {0x5A, 0xA5}, Fault::None},
        {"erased flash, the break line stops nothing", 0xC020, {0xFF, 0xFF}, Fault::BreakLineStopsNothing},
        {"RAM code, its byte's write refused once", 0x0800, {0x5A, 0xA5}, Fault::RestoreRefusedOnce},
        {"RAM code, its byte's write and the write's next attempt refused", 0x0800, {0x5A, 0xA5},
         Fault::RestoreRefusedTwice},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        PutTarget(one.address, one.program);
        DWORD id = 0;
        ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(one.address, &id), S_OK);
        ASSERT_EQ(exec_->Go(), S_OK);
        AwaitRunning();
        ASSERT_EQ(ReadTarget(one.address, 1), Bytes{0x00}) << "the break byte is in";
        control_->clearFrames();
        if (one.fault == Fault::BreakLineStopsNothing) {
            ASSERT_EQ(control_->injectFault(Q3V_SIM_FAULT_NO_BREAK, 0, 1), Q3V_SIM_OK);
        } else if (one.fault == Fault::RestoreRefusedOnce || one.fault == Fault::RestoreRefusedTwice) {
            // The running program sends no memory request: the session's
            // first write is the RAM code's byte going back, the second its
            // next attempt.
            const int refusals = one.fault == Fault::RestoreRefusedOnce ? 1 : 2;
            for (int i = 0; i < refusals; ++i) {
                ASSERT_EQ(control_->injectFaultAtRequest(kWriteRequest, Q3V_SIM_FAULT_NAK, 0, 1), Q3V_SIM_OK);
            }
        }
        const std::size_t boxes = Messages().size();
        EndSession();
        control_->clearFaults();
        const Lines told = MessagesAfter(boxes);
        switch (one.fault) {
        case Fault::RestoreRefusedOnce:
            EXPECT_EQ(RequestsAnswered(Refusal), Lines{"12 0800"});
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(ReadTarget(one.address, one.program.size()), one.program) << "the chip after the session";
            EXPECT_EQ(Status().running, 1u) << "the program runs on";
            break;
        case Fault::None:
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(ReadTarget(one.address, one.program.size()), one.program) << "the chip after the session";
            EXPECT_EQ(Status().running, 1u) << "the program runs on";
            break;
        case Fault::BreakLineStopsNothing:
            EXPECT_EQ(told, Lines{kStopTimeoutText});
            EXPECT_EQ(ReadTarget(one.address, one.program.size()), one.program) << "the chip after the session";
            EXPECT_EQ(Status().running, 0u) << "stopped by the reset";
            break;
        case Fault::RestoreRefusedTwice:
            EXPECT_EQ(RequestsAnswered(Refusal), (Lines{"12 0800", "12 0800"}));
            EXPECT_EQ(told, Lines{"Break point removal NG.\nThe program may still hold break instructions."});
            EXPECT_EQ(ReadTarget(one.address, 1), Bytes{0x00}) << "the byte stays, as told";
            EXPECT_EQ(Status().running, 1u) << "the program runs on";
            PutTarget(one.address, one.program);
            break;
        }
        EXPECT_EQ(Status().mcuState, static_cast<DWORD>(Q3V_SIM_MCU_FIRMWARE));
        static_cast<void>(host_->Services().Breakpoints().RemoveUserBreakpoint(id));
        ASSERT_NO_FATAL_FAILURE(StartAgain());
        GoAndHalt();  // the program left running stops
        Registers().SetValue(kPc, 0xC000);
    }
}

// Ending the session while the go thread waits for the program's stop: the
// thread ends before the link, the event engine and the other objects it
// uses go; no box tells of a lost link; the program runs on, as the end of a
// session leaves it. (The link went first, the thread polled it freed and
// the box came.)
TEST_F(RunControlFaults, EndingTheSessionWhileAProgramRunsEndsTheGoThreadFirst) {
    ASSERT_EQ(exec_->Go(), S_OK);
    AwaitRunning();
    EndSession();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Status().running, 1u) << "the program runs on";
}

}  // namespace

// The host hands the plug-in its register array once the connect is done,
// and the plug-in then writes the register file and reads it back. A target
// that loses its power at either request leaves the link timed out: the
// person is told at once, not at the first request after. (The connect
// answered success and said nothing of the lost target.)
TEST_F(RunControlFaults, ATargetLostWhileTheHostsRegistersAreSetUpIsTold) {
    const struct {
        const char* name;
        DWORD request;
    } cases[] = {{"the register file's write", 0x32}, {"its read back", 0x31}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        EndSession();
        ASSERT_EQ(StartTarget(), S_OK);
        const std::size_t boxes = Messages().size();
        const std::size_t texts = host_->Services().ReportedErrors().size();
        ASSERT_EQ(control_->injectFaultAtRequest(one.request, Q3V_SIM_FAULT_TARGET_POWER, 0, 1), Q3V_SIM_OK);
        ASSERT_NO_FATAL_FAILURE(OpenExec());
        const Q3vSimStatus status = Status();
        control_->clearFaults();
        EXPECT_EQ(status.targetPowered, 0u) << "the fault never struck";
        EXPECT_EQ(MessagesAfter(boxes), Lines{"Communication timeout error.\nPlease restart Q3v SYSTEM"});
        const auto reported = host_->Services().ReportedErrors();
        EXPECT_EQ(Lines(reported.begin() + static_cast<std::ptrdiff_t>(texts), reported.end()),
                  Lines{"Communication timeout error"});
        if (HasFailure()) {
            return;
        }
    }
    ASSERT_NO_FATAL_FAILURE(Reconnect());
}

// A target reset met by the requests that follow a stop's register read
// (the break registers' disarm, a break byte's read and its removal) came
// after the stop: the run ends as the reset, with the reset's registers,
// and the break byte it left in the RAM code stays hidden from the host
// and comes out at the next stop. (The stop was named "BREAK KEY" with the
// registers of before the reset.)
TEST_F(RunControlFaults, AResetMetAfterTheStopsRegistersAreReadEndsTheRunAsTheReset) {
    ASSERT_NO_FATAL_FAILURE(BreakInRamCode());
    const struct {
        const char* name;
        DWORD request;
        const char* struck;
    } cases[] = {{"a memory read", kReadRequest, "11 0800"}, {"a memory write", kWriteRequest, "12 0800"}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        Registers().SetValue(0, 0x1234);
        ASSERT_NO_FATAL_FAILURE(RunWithFaultAtTheStopsRequest(one.request, Q3V_SIM_FAULT_TARGET_RESET));
        EXPECT_EQ(exec_->Halt(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        EXPECT_EQ(RequestsAnswered(ResetReply), Lines{one.struck});
        EXPECT_EQ(StopCause(), "TARGET RESET");
        EXPECT_EQ(Status().pc, 0xC000u) << "at the reset vector";
        EXPECT_TRUE(RegistersCurrent());
        EXPECT_EQ(Registers().Value(0), 0u) << "the reset's 0R0";
        BYTE byte = 0;
        ASSERT_EQ(target_->GetMemoryHandler()->ReadMemory(kRamCode, kRamCode, 1, &byte), S_OK);
        EXPECT_EQ(byte, kNop) << "the host reads the RAM code's own byte";
        if (HasFailure()) {
            return;
        }
    }
    ASSERT_NO_FATAL_FAILURE(GoAndHalt());
    EXPECT_EQ(StopCause(), "BREAK KEY");
    EXPECT_EQ(ReadTarget(kRamCode, 1), emutest::Bytes{kNop}) << "the break byte came out at the next stop";
}

// A break byte's removal at a stop that the emulator refuses once (its read
// or its write) is sent once more: the stopped program reads as its own
// bytes, in the chip as for the host. (The byte stood in the RAM code until
// the next run's end, and the host read it.)
TEST_F(RunControlFaults, ABreakBytesRemovalRefusedOnceAtAStopIsSentAgain) {
    ASSERT_NO_FATAL_FAILURE(BreakInRamCode());
    const struct {
        const char* name;
        DWORD request;
        const char* struck;
    } cases[] = {{"its read", kReadRequest, "11 0800"}, {"its write", kWriteRequest, "12 0800"}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.name);
        ASSERT_NO_FATAL_FAILURE(RunWithFaultAtTheStopsRequest(one.request, Q3V_SIM_FAULT_NAK));
        const std::size_t boxes = Messages().size();
        EXPECT_EQ(exec_->Halt(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitEnd());
        control_->clearFaults();
        EXPECT_EQ(RequestsAnswered(Refusal), Lines{one.struck});
        EXPECT_EQ(StopCause(), "BREAK KEY");
        EXPECT_EQ(Messages().size(), boxes);
        EXPECT_EQ(ReadTarget(kRamCode, 1), emutest::Bytes{kNop}) << "the chip's RAM code";
        BYTE byte = 0;
        ASSERT_EQ(target_->GetMemoryHandler()->ReadMemory(kRamCode, kRamCode, 1, &byte), S_OK);
        EXPECT_EQ(byte, kNop) << "the host reads the RAM code's own byte";
        if (HasFailure()) {
            return;
        }
    }
}
