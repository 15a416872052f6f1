// The run-control fault tests' session: the demo device with the demo
// program in its flash, the run control open at the demo's entry, and the
// looks that judge how a run under a fault ended.
//
// The demo: C000 JSR.A C010; C004 NOP; C005 NOP; C006 JMP.B C000;
// C010 NOP; C011 NOP; C012 RTS.
#pragma once

#include "tests/road/road_session.h"

#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <sstream>
#include <string>

namespace roadtest {

class RunControlFaults : public RoadSession {
protected:
    // The stop cause of a run that failed before its target reported a stop.
    static constexpr char kFailedRun[] = "ERROR";
    // The frames the emulator's log keeps.
    static constexpr DWORD kWholeLog = 4096;
    // A NOP in the device's RAM, where a breakpoint is a break byte the
    // plug-in writes and takes out through memory requests.
    static constexpr DWORD kRamCode = 0x0800;
    static constexpr BYTE kNop = 0x04;

    // The NOP in the RAM code, with a user breakpoint on it.
    void BreakInRamCode() {
        PutTarget(kRamCode, {kNop});
        DWORD id = 0;
        ASSERT_EQ(host_->Services().Breakpoints().SetUserBreakpoint(kRamCode, &id), S_OK);
    }
    // A go from the entry, running, with the fault armed at the first
    // request of that kind: the launch is over and the running program's
    // polls read the adapter's status alone, so the stop's memory request
    // comes first. The frames are cleared for the stop's.
    void RunWithFaultAtTheStopsRequest(DWORD request, DWORD fault) {
        AtEntry(0xC000, 0x0900);
        ASSERT_EQ(exec_->Go(), S_OK);
        ASSERT_NO_FATAL_FAILURE(AwaitRunning());
        control_->clearFrames();
        ASSERT_EQ(control_->injectFaultAtRequest(request, fault, 0, 1), Q3V_SIM_OK);
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseDemoEmulator());
        ASSERT_NO_FATAL_FAILURE(LoadHost());
        host_->Services().DeviceDescription().SetDescription(kDemoDescription);
        ASSERT_NO_FATAL_FAILURE(FindTarget());
        ExpectSheet(res_id::kModeKeepFlash);
        ASSERT_NO_FATAL_FAILURE(Session("USER_DATA", "RESET", "c000"));
        ASSERT_NO_FATAL_FAILURE(StartAgain());
    }

    // The session started, the run control open, the registers at the
    // demo's entry.
    void StartAgain() {
        ASSERT_EQ(StartTarget(), S_OK);
        ASSERT_NO_FATAL_FAILURE(OpenExec());
        AtEntry(0xC000, 0x0900);
    }
    // A lost link's session ended and started again.
    void Reconnect() {
        EndSession();
        ASSERT_NO_FATAL_FAILURE(StartAgain());
    }
    // The boxes shown after the first count of them.
    Lines MessagesAfter(std::size_t count) const {
        const Lines all = Messages();
        return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())), all.end());
    }

    // Every frame the log holds, as its text: "-> " for a frame sent, "<- "
    // for a reply, "<- (receive timed out)" for a reply that never came.
    Lines Wire() const {
        std::string text(control_->formatFrames(kWholeLog, nullptr, 0) + 1, '\0');
        text.resize(control_->formatFrames(kWholeLog, text.data(), static_cast<DWORD>(text.size())));
        Lines lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // A reply that says the target was reset ("RS" where a firmware reply
    // carries its status or stop word).
    static bool ResetReply(const std::string& line) {
        return line.starts_with("<- ") && line.size() >= 26 && line.substr(3, 5) != "00 02" &&
               line.substr(21, 5) == "53 52";
    }
    // A negative acknowledge: the request was refused and not carried out.
    static bool Refusal(const std::string& line) { return line == "<- 00 02 15 81"; }
    // The emulator answered a request with a target reset.
    static bool ResetMet(const Lines& wire) { return std::any_of(wire.begin(), wire.end(), ResetReply); }
    // The firmware requests the wire shows answered with such a reply, in
    // order: each its command byte, and for a memory read or write the low
    // 16 bits of its address ("11 0800"), so a test sees that a fault it
    // armed struck the request it was meant for.
    Lines RequestsAnswered(bool (*reply)(const std::string&)) const {
        const Lines wire = Wire();
        Lines requests;
        for (std::size_t i = 1; i < wire.size(); ++i) {
            const std::string& frame = wire[i - 1];
            if (!reply(wire[i]) || !frame.starts_with("-> ") || frame.size() < 26 || frame.substr(9, 2) != "5A") {
                continue;
            }
            // "-> L L 5A CC L L A0 A1 ...": the command at byte 3, the
            // address from byte 6, low byte first.
            const std::string command = frame.substr(12, 2);
            const bool memory = command == "11" || command == "12";
            requests.push_back(memory ? command + " " + frame.substr(24, 2) + frame.substr(21, 2) : command);
        }
        return requests;
    }

    // The host's registers are the target's (at their widths).
    bool RegistersCurrent() const {
        std::array<DWORD, 20> model{};
        control_->getRegisters(model.data());
        for (std::size_t i = 0; i < model.size(); ++i) {
            const DWORD mask = i == kPcRegister ? 0xFFFFF : i == 15 ? 0xFFFFFF : 0xFFFF;
            if ((host_->Services().Registers().Value(i) & mask) != (model[i] & mask)) {
                return false;
            }
        }
        return true;
    }
    // A stop the host may take as the stop: a cause, the target standing
    // still and its registers in the host's array; else a failure told.
    void ExpectStopOrFailure(const std::string& what, std::size_t boxesBefore) {
        const std::string cause = StopCause();
        if (cause == kFailedRun || Messages().size() != boxesBefore) {
            return;
        }
        EXPECT_FALSE(cause.empty()) << what << ": a stop without a cause and without a report";
        EXPECT_EQ(Status().running, 0u) << what;
        EXPECT_TRUE(RegistersCurrent()) << what << ": the stop \"" << cause << "\" came with the registers of before ("
                                        << std::hex << Registers().Value(kPcRegister) << ", the target's "
                                        << Status().pc << ")";
    }
};

}  // namespace roadtest
