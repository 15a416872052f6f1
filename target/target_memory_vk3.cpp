/*
 * Carries out the host's memory operations (read, write, compare, copy, fill and search) by
 * sending monitor commands through g_monitorEngine and taking the replies from g_emuResponse. Each
 * operation checks the link first. It then holds a CAccessScope, which marks an access in progress
 * and holds the memory lock, around the emulator exchange only. After the scope ends it checks the
 * link again, so a link lost mid-call is reported once through LinkLostFailure. Failures reach the
 * host as a range text plus the monitor's message for the status, or as the monitor's own error
 * lines. The handler publishes itself in g_memoryHandler so the free queries IsTargetBusy and
 * IsMemoryAccessInProgress can reach it.
 */
#include "target/target_memory_vk3.h"

#include "frame/target_exec.h"
#include "link/emu_response.h"
#include "link/emulator_link.h"
#include "link/firm_command.h"
#include "link/flash_blocks.h"
#include "link/host_reports.h"
#include "monitor/memory_access.h"
#include "monitor/monitor_engine.h"
#include "monitor/monitor_messages.h"
#include "res/resource_ids.h"
#include "config/device_data.h"
#include "target/memory_lock.h"
#include "target/memory_ranges.h"
#include "target/memory_search.h"
#include "config/settings_files.h"
#include "target/target_vk3.h"
#include "frame/number_text.h"

#include "platform/bstr.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// CompareMemory's result when two units differ, after the differing unit's bytes and address have
// been written out.
constexpr HRESULT kCompareMismatch = static_cast<HRESULT>(0x80042020);
constexpr DWORD kBlockSize = 1024;
// The widest unit and fill pattern in bytes; it sizes the local unit buffers, so an 8-byte unit
// (the widest KnownUnit takes) fits.
constexpr std::size_t kMaxPattern = 8;
constexpr char kMemoryResourceText[] = "Memory resource not allocated";

// The live handler for IsTargetBusy and IsMemoryAccessInProgress; set by the constructor, cleared
// by the destructor only while it still points to that object.
std::atomic<CTargetMemoryVk3*> g_memoryHandler{nullptr};


// A call that met a lost link did not do its work: the host hears of the
// link once for the call, and the call fails.
HRESULT LinkLostFailure() {
    ReportCommunicationTimeout();
    return E_FAIL;
}

// The run control's running word.
bool ProgramRuns() {
    const CTargetExec* exec = GetTarget()->GetExecHandler();
    return exec != nullptr && exec->IsRunning() == 1;
}

// True only when the data-flash area is enabled, the range overlaps it and the program runs; the
// run state is asked last, so only for overlapping ranges.
bool TouchesDataFlashWhileRunning(DWORD start, DWORD end) {
    const DeviceArea& dataFlash = g_deviceAreas[kAreaDatf];
    return dataFlash.enable == 1 && RangesOverlap(start, end, dataFlash.top, dataFlash.end) && ProgramRuns();
}

// A change the target cannot take now, with its message: memory in the
// program-flash mode, or data flash while the program runs.
bool ChangeRefusedNow(DWORD start, DWORD end) {
    if (g_emuSel == connect_mode::kProgramFlash) {
        ShowTargetMessage(res_id::kProgramFlashMode, MB_OK);
        return true;
    }
    if (TouchesDataFlashWhileRunning(start, end)) {
        ShowTargetMessage(res_id::kDataFlashWhileRunning, MB_OK);
        return true;
    }
    return false;
}

// The unit widths compare and copy take and a short fill pattern may have; any other is refused
// before the lock is taken.
bool KnownUnit(DWORD unit) {
    return unit == 1 || unit == 2 || unit == 3 || unit == 4 || unit == 8;
}

// The first multiple of unit from address on; false past the address space.
bool AlignUp(DWORD address, DWORD unit, DWORD* aligned) {
    // Computed in 64 bits: address 0x1003 with unit 4 gives (0x1006 / 4) * 4 = 0x1004, while
    // 0xFFFFFFFD with unit 4 gives 0x100000000, which returns false instead of wrapping to 0.
    const std::uint64_t value = (std::uint64_t{address} + unit - 1) / unit * unit;
    *aligned = static_cast<DWORD>(value);
    return value <= 0xFFFFFFFF;
}

// The last address of the last whole unit that ends by end.
DWORD AlignEnd(DWORD end, DWORD unit) {
    // Example: end 0x100A with unit 4 gives 0x100B / 4 * 4 - 1 = 0x1007, the end of the unit
    // 0x1004..0x1007; end 0xFFFFFFFF adds 1 in 64 bits without wrapping.
    return static_cast<DWORD>((std::uint64_t{end} + 1) / unit * unit - 1);
}

void LoadFlashBlocksForRange(DWORD start, DWORD end) {
    // The blocks are read for the mirror's sake; a failed read is read again
    // the next time.
    static_cast<void>(CFirmCommand().LoadFlashBlocks(start, end));
}

// CheckError when checkStop is set, else Poll; the call's own result is dropped, and an empty
// pointer means no decoder or no record.
EmuReplyPtr TakeReply(bool checkStop) {
    EmuReplyPtr record;
    if (g_emuResponse != nullptr) {
        static_cast<void>(checkStop ? g_emuResponse->CheckError(record) : g_emuResponse->Poll(record));
    }
    return record;
}

}  // namespace

// The access is marked before the lock is taken, and the destructor undoes both in reverse order,
// so IsMemoryAccessInProgress is true for the whole locked span.
CTargetMemoryVk3::CAccessScope::CAccessScope(CTargetMemoryVk3& handler) : m_handler(handler) {
    m_handler.m_accessInProgress = 1;
    LockMemoryAccess(TRUE);
}

CTargetMemoryVk3::CAccessScope::~CAccessScope() {
    LockMemoryAccess(FALSE);
    m_handler.m_accessInProgress = 0;
}

CTargetMemoryVk3::CTargetMemoryVk3(IHostServiceProvider* host)
    : CTargetMemory(Capabilities{1, 1, 1, 1, 1, 1, 0}, host), m_reporter(std::make_unique<CErrorReporterImpl>(host)) {
    // Registers the resource text with the host's error-code table; without the service
    // m_errorCode keeps its value and the destructor skips unregistering when that is 0.
    IHErrorCodeTable* table = nullptr;
    if (m_host != nullptr && SUCCEEDED(m_host->QueryService(IID_IHErrorCodeTable, reinterpret_cast<void**>(&table))) &&
        table != nullptr) {
        const platform::Bstr text(kMemoryResourceText);
        static_cast<void>(table->RegisterError(text.Get(), &m_errorCode));  // the code stays 0 when refused
    }
    g_memoryHandler = this;
}

CTargetMemoryVk3::~CTargetMemoryVk3() {
    CTargetMemoryVk3* self = this;
    g_memoryHandler.compare_exchange_strong(self, nullptr);
    IHErrorCodeTable* table = nullptr;
    if (m_errorCode != 0 && m_host != nullptr &&
        SUCCEEDED(m_host->QueryService(IID_IHErrorCodeTable, reinterpret_cast<void**>(&table))) && table != nullptr) {
        table->UnregisterError(m_errorCode);
    }
}

// Nonzero while the handler reports a download value; WriteMemory sends writes to
// WriteDuringDownload in that state.
bool IsTargetBusy() {
    const CTargetMemoryVk3* handler = g_memoryHandler;
    return handler != nullptr && handler->GetDownloadValue() != 0;
}

bool IsMemoryAccessInProgress() {
    const CTargetMemoryVk3* handler = g_memoryHandler;
    return handler != nullptr && handler->AccessInProgress() != 0;
}

// E_FAIL without a memory map; attribute may be null, and then only the map's presence is
// reported.
HRESULT CTargetMemoryVk3::GetAreaAttribute(DWORD address, DWORD* attribute) const {
    const CTargetMemoryMap* map = GetMemoryMap();
    if (map == nullptr) {
        return E_FAIL;
    }
    if (attribute != nullptr) {
        *attribute = map->GetAreaAttribute(address);
    }
    return S_OK;
}

HRESULT CTargetMemoryVk3::QueryInterface(REFIID iid, void** object) {
    // The error-reporter interface is answered by this handler's own reporter object; every other
    // interface goes to the base class.
    if (object != nullptr && IsEqualIID(iid, IID_IHErrorReporter)) {
        *object = static_cast<IHErrorReporter*>(m_reporter.get());
        return S_OK;
    }
    return CTargetMemory::QueryInterface(iid, object);
}

bool CTargetMemoryVk3::ReadThroughMonitor(DWORD address, DWORD count, DWORD unit, BYTE* destination,
                                          AccessFailure* failure) {
    // The failure is preset to the start address with kFailed, so a missing engine, reply or data
    // record reports the whole range from its start.
    if (failure != nullptr) {
        *failure = {address, memory_status::kFailed};
    }
    if (g_monitorEngine == nullptr) {
        return false;
    }
    g_monitorEngine->ReadMemoryToResponse(address, count, unit);
    const EmuReplyPtr record = TakeReply(false);
    if (record == nullptr || record->replyClass != kReplyData) {
        return false;
    }
    // Copies the least of the reply's length, the count asked and the payload's size. Example:
    // count 16 with a 10-byte reply copies 10, then records address + 10 with the reply's status
    // and returns false.
    const DWORD copied = std::min<DWORD>({record->length, count, static_cast<DWORD>(record->payload.size())});
    std::copy_n(record->payload.begin(), copied, destination);
    if (copied == count) {
        return true;
    }
    if (failure != nullptr) {
        *failure = {address + copied, static_cast<WORD>(record->statusCode)};
    }
    return false;
}

WORD CTargetMemoryVk3::WriteThroughMonitor(DWORD start, const BYTE* source, DWORD unit, DWORD count,
                                           AccessFailure* failure) {
    // Callers check g_monitorEngine and pass a failure record. The failure address is the status
    // reply's first value when there is one, else start.
    const WORD status = g_monitorEngine->WriteMemoryThroughMonitor(start, source, unit, count, 0);
    const EmuReplyPtr record = TakeReply(false);
    *failure = {record != nullptr && record->replyClass == kReplyStatus ? record->firstValue : start, status};
    return status;
}

bool CTargetMemoryVk3::WriteFailed(WORD status) {
    // kReserved counts as success, like kDone.
    return status != memory_status::kDone && status != memory_status::kReserved;
}

void CTargetMemoryVk3::ReportAccessFailure(const char* what, const AccessFailure& failure, DWORD last) {
    // Nothing is shown on a lost link, because every caller checks the link after its access and
    // reports it through LinkLostFailure.
    if (EmulatorLinkLost()) {
        return;  // the call reports the lost link itself
    }
    char text[80];
    std::snprintf(text, sizeof(text), "Memory %s error from %08Xh to %08Xh.", what,
                  static_cast<unsigned>(failure.address), static_cast<unsigned>(last));
    ReportErrorTextToHost(text);
    // A verify status with no mapped message still gets the verify-error text; an empty message
    // text is not shown.
    WORD code = MapMonitorStatus(failure.status, 1);
    if (code == monitor_message::kNone && failure.status == memory_status::kVerify) {
        code = monitor_message::kVerifyError;
    }
    const std::string_view message = MonitorMessageText(code);
    if (!message.empty()) {
        ReportErrorTextToHost(std::string(message).c_str());
    }
}

bool CTargetMemoryVk3::ReportMonitorErrors() {
    const EmuReplyPtr record = TakeReply(true);
    DWORD number = 0;
    // False when there is no record, its error number cannot be read or it is 0; the caller then
    // reports the failure itself.
    if (record == nullptr || CEmuResponse::GetErrorNumber(record.get(), &number) != 0 || number == 0) {
        return false;
    }
    if (EmulatorLinkLost()) {
        return true;  // the call's own report of the lost link says it once
    }
    // What the monitor wrote before its error line (a memory test's
    // report), then the error line itself.
    const std::size_t length = std::min<std::size_t>(record->length, record->payload.size());
    // The text ends at the first NUL within the reply's length.
    const std::string text(reinterpret_cast<const char*>(record->payload.data()),
                           std::find(record->payload.begin(), record->payload.begin() + length, BYTE{0}) -
                               record->payload.begin());
    // Example: "report text *** error" shows "report text" and then " *** error"; with the marker
    // at 0 or absent, the whole text is shown once.
    const std::size_t marker = text.find(" *** ");
    if (marker != 0 && marker != std::string::npos) {
        ReportErrorTextToHost(text.substr(0, marker).c_str());
    }
    ReportErrorTextToHost(text.substr(marker == std::string::npos ? 0 : marker).c_str());
    return true;
}

HRESULT CTargetMemoryVk3::ReadMemory(DWORD start, DWORD end, DWORD access, BYTE* buffer) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    if (end < start) {
        return kRangeRefused;
    }
    // Counted in 64 bits, so start 0 with end 0xFFFFFFFF gives 2^32 rather than 0.
    const std::uint64_t count = std::uint64_t{end} - start + 1;
    // During a flash job the emulator is not touched: the buffer reads as 0xFF and the call
    // succeeds.
    if (g_flashJobActive == 1) {
        std::fill_n(buffer, count, BYTE{0xFF});
        return S_OK;
    }
    if (EmulatorLinkLost()) {
        std::fill_n(buffer, count, BYTE{0xFF});
        return LinkLostFailure();
    }
    bool read = true;
    AccessFailure failure;
    {
        CAccessScope scope(*this);
        // The range goes in pieces of at most kMemoryPieceSize. At the first failure, everything
        // from failure.address to the end becomes 0xFF; for example start 0x1000 failing at 0x1010
        // fills from buffer offset 0x10.
        for (std::uint64_t done = 0; done < count;) {
            const auto piece = static_cast<DWORD>(std::min<std::uint64_t>(count - done, kMemoryPieceSize));
            if (!ReadThroughMonitor(static_cast<DWORD>(start + done), piece, access, buffer + done, &failure)) {
                // What was not read is not left as the buffer held it.
                std::fill(buffer + (failure.address - start), buffer + count, BYTE{0xFF});
                read = false;
                break;
            }
            done += piece;
        }
    }
    // Checked after the scope has released the lock, so a link lost during the reads fails the
    // call and is reported once.
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (!read) {
        ReportAccessFailure("read", failure, end);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CTargetMemoryVk3::WriteMemory(DWORD start, DWORD end, DWORD access, const BYTE* buffer) {
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    // The range is only checked when a buffer is given, and a download goes to WriteDuringDownload
    // before the null-buffer check.
    if (buffer != nullptr && end < start) {
        return kRangeRefused;
    }
    if (IsTargetBusy()) {
        return WriteDuringDownload(start, end, access, buffer);
    }
    if (buffer == nullptr) {
        return E_POINTER;
    }
    // A refused change returns S_OK: the user has already seen the message.
    if (ChangeRefusedNow(start, end)) {
        return S_OK;
    }
    AccessFailure failure;
    {
        CAccessScope scope(*this);
        // Checked under the lock; a range refused in rewrite mode returns S_OK, while any other
        // refusal is returned as it stands.
        const HRESULT checked = CheckWriteAccess(start, end);
        if (checked != S_OK) {
            return checked == kRangeRefusedInRewriteMode ? S_OK : checked;
        }
        // In CPU rewrite mode the flash blocks of the range are loaded before the write.
        if (g_emuSel == connect_mode::kCpuRewriteMode) {
            LoadFlashBlocksForRange(start, end);
        }
        if (g_monitorEngine != nullptr) {
            // The returned status is dropped; the failure record carries both the status and the
            // address WriteFailed and ReportAccessFailure use.
            static_cast<void>(WriteThroughMonitor(start, buffer, access, end - start + 1, &failure));
        }
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (WriteFailed(failure.status)) {
        ReportAccessFailure("write", failure, end);
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CTargetMemoryVk3::CompareMemory(DWORD start, DWORD end, DWORD secondStart, DWORD unit, DWORD* firstBytes,
                                        DWORD* secondBytes, DWORD* address) {
    // A compare that could not read is never "no difference".
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (!KnownUnit(unit)) {
        return kRangeRefused;
    }
    HRESULT result = S_OK;
    {
        CAccessScope scope(*this);
        DWORD first = 0;
        DWORD second = 0;
        DWORD bad = 0;
        // Both starts are aligned up and the end aligned down. Example: start 0x1001, end 0x100F,
        // second 0x2001, unit 4 compares 0x1004/0x2004, 0x1008/0x2008 and 0x100C/0x200C.
        if (!AlignUp(start, unit, &first) || !AlignUp(secondStart, unit, &second)) {
            return kRangeRefused;
        }
        const DWORD last = AlignEnd(end, unit);
        if (last < first || CheckRangePair(first, last, second, &bad) != S_OK) {
            result = kRangeRefused;
        } else if (first != second) {
            // The counters are 64-bit so a + unit - 1 cannot wrap at the top of the address space.
            for (std::uint64_t a = first, b = second; a + unit - 1 <= last; a += unit, b += unit) {
                std::array<BYTE, kMaxPattern> unitA{};
                std::array<BYTE, kMaxPattern> unitB{};
                AccessFailure failure;
                const bool readA = ReadThroughMonitor(static_cast<DWORD>(a), unit, unit, unitA.data(), &failure);
                if (!readA || !ReadThroughMonitor(static_cast<DWORD>(b), unit, unit, unitB.data(), &failure)) {
                    // The unit that could not be read, whole.
                    failure.address = static_cast<DWORD>(readA ? b : a);
                    ReportAccessFailure("read", failure, failure.address + unit - 1);
                    result = E_FAIL;
                    break;
                }
                if (unitA != unitB) {
                    if (address != nullptr) {
                        *address = static_cast<DWORD>(a);
                    }
                    // The unit's bytes go out reversed: with unit 2 and memory bytes 12 34,
                    // firstBytes gets 34 12.
                    for (DWORD i = 0; i < unit; ++i) {
                        if (firstBytes != nullptr) {
                            reinterpret_cast<BYTE*>(firstBytes)[i] = unitA[unit - 1 - i];
                        }
                        if (secondBytes != nullptr) {
                            reinterpret_cast<BYTE*>(secondBytes)[i] = unitB[unit - 1 - i];
                        }
                    }
                    result = kCompareMismatch;
                    break;
                }
            }
        }
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    return result;
}

HRESULT CTargetMemoryVk3::CopyMemory(DWORD start, DWORD end, DWORD destination, WORD kind, DWORD unit, DWORD,
                                     DWORD, DWORD* address) {
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (ChangeRefusedNow(start, end)) {
        return S_OK;
    }
    if (!KnownUnit(unit)) {
        return kRangeRefused;
    }
    bool refused = false;
    {
        CAccessScope scope(*this);
        // Protocol types 0 and 1 refuse a copy while the program runs: a message, then S_OK with
        // nothing copied.
        if ((g_protocolType == 0 || g_protocolType == 1) && ProgramRuns()) {
            ShowTargetMessage(res_id::kNotCurrentlyAvailable, MB_ICONEXCLAMATION);
            return S_OK;
        }
        DWORD first = 0;
        DWORD target = 0;
        DWORD bad = 0;
        if (!AlignUp(start, unit, &first) || !AlignUp(destination, unit, &target)) {
            return kRangeRefused;
        }
        const DWORD last = AlignEnd(end, unit);
        // On a refused range the offending address from the check goes back through address.
        const HRESULT checked = last < first ? kRangeRefused : CheckCopyRanges(first, last, target, &bad);
        if (checked != S_OK) {
            if (address != nullptr) {
                *address = bad;
            }
            return checked == kRangeRefusedInRewriteMode ? S_OK : checked;
        }
        if (g_emuSel == connect_mode::kCpuRewriteMode) {
            // In rewrite mode the blocks loaded span from destination to destination plus (end -
            // start).
            LoadFlashBlocksForRange(destination, destination + (end - start));
        }
        if (g_monitorEngine != nullptr) {
            // Any kind but 0 asks for a verified copy; the firmware's flag is
            // 0 or 1.
            const WORD status = g_monitorEngine->MonitorCopyMemory(first, last, target, kind != 0 ? 1 : 0);
            // A copy that failed, or that the monitor answered with an error,
            // was not done whole.
            const bool reported = ReportMonitorErrors();
            refused = status != 0 || reported;
        }
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    return refused ? E_FAIL : S_OK;
}

HRESULT CTargetMemoryVk3::FillMemory(DWORD start, DWORD end, DWORD patternLength, const BYTE* pattern) {
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (ChangeRefusedNow(start, end)) {
        return S_OK;
    }
    // A pattern that covers the range is written once, whole; a shorter
    // one is the monitor fill's unit, which has 1, 2, 3, 4 or 8 bytes.
    const bool whole = std::uint64_t{patternLength} >= std::uint64_t{end} - start + 1;
    if (pattern == nullptr || patternLength == 0 || patternLength > kMaxPattern ||
        (!whole && !KnownUnit(patternLength))) {
        return E_INVALIDARG;
    }
    AccessFailure failure{start, memory_status::kDone};
    bool reported = false;
    {
        CAccessScope scope(*this);
        // The pattern lies in memory as the host gives it: written whole as
        // it stands, or, for the monitor's fill, as a unit value whose most
        // significant byte comes first (the last byte in memory).
        std::array<BYTE, kMaxPattern> bytes{};
        std::copy_n(pattern, patternLength, bytes.begin());
        std::array<BYTE, kMaxPattern> unitValue = bytes;
        // Example: pattern 11 22 33 becomes the unit value 33 22 11.
        std::reverse(unitValue.begin(), unitValue.begin() + patternLength);
        const HRESULT checked = CheckWriteAccess(start, end);
        if (checked != S_OK) {
            return checked == kRangeRefusedInRewriteMode ? S_OK : checked;
        }
        if (g_emuSel == connect_mode::kCpuRewriteMode) {
            LoadFlashBlocksForRange(start, end);
        }
        if (g_monitorEngine != nullptr) {
            if (whole) {
                static_cast<void>(WriteThroughMonitor(start, bytes.data(), patternLength, patternLength, &failure));
            } else if ((g_protocolType == 0 || g_protocolType == 1) && ProgramRuns()) {
                ShowTargetMessage(res_id::kNotCurrentlyAvailable, MB_ICONEXCLAMATION);
                return S_OK;
            } else {
                failure.status = g_monitorEngine->MonitorFillMemory(start, end, unitValue.data(), patternLength, 0);
                reported = ReportMonitorErrors();
            }
        }
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (WriteFailed(failure.status)) {
        // When the monitor's own error lines were shown, the range text is not shown a second
        // time.
        if (!reported) {
            ReportAccessFailure("write", failure, end);
        }
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CTargetMemoryVk3::SearchMemory(DWORD start, DWORD end, WORD flag1, WORD, DWORD patternLength,
                                       const BYTE* pattern, const BYTE* mask, DWORD* found) {
    if (pattern == nullptr) {
        return E_POINTER;
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    HRESULT result = kSearchNotFound;
    {
        CAccessScope scope(*this);
        // The range length is counted in 64 bits, so a pattern longer than the range is refused
        // rather than compared against a wrapped length.
        if (CheckRange(start, end) != S_OK ||
            static_cast<std::int64_t>(std::uint64_t{end} - start + 1) < static_cast<std::int64_t>(patternLength)) {
            return kRangeRefused;
        }
        if (g_monitorEngine == nullptr) {
            return kSearchNotFound;
        }
        const int searched = g_monitorEngine->MonitorSearchMemory(start, end, pattern, patternLength, mask, flag1);
        if (searched == kMonitorSearchFound) {
            // Only a found search's output begins with the address.
            const EmuReplyPtr record = TakeReply(true);
            if (record == nullptr || record->length < 4 || record->payload.size() < 4) {
                return E_FAIL;
            }
            if (found != nullptr) {
                *found = DWORD{record->payload[0]} << 24 | DWORD{record->payload[1]} << 16 |
                         DWORD{record->payload[2]} << 8 | record->payload[3];
            }
            result = S_OK;
        } else {
            // The monitor's lines: an argument it refused, or why a read
            // failed. A search whose read failed found nothing out.
            const bool reported = ReportMonitorErrors();
            // A nonzero result that is not a find is a read failure and its value becomes the
            // failure status; 0 means nothing was found, giving kSearchNotFound.
            if (searched != 0) {
                if (!reported) {
                    ReportAccessFailure("read", {start, static_cast<WORD>(searched)}, end);
                }
                result = E_FAIL;
            }
        }
    }
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    return result;
}

HRESULT CTargetMemoryVk3::SearchMemoryEx(DWORD start, DWORD end, WORD flag1, WORD flag2, WORD mode,
                                         DWORD patternLength, const BYTE* pattern, const BYTE* mask, DWORD* found) {
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (mode == 0) {
        return SearchMemory(start, end, flag1, flag2, patternLength, pattern, mask, found);
    }
    if (pattern == nullptr || patternLength == 0) {
        return E_INVALIDARG;
    }
    AccessFailure failure;
    DWORD last = end;
    // Each block read takes its own scope, so the lock is released between blocks; last keeps the
    // latest block's end, so an unread result reports that block's range.
    const HRESULT result = SearchMemoryInBlocks(start, end, pattern, patternLength,
                                                [&](DWORD first, DWORD count, BYTE* bytes) {
                                                    CAccessScope scope(*this);
                                                    last = first + count - 1;
                                                    return ReadThroughMonitor(first, count, 1, bytes, &failure);
                                                },
                                                found);
    if (EmulatorLinkLost()) {
        return LinkLostFailure();
    }
    if (result == kSearchUnread) {
        ReportAccessFailure("read", failure, last);
        return E_FAIL;
    }
    return result;
}

// The reported block size is the fixed kBlockSize; size may be null.
HRESULT CTargetMemoryVk3::GetBlockSize(DWORD* size) {
    if (size != nullptr) {
        *size = kBlockSize;
    }
    return S_OK;
}
