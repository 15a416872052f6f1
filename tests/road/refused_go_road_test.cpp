// A go whose request the emulator refused (a negative acknowledge, an
// adapter status), on the real road: the go request has no reply, so a
// refused one never ran and the run state goes on naming the stop before
// it. Such a go is sent once more, and the stop that follows is the run's,
// judged in the emulator's registers and instruction count; its temporary
// stop addresses never outlive it; and once the host has been told that a
// run ended, its stop cause never names a running target. (A refused go
// answered S_OK, the program never ran, and the host's stop cause stayed
// "** RUNNING" with the target stopped at the launch address; a refused go
// to an address left that address armed for the next plain go, which
// stopped there with no breakpoint or condition listed.)
#include "tests/road/run_control_faults_fixture.h"

#include "frame/target_memory.h"
#include "sim/host/command_window.h"

#include "tests/support/address_list.h"
#include "tests/support/await.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

namespace {

using roadtest::Lines;
using roadtest::RunControlFaults;

constexpr std::size_t kPc = 14;
constexpr DWORD kGoRequest = 0x21;
// The demo loop's places (run_control_faults_fixture.h).
constexpr DWORD kEntry = 0xC000;
constexpr DWORD kFirstNop = 0xC004;
constexpr DWORD kSecondNop = 0xC005;
constexpr DWORD kSubroutine = 0xC010;
// A go that nothing stops runs on past this many instructions: the loop's
// seven, many times over.
constexpr DWORD kRunsOn = 1000;

struct GoFault {
    const char* name;
    DWORD kind;
    DWORD value;
};

void PrintTo(const GoFault& fault, std::ostream* out) {
    *out << fault.name;
}

// Holds the virtual clock still for its lifetime: it moves only when the
// test moves it.
class StillClock {
public:
    explicit StillClock(platform::VirtualClock& clock) : clock_(clock) { clock_.SetReadStep(0); }
    ~StillClock() { clock_.SetReadStep(1); }
    StillClock(const StillClock&) = delete;
    StillClock& operator=(const StillClock&) = delete;

private:
    platform::VirtualClock& clock_;
};

class RefusedGo : public RunControlFaults, public ::testing::WithParamInterface<GoFault> {
protected:
    // A step from the loop's first no-operation: the run state then names
    // its stop.
    void StepFromANop() {
        Registers().SetValue(kPc, kFirstNop);
        ASSERT_EQ(exec_->StepIn(), S_OK);
        AwaitEnd();
        ASSERT_EQ(StopCause(), "STEP NORMAL END");
    }
    // The next go requests, as many as times, are refused with the fault.
    void RefuseGoRequests(int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_EQ(control_->injectFaultAtRequest(kGoRequest, GetParam().kind, GetParam().value, 1), Q3V_SIM_OK);
        }
    }
    // Lets the run end; one that runs on past where it should have stopped
    // is halted. Whether it ended by itself.
    bool AwaitStop() {
        const DWORD executed = Status().instructions;
        testing_support::YieldWhile([&] { return Busy() && Status().instructions - executed < kRunsOn; });
        const bool byItself = !Busy();
        if (!byItself) {
            EXPECT_EQ(exec_->Halt(), S_OK);
        }
        AwaitEnd();
        control_->clearFaults();
        return byItself;
    }
    // The run stopped at pc with the cause, in the emulator as for the host,
    // after executing something, and told nothing else.
    void ExpectStop(DWORD pc, const char* cause, DWORD executedBefore, std::size_t boxesBefore) {
        EXPECT_EQ(StopCause(), cause);
        EXPECT_EQ(Status().pc, pc) << "the emulator's PC";
        EXPECT_EQ(Registers().Value(kPc), pc) << "the host's PC";
        EXPECT_NE(Status().instructions, executedBefore) << "the program ran";
        EXPECT_EQ(Status().running, 0u);
        EXPECT_EQ(Messages().size(), boxesBefore) << Messages().back();
    }
    // A go halted the moment it waits for its stop, which no stop follows:
    // the clock stands still until the halt has gone out and then moves past
    // the stop's deadline, so that deadline gives the run up, not the
    // target's standing still since the go (which passes with it, and which
    // the go thread judges first).
    void HaltPastTheStopsDeadline() {
        const StillClock still(clock_);
        ASSERT_EQ(exec_->Go(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitRunning());
        EXPECT_EQ(exec_->Halt(), S_OK);
        clock_.Advance(CTargetExecVk3::kStopDeadline + 1);
        AwaitEnd();
        control_->clearFaults();
    }
    // Waits until the go thread has found the target standing still with no
    // stop to report, or the run has ended: its second poll of the run state
    // since the frames were cleared before the go is on the wire, so its
    // first has been judged. (Nothing else polls while the clock is still.)
    void AwaitSeenStandingStill() {
        const auto seen = [&] {
            const Lines wire = Wire();
            return std::count(wire.begin(), wire.end(), "-> 00 06 5A 22 00 06 A5 81") >= 2;
        };
        testing_support::YieldWhile([&] { return Busy() && !seen(); });
        ASSERT_TRUE(!Busy() || seen()) << "the go thread never polled the target";
    }
    // A stop the host was told of: the target stands still, the host holds
    // its registers, and the cause is no status line of a running target.
    void ExpectEnded() {
        EXPECT_EQ(Status().running, 0u);
        EXPECT_TRUE(RegistersCurrent());
        EXPECT_FALSE(StopCause().starts_with("**")) << "the stop cause \"" << StopCause() << "\"";
    }
};

// A plain go from the entry with a breakpoint in the subroutine, its request
// refused after a stop of each kind: it runs, and stops at the breakpoint.
TEST_P(RefusedGo, RunsOnceMoreToTheBreakpointAfterAStopOfEachKind) {
    simhost::HostBreakpointService& breakpoints = host_->Services().Breakpoints();
    const struct {
        const char* name;
        std::function<void()> stop;
    } before[] = {
        {"a go halted by the break key", [this] { GoAndHalt(); }},
        {"a step", [this] { StepFromANop(); }},
        {"a go stopped at the breakpoint",
         [this, &breakpoints] {
             DWORD id = 0;
             ASSERT_EQ(breakpoints.SetUserBreakpoint(kSubroutine, &id), S_OK);
             Registers().SetValue(kPc, kEntry);
             ASSERT_EQ(exec_->Go(), S_OK);
             AwaitEnd();
             ASSERT_EQ(StopCause(), "BREAK POINT");
             ASSERT_EQ(breakpoints.RemoveUserBreakpoint(id), S_OK);
         }},
    };
    for (const auto& stop : before) {
        SCOPED_TRACE(std::string("after ") + stop.name);
        ASSERT_NO_FATAL_FAILURE(stop.stop());
        DWORD id = 0;
        ASSERT_EQ(breakpoints.SetUserBreakpoint(kSubroutine, &id), S_OK);
        Registers().SetValue(kPc, kEntry);
        const std::size_t boxes = Messages().size();
        const DWORD executed = Status().instructions;
        ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(1));
        ASSERT_EQ(exec_->Go(), S_OK);
        EXPECT_TRUE(AwaitStop()) << "the go ran on past its breakpoint";
        ExpectStop(kSubroutine, "BREAK POINT", executed, boxes);
        ASSERT_EQ(breakpoints.RemoveUserBreakpoint(id), S_OK);
        if (HasFailure()) {
            return;
        }
    }
}

// A break condition set through the console, then a go whose request is
// refused: the go reaches the condition.
TEST_P(RefusedGo, RunsOnceMoreToAConditionSetThroughTheConsole) {
    simhost::CommandWindow window(host_->Services(), host_->Log());
    ASSERT_EQ(window.Execute("bcs address c010").result, S_OK);
    ASSERT_NO_FATAL_FAILURE(StepFromANop());
    Registers().SetValue(kPc, kEntry);
    const std::size_t boxes = Messages().size();
    const DWORD executed = Status().instructions;
    ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(1));
    ASSERT_EQ(exec_->Go(), S_OK);
    EXPECT_TRUE(AwaitStop()) << "the go ran on past the condition";
    ExpectStop(kSubroutine, "BREAK CONDITION 1", executed, boxes);
}

// A plain go refused once, sent once more, that then loses its link (the
// reply to the run-state request that finds its breakpoint's stop never
// comes): the stop the resend went on from is no stop of the run, so the
// run has failed and says so. (It ended with no cause, as a stop whose
// registers had been read: those of the step's stop before the launch.)
TEST_P(RefusedGo, SentOnceMoreThenLosingItsLinkItSaysItFailed) {
    ASSERT_NO_FATAL_FAILURE(StepFromANop());
    DWORD id = 0;
    ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(kSubroutine, &id), S_OK);
    Registers().SetValue(kPc, kEntry);
    const std::size_t boxes = Messages().size();
    control_->clearFrames();
    ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(1));
    // The go request has no reply: the time-out armed at the second go, the
    // resend, takes the next reply, the run-state request's at the stop.
    ASSERT_EQ(control_->injectFaultAtRequest(kGoRequest, Q3V_SIM_FAULT_RECEIVE_TIMEOUT, 0, 1), Q3V_SIM_OK);
    ASSERT_EQ(exec_->Go(), S_OK);
    ASSERT_NO_FATAL_FAILURE(AwaitEnd());
    control_->clearFaults();
    const Lines wire = Wire();
    ASSERT_GE(wire.size(), 2u);
    const auto isGo = [](const std::string& line) { return line.starts_with("-> 00 0E 5A 21"); };
    EXPECT_EQ(std::count_if(wire.begin(), wire.end(), isGo), 2) << "the go and its resend";
    EXPECT_EQ(wire[wire.size() - 2], "-> 00 06 5A 22 00 06 A5 81");
    EXPECT_EQ(wire.back(), "<- (receive timed out)");
    EXPECT_EQ(Status().pc, kSubroutine) << "the resend ran to the breakpoint";
    EXPECT_EQ(StopCause(), kFailedRun);
    EXPECT_EQ(MessagesAfter(boxes), Lines{"Communication timeout error.\nPlease restart Q3v SYSTEM"});
}

// A go to an address whose request is refused runs once more to the
// address; refused twice in a row it stays unseen, yet ends as a stop the
// host can take. Either way the address stops no later run: a plain go
// after it stops at the breakpoint past the address.
TEST_P(RefusedGo, AGoToAnAddressLeavesItsAddressToNoLaterRun) {
    DWORD id = 0;
    ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(kSecondNop, &id), S_OK);
    ASSERT_NO_FATAL_FAILURE(StepFromANop());
    for (const int refusals : {1, 2}) {
        SCOPED_TRACE(std::to_string(refusals) + " refusals");
        Registers().SetValue(kPc, kEntry);
        const std::size_t boxes = Messages().size();
        const DWORD executed = Status().instructions;
        ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(refusals));
        const testsupport::AddressList list{kSubroutine};
        ASSERT_EQ(exec_->GoEx(list.Get()), S_OK);
        EXPECT_TRUE(AwaitStop()) << "the go ran on past its address";
        if (refusals == 1) {
            ExpectStop(kSubroutine, "STOP ADDRESS", executed, boxes);
        } else {
            ExpectEnded();
            EXPECT_EQ(Status().instructions, executed) << "refused twice, it never ran";
        }
        // The next plain go from the entry passes the address.
        Registers().SetValue(kPc, kEntry);
        const DWORD before = Status().instructions;
        ASSERT_EQ(exec_->Go(), S_OK);
        EXPECT_TRUE(AwaitStop());
        ExpectStop(kSecondNop, "BREAK POINT", before, boxes);
        if (HasFailure()) {
            return;
        }
    }
}

// A go refused at its request and halted at once: the host is told how the
// run ended, with its cause, and no break byte stays in the chip. Which
// deadline ends the run depends on whether the clock moved between the go
// thread's first sight of the target standing still with no stop and the
// halt, so each order is made on a still clock, which then moves one tick
// past the standing still's deadline:
// - halted before the thread took the go, or in the tick it first saw the
//   target standing still: the halt's deadline counts first, with the
//   time-out's box and a CPU reset; or the stop is the halt's;
// - halted a tick later: the standing still ends the run first, as a
//   failure and with no box, since nothing was left running to reset.
// (Left to the threads, the order came out either way.)
TEST_P(RefusedGo, HaltedTheMomentItWasAskedItEndsWithACauseAndNoBreakByte) {
    ASSERT_NO_FATAL_FAILURE(BreakInRamCode());
    for (const bool haltedLater : {false, true}) {
        SCOPED_TRACE(haltedLater ? "halted a tick after the target was seen standing still" : "halted at once");
        AtEntry(kEntry, 0x0900);
        const std::size_t boxes = Messages().size();
        ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(1));
        {
            const StillClock still(clock_);
            const DWORD later = haltedLater ? 1 : 0;
            control_->clearFrames();
            ASSERT_EQ(exec_->Go(), S_OK);
            if (haltedLater) {
                ASSERT_NO_FATAL_FAILURE(AwaitSeenStandingStill());
                clock_.Advance(later);
            }
            EXPECT_EQ(exec_->Halt(), S_OK);
            // Halted before its thread took the go, the go thread sends
            // the halt before it polls the target.
            ASSERT_NO_FATAL_FAILURE(AwaitSeenStandingStill());
            clock_.Advance(CTargetExecVk3::kStopDeadline + 1 - later);
            AwaitEnd();
        }
        control_->clearFaults();
        const std::string cause = StopCause();
        if (haltedLater) {
            EXPECT_EQ(cause, kFailedRun);
            EXPECT_EQ(Messages().size(), boxes) << Messages().back();
        } else {
            EXPECT_TRUE(cause == "BREAK KEY" || cause == kFailedRun) << cause;
            EXPECT_TRUE(cause == "BREAK KEY" || Messages().size() != boxes) << "a failed run is told";
        }
        if (cause == "BREAK KEY") {
            EXPECT_EQ(Registers().Value(kPc), Status().pc) << "the stop's registers went to the host";
        }
        EXPECT_EQ(Status().running, 0u);
        EXPECT_EQ(ReadTarget(kRamCode, 1), emutest::Bytes{kNop}) << "the RAM code's break byte";
        if (HasFailure()) {
            return;
        }
    }
}

// A plain go refused twice in a row stays unseen: the run state names the
// step's stop before it. It ends by itself as a stop the host can take, with
// the registers the target holds, never as a running target's status.
TEST_P(RefusedGo, RefusedTwiceEndsAsAStopTheHostCanTake) {
    ASSERT_NO_FATAL_FAILURE(StepFromANop());
    Registers().SetValue(kPc, kEntry);
    const std::size_t boxes = Messages().size();
    const DWORD executed = Status().instructions;
    ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(2));
    ASSERT_EQ(exec_->Go(), S_OK);
    EXPECT_TRUE(AwaitStop()) << "a go that never ran went on";
    ExpectEnded();
    EXPECT_EQ(Status().instructions, executed);
    EXPECT_EQ(Status().pc, kEntry);
    EXPECT_EQ(Messages().size(), boxes);
}

// After a CPU reset the run state names no stop, so a refused go leaves no
// stop to look at. Left alone, the run is given up once the target has
// stood still for the stop's deadline; halted, once the halt's stop has not
// come within its deadline, with the time-out's box and a CPU reset. Either
// way it says it failed, and its break bytes come out as at a stop: from
// the RAM code in the chip, from the flash in the mirror, which the next
// launch writes to the chip (a step's, which puts no break byte in).
// (They stayed: the stopped program read as the break byte, and a copy took
// it; the chip kept them, the flash's past the next launch's write-back.)
TEST_P(RefusedGo, GivenUpAfterAResetItLeavesNoBreakByteBehind) {
    DWORD id = 0;
    ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(kSubroutine, &id), S_OK);
    ASSERT_NO_FATAL_FAILURE(BreakInRamCode());
    for (const bool halted : {false, true}) {
        SCOPED_TRACE(halted ? "halted" : "left alone");
        ASSERT_EQ(exec_->Reset(), S_OK);
        AtEntry(kEntry, 0x0900);
        const std::size_t boxes = Messages().size();
        const DWORD executed = Status().instructions;
        ASSERT_NO_FATAL_FAILURE(RefuseGoRequests(1));
        if (halted) {
            ASSERT_NO_FATAL_FAILURE(HaltPastTheStopsDeadline());
            EXPECT_EQ(MessagesAfter(boxes), Lines{kStopTimeoutText});
            EXPECT_EQ(StopCause(), kFailedRun);
        } else {
            ASSERT_EQ(exec_->Go(), S_OK);
            EXPECT_TRUE(AwaitStop()) << "a go that never ran went on";
            EXPECT_TRUE(StopCause() == kFailedRun || Messages().size() != boxes) << "the failed run was not told";
        }
        EXPECT_EQ(Status().instructions, executed);
        EXPECT_EQ(ReadTarget(kRamCode, 1), emutest::Bytes{kNop}) << "the RAM code's break byte";
        BYTE byte = 0;
        ASSERT_EQ(target_->GetMemoryHandler()->ReadMemory(kSubroutine, kSubroutine, 1, &byte), S_OK);
        EXPECT_EQ(byte, kNop) << "the host reads the program's byte where the breakpoint stands";
        ASSERT_NO_FATAL_FAILURE(StepFromANop());
        EXPECT_EQ(ReadTarget(kSubroutine, 1), emutest::Bytes{kNop}) << "the chip's flash after the step";
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RunControlFaults, RefusedGo,
                         ::testing::Values(GoFault{"nak", Q3V_SIM_FAULT_NAK, 0},
                                           GoFault{"status_0xA3", Q3V_SIM_FAULT_STATUS, 0xA3},
                                           GoFault{"status_0x85", Q3V_SIM_FAULT_STATUS, 0x85}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
