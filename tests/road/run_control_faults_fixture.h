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
    // The emulator answered a request with a target reset ("RS" where a
    // firmware reply carries its status or stop word).
    static bool ResetMet(const Lines& wire) {
        return std::any_of(wire.begin(), wire.end(), [](const std::string& line) {
            return line.starts_with("<- ") && line.size() >= 26 && line.substr(3, 5) != "00 02" &&
                   line.substr(21, 5) == "53 52";
        });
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
