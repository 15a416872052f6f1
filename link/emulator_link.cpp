/*
 * CEmulatorLink puts every CEmulatorChannel call through one of a few disciplines that keep the
 * link's state: BootStep also sets the open flag, Plain only records the result, Gated refuses
 * once the link is lost and checks the connector first, and Transport refuses without a connector
 * check of its own. RecordResult turns a time-out into a lost link and a not-connected word into a
 * connector failure, and kOk clears both. Later gated calls read these flags, so a single time-out
 * makes them fail fast until SetOpen or ResetAndInitMonitor clears it. The destructor writes the
 * closing byte, then turns off the emulator's supply or releases the reset as the session settings
 * ask.
 */
#include "link/emulator_link.h"

#include "link/emulator_channel.h"
#include "link/firm_buffers.h"
#include "link/firm_command.h"
#include "link/host_reports.h"
#include "link/link_results.h"
#include "config/device_data.h"
#include "config/session_settings.h"
#include "config/settings_files.h"
#include "util/scan_values.h"

#include "platform/ui.h"

// EmulatorLinkLost treats a null pointer here as a lost link.
CEmulatorLink* g_emulatorLink = nullptr;

bool EmulatorLinkLost() {
    return g_emulatorLink == nullptr || g_emulatorLink->IsLinkLost();
}

namespace {

using namespace link_result;

// The target byte the link clears when it closes (protocol types 0 and 1).
constexpr DWORD kClosingByteAddress = 0x1B8;

}  // namespace

// The link owns its channel, and the channel keeps this pointer back so its CheckSystemBanner can
// ask whether the link is lost.
CEmulatorLink::CEmulatorLink(CUleDrvMemory* memory) : m_channel(std::make_unique<CEmulatorChannel>(memory, this)) {}

CEmulatorLink::~CEmulatorLink() {
    if (g_swtiSupported == 0 && (g_protocolType == 0 || g_protocolType == 1)) {
        // The closing byte's result is not looked at, so it must not decide
        // below whether the emulator's supply goes off.
        const DWORD lost = m_lost;
        g_firmWriteData[0] = 0;
        CFirmCommand command(this);
        command.WriteMemory(access_code::kByte, kClosingByteAddress, 1, 0);
        m_lost = lost;
    }
    char text[1024] = {};
    // A missing or empty ENABLE value leaves resetRelease at 0, so no reset release follows.
    SessionIniGetString("RESET_RELEASE", "ENABLE", "", text, sizeof(text));
    int resetRelease = 0;
    if (text[0] != '\0') {
        ScanValues(text, "%d", &resetRelease);
    }
    // CheckSystemBanner itself calls SetAdapterRegister28 when its argument is 1, so the else
    // branch covers the release when the emulator gives no supply; either way the write happens
    // only in program-flash mode.
    if (g_deviceValues.powerSupply == 1) {
        m_channel->CheckSystemBanner(static_cast<DWORD>(resetRelease));
    } else if (resetRelease == 1) {
        m_channel->SetAdapterRegister28();
    }
}

CEmulatorChannel& CEmulatorLink::Channel() {
    return *m_channel;
}

// ---- link state ----

void CEmulatorLink::SetOpen(DWORD open) {
    // Opening starts over: any earlier time-out no longer counts as a lost link.
    m_open = open;
    m_lost = 0;
}

// Any other word, such as kNoTargetPower or kAborted, leaves both flags as they were; the return
// value is always 0.
WORD CEmulatorLink::RecordResult(WORD word) {
    if (word == kTimeout) {
        m_lost = 1;
    } else if (word == kNotConnected) {
        m_connectorFailure = 1;
    } else if (word == kOk) {
        m_lost = 0;
        m_connectorFailure = 0;
    }
    return 0;
}

WORD CEmulatorLink::CheckConnector() {
    // After a connector failure the register is read directly on every call, without the 500 ms
    // throttle or the Retry prompt. For example, after Cancel gave kNotConnected, the next call
    // rereads the bit at once. Any non-kOk result, a time-out included, counts as a connector
    // failure.
    const WORD result = m_connectorFailure == 0 ? m_channel->CheckConnector() : m_channel->TestConnectorBit();
    m_connectorFailure = result != kOk ? 1 : 0;
    if (result == kTimeout) {
        // An adapter that no longer answers the check has lost its link:
        // every caller then hears so, whichever of its calls met it first.
        m_lost = 1;
    }
    return result;
}

// ---- disciplines ----

template <typename Call>
WORD CEmulatorLink::BootStep(Call call) {
    const WORD result = call();
    // The open flag follows the step: a failed boot step closes the link.
    SetOpen(result == kOk ? 1 : 0);
    RecordResult(result);
    return result;
}

template <typename Call>
WORD CEmulatorLink::Plain(Call call) {
    const WORD result = call();
    RecordResult(result);
    return result;
}

template <typename Call>
WORD CEmulatorLink::Gated(Call call) {
    // The refusal is not recorded, and neither is a connector failure; CheckConnector has already
    // set its flags.
    if (IsLinkLost()) {
        return kTimeout;
    }
    if (const WORD connector = CheckConnector(); connector != kOk) {
        return connector;
    }
    return Plain(call);
}

template <typename Call>
WORD CEmulatorLink::Transport(Call call) {
    // No connector check here: the channel's MonitorTransactCounted and MonitorSend make their
    // own.
    if (IsLinkLost()) {
        RecordResult(kTimeout);
        return kTimeout;
    }
    return Plain(call);
}

// Used by the wrappers that return nothing, which skip the call without a word when this is false.
bool CEmulatorLink::MayCall() {
    return !IsLinkLost() && CheckConnector() == kOk;
}

// ---- boot steps ----

WORD CEmulatorLink::Open() {
    // The link is marked open and not lost before the channel opens; BootStep closes it again if
    // Open fails.
    SetOpen(1);
    return BootStep([&] { return m_channel->Open(); });
}

WORD CEmulatorLink::UnlockWithIdCode() {
    return BootStep([&] { return m_channel->UnlockWithIdCode(); });
}

WORD CEmulatorLink::ResetAndUnlock() {
    return BootStep([&] { return m_channel->ResetAndUnlock(); });
}

WORD CEmulatorLink::CheckIdCodeWithPrompt() {
    return BootStep([&] { return m_channel->CheckIdCodeWithPrompt(); });
}

WORD CEmulatorLink::SetDataBlock(DWORD unused, WORD length, const BYTE* bytes) {
    return BootStep([&] { return m_channel->SetDataBlock(unused, length, bytes); });
}

WORD CEmulatorLink::SendRawBlock() {
    return BootStep([&] { return m_channel->SendRawBlock(); });
}

WORD CEmulatorLink::DownloadFirmware(DWORD variant) {
    return BootStep([&] {
        // Types 2 to 4 have their own downloads; any other type, 0 and 1 included, takes the
        // common one.
        switch (g_protocolType) {
        case 2:
            return m_channel->DownloadFirmwareType2(variant);
        case 3:
            return m_channel->DownloadFirmwareType3(variant);
        case 4:
            return m_channel->DownloadFirmwareType4(variant);
        default:
            return m_channel->DownloadFirmware(variant);
        }
    });
}

// ---- plain ----

WORD CEmulatorLink::SendDataBlock() {
    return Plain([&] { return m_channel->SendDataBlock(); });
}

WORD CEmulatorLink::ReadFlashPage(DWORD address, std::span<BYTE, 256> page) {
    return Plain([&] { return m_channel->ReadPage(address, page); });
}

// ---- gated ----

WORD CEmulatorLink::ProgramFlashBlock(DWORD block, DWORD start) {
    return Gated([&] { return m_channel->ProgramFirmwareBlock(block, start); });
}

WORD CEmulatorLink::BeginAdapterWrite() {
    return Gated([&] { return m_channel->BeginAdapterWrite(); });
}

WORD CEmulatorLink::EndAdapterWrite() {
    return Gated([&] { return m_channel->EndAdapterWrite(); });
}

WORD CEmulatorLink::ReturnTargetToFirmware() {
    return Gated([&] { return m_channel->SendFinish(); });
}

WORD CEmulatorLink::ReadAdapterRecord(DWORD address, std::span<BYTE> reply) {
    return Gated([&] { return m_channel->ReadAdapterRecord(address, reply); });
}

WORD CEmulatorLink::EraseAdapterBlock(DWORD block) {
    return Gated([&] {
        return g_protocolType >= 2 && g_protocolType <= 4 ? m_channel->EraseAdapterBlockEnd(block)
                                                           : m_channel->EraseAdapterBlock(block);
    });
}

WORD CEmulatorLink::EraseFirmwareArea() {
    // With the link lost, the user is told of the time-out, and Gated then returns kTimeout
    // without calling the channel.
    if (IsLinkLost()) {
        ReportCommunicationTimeout();
    }
    return Gated([&] {
        return g_protocolType >= 2 && g_protocolType <= 4 ? m_channel->EraseFlashBlocksPolled()
                                                           : m_channel->EraseFirmwareBlocks();
    });
}

WORD CEmulatorLink::ProgramAllFlashBlocks() {
    return Gated([&] {
        // In program-flash mode with SWTI, ProgramAllBlocks is used whatever the protocol type.
        if (g_emuSel == connect_mode::kProgramFlash && g_swtiSupported != 0) {
            return m_channel->ProgramAllBlocks();
        }
        return g_protocolType >= 2 && g_protocolType <= 4 ? m_channel->ProgramBlocksByPages()
                                                           : m_channel->ProgramAllBlocks();
    });
}

WORD CEmulatorLink::BreakTarget() {
    return Gated([&] { return m_channel->BreakTarget(); });
}

WORD CEmulatorLink::QueryRunState(DWORD unused) {
    return Gated([&] { return m_channel->QueryRunState(unused); });
}

WORD CEmulatorLink::ReservedQuery(DWORD value) {
    return Gated([&] { return m_channel->ReservedQuery(value); });
}

WORD CEmulatorLink::ReservedCheck(DWORD first, DWORD second) {
    return Gated([&] { return m_channel->ReservedCheck(first, second); });
}

// ---- transport ----

WORD CEmulatorLink::MonitorTransact(std::span<BYTE> request, std::span<BYTE> reply, std::size_t* received) {
    // Cleared here as well, so a call Transport refuses still leaves a count of 0.
    if (received != nullptr) {
        *received = 0;
    }
    return Transport([&] { return m_channel->MonitorTransactCounted(request, reply, received); });
}

WORD CEmulatorLink::MonitorSend(std::span<BYTE> request) {
    return Transport([&] { return m_channel->MonitorSend(request); });
}

// ---- the others ----

WORD CEmulatorLink::TestAdapterStatusFlag() {
    // These calls skip the connector check; a lost link returns kTimeout without recording it
    // again.
    if (IsLinkLost()) {
        return kTimeout;
    }
    return Plain([&] { return m_channel->TestAdapterStatusFlag(); });
}

WORD CEmulatorLink::WriteAdapterRegister20(WORD value) {
    if (IsLinkLost()) {
        return kTimeout;
    }
    return Plain([&] { return m_channel->WriteAdapterRegister20(value); });
}

WORD CEmulatorLink::CheckTargetPower() {
    if (IsLinkLost()) {
        return kTimeout;
    }
    bool powered = false;
    const WORD read = m_channel->ReadTargetPower(powered);
    RecordResult(read);
    // Only the read's word is recorded, so an unpowered target gives kNoTargetPower without
    // marking the link lost. For example, a read of kOk with powered false returns kNoTargetPower.
    return read != kOk ? read : powered ? kOk : kNoTargetPower;
}

WORD CEmulatorLink::SendRawBlockStatus() {
    // These two check the connector but not the lost flag, so they still reach the channel after a
    // time-out.
    if (const WORD connector = CheckConnector(); connector != kOk) {
        return connector;
    }
    return Plain([&] { return m_channel->SendRawBlockStatus(); });
}

WORD CEmulatorLink::GetChannelKind() {
    if (const WORD connector = CheckConnector(); connector != kOk) {
        return connector;
    }
    return Plain([&] { return m_channel->GetChannelKind(); });
}

WORD CEmulatorLink::ResetMonitor() {
    if (IsLinkLost()) {
        return kTimeout;
    }
    // Every connector failure, a time-out included, comes back as kNotConnected, and it is not
    // passed to RecordResult.
    if (CheckConnector() != kOk) {
        return kNotConnected;
    }
    const WORD reset = m_channel->ResetMonitor();
    // A target that lost its power during the reset was not reset, though
    // its last requests may still have been answered (the register image's
    // read back is allowed to fail): the reset ends with the power's check.
    return reset != kOk ? reset : CheckTargetPower();
}

WORD CEmulatorLink::ResetAndInitMonitor() {
    // m_lost is cleared first, so the resync runs even after the link was lost and can bring it
    // back.
    m_lost = 0;
    if (CheckConnector() != kOk) {
        return kNotConnected;
    }
    return Plain([&] { return m_channel->ResetAndInitMonitor(); });
}

void CEmulatorLink::SetAdapterBaudRate(DWORD code) {
    if (MayCall()) {
        m_channel->SetAdapterBaudRate(code);
    }
}

void CEmulatorLink::SetAdapterControlFlag(DWORD value) {
    if (MayCall()) {
        m_channel->SetAdapterControlFlag(value);
    }
}

void CEmulatorLink::WaitMilliseconds(DWORD milliseconds) {
    if (MayCall()) {
        m_channel->WaitMilliseconds(milliseconds);
    }
}

void CEmulatorLink::AccumulateElapsedTicks() {
    if (MayCall()) {
        m_channel->AccumulateElapsedTicks();
    }
}

WORD CEmulatorLink::RequestAbort() {
    // Passed straight to the channel with no check, so an abort can be raised while an exchange
    // runs. The channel turns a failed receive attempt into kAborted and clears the flag when that
    // receive ends.
    return m_channel->RequestAbort();
}

WORD CEmulatorLink::SendParameterBlock(std::span<const DWORD, 5>, DWORD) {
    // Returns 1 without calling the channel, whatever the arguments.
    return 1;
}
