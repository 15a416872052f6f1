// The emulator's own memory and its adapter-program entries: identity and
// version blocks, the checksum, and a rewrite of the adapter program from
// the files in "ADPFiles" in the order the write monitor takes it.
#include "tests/emulator/sim_emulator.h"

#include <algorithm>
#include <cstring>

namespace emutest {
namespace {

// Blocks are staged here with writeQ5t before an entry reads them. The address lies in the
// writable range that starts at 0x40000 and ends below 0x60000, and a 1,024-byte block ends at
// 0x58400, well short of the mailbox.
constexpr DWORD kStaging = 0x58000;
// Each adapter-program entry leaves its two-byte status here, and Mailbox reads it back.
constexpr DWORD kMailbox = 0x5FFF0;

class AdapterProgramTest : public EmulatorTest {
protected:
    // Reads in pieces of at most 255 bytes because readQ5t takes its count as a BYTE. For example,
    // 1,024 bytes go as four reads of 255 and one of 4, each at the address advanced by what is
    // already done.
    Bytes EmulatorRead(DWORD address, std::size_t count) {
        Bytes bytes(count);
        for (std::size_t done = 0; done < count;) {
            const std::size_t piece = std::min<std::size_t>(255, count - done);
            EXPECT_EQ(Driver().readQ5t(1, bytes.data() + done, address + static_cast<DWORD>(done),
                                       static_cast<BYTE>(piece)),
                      Q3V_SIM_OK);
            done += piece;
        }
        return bytes;
    }
    // Writes bytes to the staging area in the same 255-byte pieces. Each piece is copied into its
    // own buffer first, because writeQ5t takes a non-const pointer.
    void Stage(const Bytes& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const std::size_t piece = std::min<std::size_t>(255, bytes.size() - done);
            Bytes copy(bytes.begin() + static_cast<std::ptrdiff_t>(done),
                       bytes.begin() + static_cast<std::ptrdiff_t>(done + piece));
            ASSERT_EQ(Driver().writeQ5t(1, copy.data(), kStaging + static_cast<DWORD>(done),
                                        static_cast<BYTE>(piece), 0),
                      Q3V_SIM_OK);
            done += piece;
        }
    }
    // Two zero bytes mean success and become "ok". Any other pair becomes the two characters
    // themselves, such as "SM" or "PE", so tests compare against short strings.
    std::string Mailbox() {
        const Bytes status = EmulatorRead(kMailbox, 2);
        return status == Bytes{0, 0} ? std::string("ok") : std::string{char(status[0]), char(status[1])};
    }
    // Adds the bytes modulo 256 and returns the negation, so the bytes plus the sum total zero.
    // For example, {1, 2, 3, 4} adds to 10, and -10 modulo 256 gives 0xF6.
    static WORD TwosComplementSum(const Bytes& bytes) {
        std::uint8_t sum = 0;
        for (std::uint8_t byte : bytes) {
            sum = static_cast<std::uint8_t>(sum + byte);
        }
        return static_cast<WORD>(static_cast<std::uint8_t>(-sum));
    }
    // A write-monitor program: staged, then downloaded to its own address.
    std::string Download(const std::string& file) {
        // The image is keyed by address. The first and last keys bound the span from the lowest to
        // the highest loaded byte, inclusive, and Slice fills that span from the image.
        const auto image = LoadSRecords(file);
        const std::uint32_t start = image.begin()->first;
        const Bytes bytes = Slice(image, start, image.rbegin()->first - start + 1);
        Stage(bytes);
        // The length is cast to WORD, so the whole image must stay under 65,536 bytes.
        EXPECT_EQ(Driver().progDownload(static_cast<WORD>(bytes.size()), start, TwosComplementSum(bytes)), Q3V_SIM_OK);
        return Mailbox();
    }
};

TEST_F(AdapterProgramTest, IdentityAndVersionBlocksLieWhereTheCheckReadsThem) {
    // The same identity text sits at the start of both the boot and the adapter-program areas.
    // Only its first 11 bytes are compared.
    EXPECT_EQ(std::memcmp(EmulatorRead(0x1000, 16).data(), "Q3vEMULATOR", 11), 0);
    EXPECT_EQ(std::memcmp(EmulatorRead(0x11000, 16).data(), "Q3vEMULATOR", 11), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(EmulatorRead(0x1010, 16).data())), "Q3vBOOT V1.00");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(EmulatorRead(0x11010, 16).data())), "Q3vADP V1.00");
}

TEST_F(AdapterProgramTest, TheFlashAreasChangeOnlyThroughTheAdapterProgramEntries) {
    BYTE byte = 0;
    // Both flash areas refuse direct writes, the RAM at 0x40000 accepts one, and 0x60000 lies past
    // the end of the emulator's memory.
    EXPECT_EQ(Driver().writeQ5t(1, &byte, 0x11000, 1, 0), Q3V_SIM_WRITE_PROTECTED);
    EXPECT_EQ(Driver().writeQ5t(1, &byte, 0x1000, 1, 0), Q3V_SIM_WRITE_PROTECTED);
    EXPECT_EQ(Driver().writeQ5t(1, &byte, 0x40000, 1, 0), Q3V_SIM_OK);
    EXPECT_EQ(Driver().writeQ5t(1, &byte, 0x60000, 1, 0), Q3V_SIM_ADDRESS_OUT_OF_RANGE);
}

TEST_F(AdapterProgramTest, TheChecksumNoticesADamagedAdapterProgram) {
    ASSERT_EQ(Driver().sumCheck(0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    const BYTE damaged = 0x00;
    // Control writes straight into emulator memory, past the protection shown above. This changes
    // one byte inside the summed area, so the next check reports "SM".
    ASSERT_EQ(Control().writeEmulator(0x10005, &damaged, 1), Q3V_SIM_OK);
    ASSERT_EQ(Driver().sumCheck(0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "SM");
}

TEST_F(AdapterProgramTest, ARewriteFromTheShippedFilesRestoresTheAdapterProgram) {
    const Bytes before = EmulatorRead(0x11000, 32);
    // The order is fixed: open the monitor, load MonpMain, erase with AdpErase, then load
    // AdpWrite. Each step reports "ok" in the mailbox before the next one.
    ASSERT_EQ(Driver().monpOpen(0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    EXPECT_EQ(Download("ADPFiles\\MonpMain.mot"), "ok");
    ASSERT_EQ(Driver().preEraseWrite(1, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    EXPECT_EQ(Download("ADPFiles\\AdpErase.mot"), "ok");
    ASSERT_EQ(Driver().preEraseWrite(0, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    EXPECT_EQ(EmulatorRead(0x11000, 2), Hex("FF FF")) << "erased";
    ASSERT_EQ(Driver().preEraseWrite(1, 0), Q3V_SIM_OK);
    EXPECT_EQ(Download("ADPFiles\\AdpWrite.mot"), "ok");

    const auto program = LoadSRecords("ADPFiles\\Q3vdp.mot");
    int blocks = 0;
    // Walks the 192 blocks of 1,024 bytes from 0x10000 up to 0x40000. Blocks that are all 0xFF are
    // skipped, because erased flash already holds that value.
    for (std::uint32_t address = 0x10000; address < 0x40000; address += 1024) {
        const Bytes block = Slice(program, address, 1024);
        if (std::all_of(block.begin(), block.end(), [](std::uint8_t b) { return b == 0xFF; })) {
            continue;
        }
        Stage(block);
        ASSERT_EQ(Driver().adapterProgramDownload(address, kStaging, TwosComplementSum(block)), Q3V_SIM_OK);
        ASSERT_EQ(Mailbox(), "ok") << std::hex << address;
        ++blocks;
    }
    EXPECT_EQ(blocks, 3);
    // Address 0xFFFFFFFF ends the rewrite. The mailbox then shows whether the rewritten program's
    // checksum word matches.
    ASSERT_EQ(Driver().adapterProgramDownload(0xFFFFFFFF, 0, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    EXPECT_EQ(EmulatorRead(0x11000, 32), before);
    ASSERT_EQ(Driver().sumCheck(0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
}

TEST_F(AdapterProgramTest, ASlowAdapterAnswersItsEntriesLateOnThePlatformClock) {
    // Slows the next two entries by 400 ms each on the test clock. The third entry and the
    // emulator memory reads are not delayed.
    ASSERT_EQ(Control().injectFault(Q3V_SIM_FAULT_SLOW_ADAPTER, 400, 2), Q3V_SIM_OK);
    std::uint64_t slept = clock_.SleptMilliseconds();
    ASSERT_EQ(Driver().sumCheck(0), Q3V_SIM_OK);
    EXPECT_EQ(clock_.SleptMilliseconds() - slept, 400u);
    EXPECT_EQ(Mailbox(), "ok") << "carried out as ever; memory reads are not slowed";
    slept = clock_.SleptMilliseconds();
    ASSERT_EQ(Driver().monpOpen(0), Q3V_SIM_OK);
    EXPECT_EQ(clock_.SleptMilliseconds() - slept, 400u);
    slept = clock_.SleptMilliseconds();
    ASSERT_EQ(Driver().sumCheck(0), Q3V_SIM_OK);
    EXPECT_EQ(clock_.SleptMilliseconds() - slept, 0u) << "only the next two entries are slow";
}

TEST_F(AdapterProgramTest, StepsOutOfOrderAreProtocolErrors) {
    // Without monpOpen first, every download, erase or block entry is refused with "PE".
    ASSERT_EQ(Driver().progDownload(4, 0x40000, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE");
    ASSERT_EQ(Driver().preEraseWrite(0, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE");
    ASSERT_EQ(Driver().adapterProgramDownload(0x10000, kStaging, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE");
    ASSERT_EQ(Driver().monpOpen(0), Q3V_SIM_OK);
    EXPECT_EQ(Driver().preEraseWrite(0, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE") << "erase before the erase program is loaded";
}

TEST_F(AdapterProgramTest, AWrongSumOrALoadAddressOutsideRamIsRefused) {
    ASSERT_EQ(Driver().monpOpen(0), Q3V_SIM_OK);
    Stage({1, 2, 3, 4});
    // The bytes {1, 2, 3, 4} need the sum 0xF6, so 0x00 gives "SM". With 0xF6 and address 0x10000,
    // which is outside RAM, the entry still gives "PE".
    ASSERT_EQ(Driver().progDownload(4, 0x40000, 0x00), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "SM");
    ASSERT_EQ(Driver().progDownload(4, 0x10000, 0xF6), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE");
    ASSERT_EQ(Driver().progDownload(4, 0x40000, 0xF6), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
}

TEST_F(AdapterProgramTest, ABlockOverProgrammedFlashFailsWithWT) {
    ASSERT_EQ(Driver().monpOpen(0), Q3V_SIM_OK);
    ASSERT_EQ(Download("ADPFiles\\MonpMain.mot"), "ok");
    ASSERT_EQ(Driver().preEraseWrite(1, 0), Q3V_SIM_OK);
    ASSERT_EQ(Download("ADPFiles\\AdpErase.mot"), "ok");
    ASSERT_EQ(Driver().preEraseWrite(0, 0), Q3V_SIM_OK);
    ASSERT_EQ(Driver().preEraseWrite(1, 0), Q3V_SIM_OK);
    ASSERT_EQ(Download("ADPFiles\\AdpWrite.mot"), "ok");
    const Bytes block(1024, 0x11);
    Stage(block);
    ASSERT_EQ(Driver().adapterProgramDownload(0x20000, kStaging, TwosComplementSum(block)), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "ok");
    // Writing the same block a second time lands on flash that is already programmed and reports
    // "WT".
    ASSERT_EQ(Driver().adapterProgramDownload(0x20000, kStaging, TwosComplementSum(block)), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "WT");
    // 0x20100 is 256 bytes into a block, not on a 1,024-byte boundary.
    ASSERT_EQ(Driver().adapterProgramDownload(0x20100, kStaging, TwosComplementSum(block)), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "PE") << "blocks start on a 1,024-byte boundary";
    // Ending with a program whose checksum word does not match.
    ASSERT_EQ(Driver().adapterProgramDownload(0xFFFFFFFF, 0, 0), Q3V_SIM_OK);
    EXPECT_EQ(Mailbox(), "SM");
}

}  // namespace
}  // namespace emutest
