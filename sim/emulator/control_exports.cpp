// The control API of the module (sim_emulator_control.h), exported by plain
// name for tests, benchmarks and the simulated host.
#include "sim/emulator/emulator_model.h"
#include "sim/emulator/sim_emulator_control.h"

#include "platform/export.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <string>

// Exposes the simulated emulator's control interface as plain exported WINAPI functions, each a
// thin wrapper over the single model returned by simemu::TheModel(). Pointer arguments to the
// target, emulator, register and status calls are checked for null here before the model is
// reached, and text results go through CopyText. Calls that only change state return Q3V_SIM_OK
// unconditionally, while configuration, emulator memory, fault injection and frame calls pass on
// the model's own result. The static_asserts pin the two shared structs to 10 and 4 DWORDs,
// matching the fields the model's Status and GetFrame fill in.
static_assert(sizeof(Q3vSimStatus) == 10 * sizeof(DWORD));
static_assert(sizeof(Q3vSimFrameInfo) == 4 * sizeof(DWORD));

namespace {

// Copies as much of text as fits, always null-terminating, and returns the full length so a caller
// can detect truncation: text "abcd" with size 3 stores "ab" plus the terminator and returns 4, so
// a buffer of at least 5 is needed. A null buffer or size 0 copies nothing and only reports the
// length.
DWORD CopyText(const std::string& text, char* buffer, DWORD size) {
    if (buffer != nullptr && size > 0) {
        // The size > 0 test above keeps size - 1 from wrapping; one byte is always left for the
        // terminator.
        const std::size_t copied = std::min<std::size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
    }
    return static_cast<DWORD>(text.size());
}

}  // namespace

Q3V_EXPORT DWORD WINAPI Q3vSimReset(void) {
    simemu::TheModel().Reset();
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimConfigure(const char* text) {
    return simemu::TheModel().Configure(text);
}

Q3V_EXPORT DWORD WINAPI Q3vSimGetConfiguration(char* text, DWORD size) {
    return CopyText(simemu::TheModel().CurrentConfiguration(), text, size);
}

Q3V_EXPORT DWORD WINAPI Q3vSimSetIdCode(const BYTE* code) {
    if (code == nullptr) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    simemu::TheModel().SetIdCode(code);
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimReadTarget(DWORD address, BYTE* buffer, DWORD count) {
    // A null buffer is accepted only with count 0, which makes a zero-length read a no-op because
    // the model loops count times.
    if (buffer == nullptr && count != 0) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    simemu::TheModel().ReadTarget(address, buffer, count);
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimWriteTarget(DWORD address, const BYTE* data, DWORD count) {
    if (data == nullptr && count != 0) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    simemu::TheModel().WriteTarget(address, data, count);
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimReadEmulator(DWORD address, BYTE* buffer, DWORD count) {
    if (buffer == nullptr && count != 0) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    // Unlike the target read, the model's result is passed on, so an address outside emulator
    // memory comes back as an error code.
    return simemu::TheModel().ReadEmulator(address, buffer, count);
}

Q3V_EXPORT DWORD WINAPI Q3vSimWriteEmulator(DWORD address, const BYTE* data, DWORD count) {
    if (data == nullptr && count != 0) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    return simemu::TheModel().WriteEmulator(address, data, count);
}

Q3V_EXPORT DWORD WINAPI Q3vSimGetRegisters(DWORD* values) {
    if (values == nullptr) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    // The model fills a uint32_t array of reg::kCount entries, which is then widened into the
    // caller's DWORD array; values must have room for reg::kCount entries.
    std::uint32_t registers[simemu::reg::kCount];
    simemu::TheModel().GetRegisters(registers);
    std::copy(std::begin(registers), std::end(registers), values);
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimSetRegisters(const DWORD* values) {
    if (values == nullptr) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    std::uint32_t registers[simemu::reg::kCount];
    // Exactly reg::kCount values are read from the caller; the model then masks them with the
    // device address mask.
    std::copy(values, values + simemu::reg::kCount, registers);
    simemu::TheModel().SetRegisters(registers);
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimGetStatus(Q3vSimStatus* status) {
    if (status == nullptr) {
        return Q3V_SIM_INVALID_PARAMETER;
    }
    *status = simemu::TheModel().Status();
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimInstallFirmware(void) {
    simemu::TheModel().InstallFirmware();
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimInjectFault(DWORD fault, DWORD value, DWORD count) {
    return simemu::TheModel().InjectFault(fault, value, count);
}

// calls counts later model calls before the fault is armed; 0 arms it at once.
Q3V_EXPORT DWORD WINAPI Q3vSimInjectFaultAfter(DWORD calls, DWORD fault, DWORD value, DWORD count) {
    return simemu::TheModel().InjectFaultAfter(calls, fault, value, count);
}

Q3V_EXPORT DWORD WINAPI Q3vSimInjectFaultAfterDriverCalls(DWORD calls, DWORD fault, DWORD value, DWORD count) {
    return simemu::TheModel().InjectFaultAfterDriverCalls(calls, fault, value, count);
}

// The fault is armed when a firmware frame whose command byte equals command is transmitted.
Q3V_EXPORT DWORD WINAPI Q3vSimInjectFaultAtRequest(DWORD command, DWORD fault, DWORD value, DWORD count) {
    return simemu::TheModel().InjectFaultAtRequest(command, fault, value, count);
}

Q3V_EXPORT DWORD WINAPI Q3vSimClearFaults(void) {
    simemu::TheModel().ClearFaults();
    return Q3V_SIM_OK;
}

Q3V_EXPORT DWORD WINAPI Q3vSimGetFrameCount(void) {
    // Returns the number of logged frames itself, not a status code.
    return simemu::TheModel().FrameCount();
}

// info and bytes may each be null; at most size bytes of the frame are copied.
Q3V_EXPORT DWORD WINAPI Q3vSimGetFrame(DWORD index, Q3vSimFrameInfo* info, BYTE* bytes, DWORD size) {
    return simemu::TheModel().GetFrame(index, info, bytes, size);
}

Q3V_EXPORT DWORD WINAPI Q3vSimClearFrames(void) {
    simemu::TheModel().ClearFrames();
    return Q3V_SIM_OK;
}

// The formatted log follows CopyText's rule: the return value is the full text length.
Q3V_EXPORT DWORD WINAPI Q3vSimFormatFrames(DWORD last, char* text, DWORD size) {
    return CopyText(simemu::TheModel().FormatFrames(last), text, size);
}
