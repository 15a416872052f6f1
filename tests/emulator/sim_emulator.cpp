/*
 * Loads the simulated emulator module, binds its driver entry points and control functions into
 * plain function-pointer tables, and gives tests a fixture and byte-level helpers. Module() loads
 * the module once, and every EmulatorTest reaches the tables through it. SetUp resets the model,
 * configures it and opens a driver session on channel 0 before each test. TearDown prints recent
 * frames when a test has failed. The frame builders begin with a two-byte big-endian count and end
 * with 0x81. S-record loading, Hex and the little-endian readers turn files and replies into bytes
 * that tests can compare.
 */
#include "tests/emulator/sim_emulator.h"

#include "platform/module.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace emutest {

namespace {

// Stores whatever the lookup returns, so a missing export leaves the pointer null. Each miss
// appends its name, so one load reports every absent export, e.g. " missing ULE_Poll missing
// Set_Timeout".
template <typename Function>
void Bind(HMODULE module, const char* name, Function& function, std::string& error) {
    function = platform::GetProcAddressAs<Function>(module, name);
    if (function == nullptr) {
        error.append(" missing ").append(name);
    }
}

}  // namespace

SimModule LoadSimModule(const std::string& path) {
    SimModule sim;
    // If LoadLibraryA fails, the early return leaves every pointer null and only the load message
    // in error. Binding never stops at a miss: the module comes back partly bound, and a non-empty
    // error is the only sign of it.
    sim.module = LoadLibraryA(path.c_str());
    if (sim.module == nullptr) {
        sim.error = "cannot load " + path;
        return sim;
    }
    HMODULE m = sim.module;
    DriverEntries& d = sim.driver;
    std::string& e = sim.error;
    Bind(m, "ULE_Identify", d.identify, e);
    Bind(m, "ULE_Initialise", d.initialise, e);
    Bind(m, "ULE_Select", d.select, e);
    Bind(m, "ULE_Terminate", d.terminate, e);
    Bind(m, "ULE_TestConfiguration", d.testConfiguration, e);
    Bind(m, "ULE_ConfigurationDialog", d.configurationDialog, e);
    Bind(m, "ULE_GetConfiguration", d.getConfiguration, e);
    Bind(m, "ULE_SetDriverConfiguration", d.setDriverConfiguration, e);
    Bind(m, "ULE_SetControllerConfiguration", d.setControllerConfiguration, e);
    Bind(m, "ULE_WriteMemory", d.writeMemory, e);
    Bind(m, "ULE_ReadMemory", d.readMemory, e);
    Bind(m, "X_PDI_TX", d.transmit, e);
    Bind(m, "H_SCI_RX", d.receive, e);
    Bind(m, "AUD_TraceRead", d.traceRead, e);
    Bind(m, "ULE_Poll", d.poll, e);
    Bind(m, "ULE_DLLError", d.dllError, e);
    Bind(m, "LibraryType", d.libraryType, e);
    Bind(m, "LibraryName", d.libraryName, e);
    Bind(m, "LibraryVersion", d.libraryVersion, e);
    Bind(m, "Set_Timeout", d.setTimeout, e);
    Bind(m, "Q5t_WriteMemory", d.writeQ5t, e);
    Bind(m, "Q5t_ReadMemory", d.readQ5t, e);
    Bind(m, "SumCheck", d.sumCheck, e);
    Bind(m, "MonpOpen", d.monpOpen, e);
    Bind(m, "ProgDownload", d.progDownload, e);
    Bind(m, "PreEraseWrite_Erase", d.preEraseWrite, e);
    Bind(m, "AdapterProgramDownload", d.adapterProgramDownload, e);
    ControlEntries& c = sim.control;
    Bind(m, "Q3vSimReset", c.reset, e);
    Bind(m, "Q3vSimConfigure", c.configure, e);
    Bind(m, "Q3vSimGetConfiguration", c.getConfiguration, e);
    Bind(m, "Q3vSimSetIdCode", c.setIdCode, e);
    Bind(m, "Q3vSimReadTarget", c.readTarget, e);
    Bind(m, "Q3vSimWriteTarget", c.writeTarget, e);
    Bind(m, "Q3vSimReadEmulator", c.readEmulator, e);
    Bind(m, "Q3vSimWriteEmulator", c.writeEmulator, e);
    Bind(m, "Q3vSimGetRegisters", c.getRegisters, e);
    Bind(m, "Q3vSimSetRegisters", c.setRegisters, e);
    Bind(m, "Q3vSimGetStatus", c.getStatus, e);
    Bind(m, "Q3vSimInstallFirmware", c.installFirmware, e);
    Bind(m, "Q3vSimInjectFault", c.injectFault, e);
    Bind(m, "Q3vSimInjectFaultAfter", c.injectFaultAfter, e);
    Bind(m, "Q3vSimInjectFaultAfterDriverCalls", c.injectFaultAfterDriverCalls, e);
    Bind(m, "Q3vSimInjectFaultAtRequest", c.injectFaultAtRequest, e);
    Bind(m, "Q3vSimClearFaults", c.clearFaults, e);
    Bind(m, "Q3vSimGetFrameCount", c.getFrameCount, e);
    Bind(m, "Q3vSimGetFrame", c.getFrame, e);
    Bind(m, "Q3vSimClearFrames", c.clearFrames, e);
    Bind(m, "Q3vSimFormatFrames", c.formatFrames, e);
    return sim;
}

namespace {

// Fills in the count and closing byte of a frame whose first two bytes are placeholders; the + 1
// stands for the 0x81 still to come. Example: AdapterCommand with one argument has 4 bytes; 4 - 2
// + 1 = 3 is odd, so 0xA5 then 0x81 make 6 bytes and the count is 4.
void AppendPadded(Bytes& frame) {
    // Every count is even: a pad stands before the closing byte otherwise.
    if ((frame.size() - 2 + 1) % 2 != 0) {
        frame.push_back(0xA5);
    }
    frame.push_back(0x81);
    // The count leaves out its own two bytes and is stored high byte first.
    const std::size_t count = frame.size() - 2;
    frame[0] = static_cast<std::uint8_t>(count >> 8);
    frame[1] = static_cast<std::uint8_t>(count);
}

// Appends the low width bytes of value, lowest first, and drops the rest; 0x12345678 with width 2
// gives 78 56.
void PutLittleEndian(Bytes& bytes, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

SimModule& Module() {
    // A function-local static, so the DLL is loaded on first use and kept for the whole program; a
    // failure is stored in error rather than thrown, so each test's SetUp reports it.
    static SimModule module = LoadSimModule(testing_support::ProgramFolder() + "Q3vSimEmu.dll");
    return module;
}

void EmulatorTest::SetUp() {
    // Checked first because a failed load leaves null pointers that every later call here would
    // invoke; a fatal failure in SetUp skips the test body.
    ASSERT_TRUE(Module().error.empty()) << Module().error;
    ASSERT_EQ(Control().reset(), Q3V_SIM_OK);
    // The ASSERT inside Configure returns only from Configure, so SetUp goes on after a rejected
    // string, with the test already failed.
    Configure("device=VK31D16;protocol=1;board=powered;connector=connected;canary=0;pending=0;steps=1000;lockout=3;flashbusy=0");
    Control().clearFrames();
    // The module outlives each test, so a session the previous test left open is ended first; the
    // result is ignored because there may be none to end.
    Driver().terminate();
    const char* const* channels = nullptr;
    ASSERT_EQ(Driver().initialise("SIMUSB", &channels), Q3V_SIM_OK);
    ASSERT_EQ(Driver().select(0), Q3V_SIM_OK);
    Driver().setTimeout(20);
}

void EmulatorTest::TearDown() {
    // Only when the module loaded, since formatFrames would otherwise be null; 24 frames are asked
    // for into an 8192-byte buffer.
    if (HasFailure() && Module().error.empty()) {
        char text[8192];
        Control().formatFrames(24, text, sizeof(text));
        std::printf("Last frames on the wire:\n%s", text);
    }
}

void EmulatorTest::Configure(const std::string& text) {
    ASSERT_EQ(Control().configure(text.c_str()), Q3V_SIM_OK) << text;
}

DWORD EmulatorTest::Send(Bytes frame) {
    // The size is narrowed to WORD, so a frame longer than 65535 bytes is sent with a wrapped
    // length.
    return Driver().transmit(static_cast<WORD>(frame.size()), frame.data(), 0, 1);
}

Reply EmulatorTest::Receive() {
    Bytes buffer(8192, 0);
    Reply reply;
    reply.result = Driver().receive(0, buffer.data(), 0, 1);
    if (reply.result == Q3V_SIM_OK) {
        // The first two bytes hold a big-endian count of the bytes after them, so 00 04 keeps 6
        // bytes; std::min stops a count above 8190 from reading past the buffer.
        const std::size_t length = 2 + ((buffer[0] << 8) | buffer[1]);
        reply.bytes.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(std::min(length, buffer.size())));
    }
    return reply;
}

Bytes EmulatorTest::Transact(const Bytes& frame) {
    // Empty bytes come back both when sending fails and when receiving fails; tests that need the
    // result code call Send and Receive themselves.
    if (Send(frame) != Q3V_SIM_OK) {
        return {};
    }
    return Receive().bytes;
}

Q3vSimStatus EmulatorTest::Status() {
    Q3vSimStatus status{};
    Control().getStatus(&status);
    return status;
}

Bytes EmulatorTest::ReadTarget(std::uint32_t address, std::size_t count) {
    // The buffer starts zero-filled and the control call's result is not checked.
    Bytes bytes(count);
    Control().readTarget(address, bytes.data(), static_cast<DWORD>(count));
    return bytes;
}

void EmulatorTest::WriteTarget(std::uint32_t address, const Bytes& data) {
    Control().writeTarget(address, data.data(), static_cast<DWORD>(data.size()));
}

Bytes EmulatorTest::ReadRegister(std::uint32_t address) {
    Bytes bytes(4, 0);
    // EXPECT rather than ASSERT: a failed read marks the test and still returns the buffer, which
    // starts as four zeros.
    EXPECT_EQ(Driver().readMemory(4, bytes.data(), address, 4), Q3V_SIM_OK);
    return bytes;
}

DWORD EmulatorTest::WriteRegister(std::uint32_t address, const Bytes& bytes) {
    // The copy gives the call a writable buffer and leaves the caller's bytes as they were; the
    // length is narrowed to BYTE, so more than 255 bytes wraps.
    Bytes copy = bytes;
    return Driver().writeMemory(4, copy.data(), address, static_cast<BYTE>(copy.size()));
}

void EmulatorTest::StartFirmware() {
    ASSERT_EQ(Control().installFirmware(), Q3V_SIM_OK);
    ASSERT_EQ(Status().mcuState, Q3V_SIM_MCU_FIRMWARE);
}

std::vector<std::uint32_t> EmulatorTest::Registers() {
    // getRegisters fills twenty DWORDs, the count WriteRegistersRequest encodes; they are widened
    // into uint32 values.
    std::vector<DWORD> values(20);
    Control().getRegisters(values.data());
    return {values.begin(), values.end()};
}

Bytes Relayed(const Bytes& command, std::uint16_t responseLength) {
    // Two placeholder count bytes, then the command length and the response length, each
    // big-endian. Example: a 3-byte command gives 9 bytes; 9 - 2 + 1 = 8 is even, so there is no
    // pad, and after 0x81 the count is 8.
    Bytes frame{0, 0};
    frame.push_back(static_cast<std::uint8_t>(command.size() >> 8));
    frame.push_back(static_cast<std::uint8_t>(command.size()));
    frame.push_back(static_cast<std::uint8_t>(responseLength >> 8));
    frame.push_back(static_cast<std::uint8_t>(responseLength));
    frame.insert(frame.end(), command.begin(), command.end());
    AppendPadded(frame);
    return frame;
}

Bytes AdapterCommand(std::uint8_t code, const Bytes& arguments) {
    Bytes frame{0, 0, code};
    frame.insert(frame.end(), arguments.begin(), arguments.end());
    AppendPadded(frame);
    return frame;
}

Bytes FirmwareRequest(std::uint8_t command, const Bytes& payload) {
    // L counts everything after the first two bytes (0x5A, the command, the repeated L, the
    // payload, A5 81), so the same value serves as outer count and inner length; an empty payload
    // gives 00 06 5A cmd 00 06 A5 81. The payloads built below are all of even length.
    const std::size_t length = 6 + payload.size();
    Bytes frame{static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length), 0x5A, command,
                static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(0xA5);
    frame.push_back(0x81);
    return frame;
}

Bytes ReadMemoryRequest(std::uint32_t address, std::uint16_t count, std::uint16_t access) {
    Bytes payload;
    // Eight payload bytes, so L is 14.
    PutLittleEndian(payload, address, 4);
    PutLittleEndian(payload, count, 2);
    PutLittleEndian(payload, access, 2);
    return FirmwareRequest(0x11, payload);
}

Bytes WriteMemoryRequest(std::uint32_t address, std::uint16_t access, const Bytes& data, bool verify) {
    Bytes payload;
    PutLittleEndian(payload, address, 4);
    PutLittleEndian(payload, access, 2);
    // The length field holds the unpadded count. Example: 3 data bytes give a payload of 10 + 3 +
    // 1 = 14 and L = 20.
    PutLittleEndian(payload, static_cast<std::uint32_t>(data.size()), 2);
    PutLittleEndian(payload, verify ? 1 : 0, 2);
    payload.insert(payload.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        payload.push_back(0);  // odd counts are padded to an even length
    }
    return FirmwareRequest(0x12, payload);
}

Bytes GoRequest(std::uint8_t mode, const Bytes& addresses) {
    // The fixed count 00 0E fits the default eight address bytes: 0x5A, the command, two length
    // bytes, mode, eight addresses and 0x81 are 14 bytes.
    Bytes frame{0x00, 0x0E, 0x5A, 0x21, 0x00, 0x0E, mode};
    frame.insert(frame.end(), addresses.begin(), addresses.end());
    frame.push_back(0x81);
    return frame;
}

Bytes ProgramRecord(std::uint32_t address, const Bytes& data) {
    // 0x86 = 134 counts four address bytes, 128 data bytes, the sum and 0x81.
    Bytes frame{0x00, 0x86};
    PutLittleEndian(frame, address, 4);
    frame.insert(frame.end(), data.begin(), data.end());
    std::uint8_t sum = 0;
    // Sums the address and data bytes modulo 256, leaving out the count bytes.
    for (std::size_t i = 2; i < frame.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + frame[i]);
    }
    frame.push_back(sum);
    frame.push_back(0x81);
    return frame;
}

Bytes BulkData(const Bytes& data) {
    // The data length goes low byte first, unlike the outer counts, and the one-byte sum covers
    // only the data; 4 data bytes give an 8-byte relayed command.
    Bytes command{0xFA, static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(data.size() >> 8)};
    std::uint8_t sum = 0;
    for (std::uint8_t byte : data) {
        sum = static_cast<std::uint8_t>(sum + byte);
    }
    command.push_back(sum);
    command.insert(command.end(), data.begin(), data.end());
    return Relayed(command, 0);
}

Bytes WriteRegistersRequest(const std::vector<std::uint32_t>& values) {
    // Registers 14 and 15 take three bytes and the rest two, so the payload is 28 + 6 + 8 = 42
    // bytes and L is 48; values is indexed without a check and needs at least twenty entries.
    static constexpr std::size_t kWidths[20] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 2, 2, 2, 2};
    Bytes payload;
    for (std::size_t i = 0; i < 20; ++i) {
        PutLittleEndian(payload, values[i], kWidths[i]);
    }
    return FirmwareRequest(0x32, payload);
}

std::string DataFilePath(const std::string& fileName) {
    // Falls back to the unconverted name when ToNativePath yields no value.
    return platform::ToNativePath(testing_support::ProgramFolder() + fileName).value_or(fileName);
}

std::map<std::uint32_t, std::uint8_t> LoadSRecords(const std::string& fileName) {
    std::map<std::uint32_t, std::uint8_t> image;
    // A file that cannot be opened reads no lines and yields an empty image.
    std::ifstream in(DataFilePath(fileName));
    std::string line;
    while (std::getline(in, line)) {
        // Strips a CR so that files with CRLF endings parse.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() < 4 || line[0] != 'S') {
            continue;
        }
        const int type = line[1] - '0';
        // Only S1, S2 and S3 carry data, with 2-, 3- and 4-byte addresses; every other type is
        // skipped.
        const std::size_t addressBytes = type == 1 ? 2 : type == 2 ? 3 : type == 3 ? 4 : 0;
        if (addressBytes == 0) {
            continue;
        }
        // record[0] is the byte count, followed by the big-endian address, the data and a final
        // checksum, which is never checked; at() throws std::out_of_range when a line is too short
        // for its address.
        const Bytes record = Hex(line.substr(2));
        std::uint32_t address = 0;
        for (std::size_t i = 0; i < addressBytes; ++i) {
            address = (address << 8) | record.at(1 + i);
        }
        // The bound leaves out the checksum, and later records overwrite earlier bytes at the same
        // address. Example: an S1 record with count 07 has address bytes 1-2, data bytes 3-6 and
        // checksum byte 7.
        for (std::size_t i = 1 + addressBytes; i + 1 < record.size(); ++i) {
            image[address++] = record[i];
        }
    }
    return image;
}

Bytes Slice(const std::map<std::uint32_t, std::uint8_t>& image, std::uint32_t address, std::size_t count) {
    Bytes bytes(count, 0xFF);
    for (std::size_t i = 0; i < count; ++i) {
        if (const auto found = image.find(address + static_cast<std::uint32_t>(i)); found != image.end()) {
            bytes[i] = found->second;
        }
    }
    return bytes;
}

Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::string digits;
    for (char c : text) {
        if (c != ' ') {
            digits += c;
        }
    }
    // Spaces are dropped first; a final lone digit is ignored, so "ABC" yields the single byte AB.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string HexText(const Bytes& bytes) {
    std::string text;
    char hex[4];
    for (std::uint8_t byte : bytes) {
        // A space only between bytes, so {0x0A, 0xFF} gives "0A FF"; four chars hold a space, two
        // digits and the terminator.
        std::snprintf(hex, sizeof(hex), text.empty() ? "%02X" : " %02X", byte);
        text += hex;
    }
    return text;
}

std::uint16_t LittleEndian16(const Bytes& bytes, std::size_t offset) {
    // Low byte first: 34 12 gives 0x1234; at() throws std::out_of_range past the end.
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

std::uint32_t LittleEndian24(const Bytes& bytes, std::size_t offset) {
    // Three bytes, low byte first, so 56 34 12 gives 0x123456.
    return bytes.at(offset) | (bytes.at(offset + 1) << 8) | (static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16);
}

}  // namespace emutest
