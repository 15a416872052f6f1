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
#include <string>

namespace roadtest {

class RunControlFaults : public RoadSession {
protected:
    // The stop cause of a run that failed before its target reported a stop.
    static constexpr char kFailedRun[] = "ERROR";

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
