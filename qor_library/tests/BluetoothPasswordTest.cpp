// The Bluetooth password step: the cipher against the published AES-128-CTR
// vector, the request layout, the key setting and the step's order of work.
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <openssl/evp.h>

#include <QCoroTask>

#include "VntLib/Controller/BluetoothPasswordCipher.h"
#include "VntLib/Controller/BluetoothPasswordStep.h"

using namespace qor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Turns each pair of digits into one byte, so "1A2B" gives 1a and 2b. A single digit left at the
// end is dropped, and std::stoi throws if a pair does not start with a hexadecimal digit.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The text must hold at least 32 digits, because the loop reads one byte for each place in the
// block without checking the length.
BluetoothPasswordCipher::CounterBlock counterFromHex(const std::string& hex) {
    BluetoothPasswordCipher::CounterBlock block{};
    const std::string bytes = fromHex(hex);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(bytes[i]);
    return block;
}

// A key for tests only; sensors hold another one.
const BluetoothPasswordKey kBluetoothPasswordTestKey = *BluetoothPasswordKey::parse("009e604a6e419cd6a010ed980eea3d8a");

// Counter-mode decryption, done here with the cipher library's ECB mode and a
// hand-made counter, so that it does not share the code under test.
std::string decrypt(const std::string& cipher, BluetoothPasswordCipher::CounterBlock counter,
                    const BluetoothPasswordKey& key) {
    // Counter mode never runs the block cipher backwards: encrypting the counter gives a
    // keystream, and XOR with it both encrypts and decrypts. That is why a decrypting function
    // sets up an encrypting context.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key.bytes().data(), nullptr);
    EVP_CIPHER_CTX_set_padding(context, 0);
    std::string plain;
    for (std::size_t offset = 0; offset < cipher.size(); offset += 16) {
        // Twice the block size, because an update call may in general write up to one block more
        // than it was given.
        unsigned char stream[32];
        int written = 0;
        EVP_EncryptUpdate(context, stream, &written, counter.data(), 16);
        // The second condition ends the last block early: 20 bytes of cipher text use 16 bytes of
        // the first keystream block and 4 of the second.
        for (std::size_t i = 0; i < 16 && offset + i < cipher.size(); ++i) {
            plain.push_back(static_cast<char>(static_cast<unsigned char>(cipher[offset + i]) ^ stream[i]));
        }
        // Adds one to the counter as a big-endian number. The loop moves left only while a byte
        // wraps to zero, so ...feff becomes ...ff00 and all ff becomes all zero. The work is done
        // in the condition, hence the empty body.
        for (int i = 15; i >= 0 && ++counter[static_cast<std::size_t>(i)] == 0; --i) {
        }
    }
    EVP_CIPHER_CTX_free(context);
    return plain;
}

TEST(BluetoothPasswordCipher, MatchesThePublishedCounterModeVector) {
    // NIST SP 800-38A, F.5.1 CTR-AES128.Encrypt.
    const auto key = BluetoothPasswordKey::parse("2b3f4c92420bce57e3989dce43c2c7c5");
    ASSERT_TRUE(key);
    const std::string plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172a"
        "ae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    const auto cipher =
        BluetoothPasswordCipher::encrypt(plain, counterFromHex("f0fbc4e6cc98292e97520c3d294b5ac9"), *key);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(*cipher,
              "874d6191b620e3261bef6864990db6ce"
              "9806f66b7970fdff8617187bb9fffdff"
              "5ae4df3edbd5d35e5b4f09020db03eab"
              "1e031dda2fbe03d1792170a0f3009cee");
    // A partial last block uses only the keystream bytes it needs.
    const auto partial =
        BluetoothPasswordCipher::encrypt(plain.substr(0, 20), counterFromHex("f0fbc4e6cc98292e97520c3d294b5ac9"), *key);
    // 20 bytes give exactly 40 digits, equal to the start of the full result, so no padding is
    // added.
    EXPECT_EQ(*partial, "874d6191b620e3261bef6864990db6ce9806f66b");
}

// Sixteen bytes of counter must act as one number, with the carry crossing every byte.
TEST(BluetoothPasswordCipher, CounterRunsOverAllHundredTwentyEightBits) {
    const std::string plain(40, 'p');
    // The first start wraps the whole block to zero. The second carries from the low 64 bits into
    // the high ones; a cipher that counted in 64 bits only would leave the high half at zero and
    // decrypt wrongly from the second block on.
    for (const std::string counter : {"ffffffffffffffffffffffffffffffff", "0000000000000000ffffffffffffffff"}) {
        const auto cipher = BluetoothPasswordCipher::encrypt(plain, counterFromHex(counter), kBluetoothPasswordTestKey);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(decrypt(fromHex(*cipher), counterFromHex(counter), kBluetoothPasswordTestKey), plain) << counter;
    }
}

// The number comes first as upper-case hexadecimal, then the serial number, then the password,
// with no separators between them.
TEST(BluetoothPasswordCipher, PlainTextLayout) {
    EXPECT_EQ(BluetoothPasswordCipher::plainText(0x1A2B, "AB", "pw"), "000000001A2BABpw");
    EXPECT_EQ(BluetoothPasswordCipher::plainText(0, "Not set", "secret"), "000000000000Not setsecret");
    EXPECT_EQ(BluetoothPasswordCipher::plainText(0xABCDEF012345, "S", ""), "ABCDEF012345S");
    // Twelve digits are a minimum width, not a limit: a number that needs fourteen keeps them all.
    EXPECT_EQ(BluetoothPasswordCipher::plainText(0x1ABCDEF012345, "S", ""), "1ABCDEF012345S");
}

TEST(BluetoothPasswordCipher, RequestDecryptsBackToThePlainText) {
    const std::string plain = BluetoothPasswordCipher::plainText(0x1A2B, "AB", "pw");
    const auto block = BluetoothPasswordCipher::newCounterBlock();
    ASSERT_TRUE(block);
    const auto command = BluetoothPasswordCipher::command(plain, *block, kBluetoothPasswordTestKey);
    ASSERT_TRUE(command);
    // The plain text has 12 + 2 + 2 = 16 bytes, so 32 digits, and the counter block adds another
    // 32.
    ASSERT_EQ(command->size(), 3u + 64u);
    EXPECT_EQ(command->substr(0, 3), "#PA");
    // The digits on the wire are lower case, although the number inside the plain text is upper
    // case.
    EXPECT_EQ(command->find_first_not_of("0123456789abcdef", 3), std::string::npos);
    EXPECT_EQ(counterFromHex(command->substr(3, 32)), *block);
    // The cipher text starts at 35, after the 3 characters of the header and the 32 digits of the
    // counter block.
    EXPECT_EQ(decrypt(fromHex(command->substr(35)), *block, kBluetoothPasswordTestKey), "000000001A2BABpw");
}

TEST(BluetoothPasswordKey, ParsesHexDigitsOrSixteenCharacters) {
    // Upper-case digits must give the same bytes as the lower-case form.
    const auto hex = BluetoothPasswordKey::parse("00CF3BA3E3CC6CC2887CA4115725F521");
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->bytes(), kBluetoothPasswordTestKey.bytes());
    const auto letters = BluetoothPasswordKey::parse("abcdefghijklmnop");
    ASSERT_TRUE(letters);
    EXPECT_EQ(letters->bytes()[0], 'a');
    EXPECT_EQ(letters->bytes()[15], 'p');
    // In order: empty text, 31 digits, 32 characters with one that is no hexadecimal digit, 15
    // letters, 16 characters with a space among them, and 34 digits.
    for (const char* bad : {"", "000102030405060708090a0b0c0d0e0", "000102030405060708090a0b0c0d0e0g",
                            "abcdefghijklmno", "abcdefgh ijklmno", "009e604a6e419cd6a010ed980eea3d8a00"}) {
        EXPECT_FALSE(BluetoothPasswordKey::parse(bad)) << bad;
    }
}

TEST(BluetoothPasswordKey, ComesFromTheEnvironmentOnly) {
    ::unsetenv(BluetoothPasswordKey::kEnvironmentVariable);
    EXPECT_FALSE(BluetoothPasswordKey::fromEnvironment());
    ::setenv(BluetoothPasswordKey::kEnvironmentVariable, "009e604a6e419cd6a010ed980eea3d8a", 1);
    const auto key = BluetoothPasswordKey::fromEnvironment();
    ::unsetenv(BluetoothPasswordKey::kEnvironmentVariable);
    // Checked only after the variable is removed again, so a failure here cannot leave the key set
    // for later tests.
    ASSERT_TRUE(key);
    EXPECT_EQ(key->bytes(), kBluetoothPasswordTestKey.bytes());
}

// --- the step

struct FakeSensor {
    // Stands in for the sensor behind the step's three callbacks. It records what the step sends
    // and answers with the status the test chose; nothing is decrypted here, the tests do that
    // themselves.
    bool statusOk = true;
    std::string status = "00";
    VntInformation information{std::vector<InformationRecord>{}};
    std::vector<std::string> commands;
    std::vector<ReplyTiming> timings;
    int statusReads = 0;

    BluetoothPasswordStep::Sensor sensor() {
        BluetoothPasswordStep::Sensor s;
        s.loadStatus = [this](BluetoothPasswordStep::StatusCallback callback) -> QCoro::Task<bool> {
            ++statusReads;
            // A failed read still calls back, with empty text, the way a request without a reply
            // looks to the caller.
            callback(statusOk ? "00" : "");
            co_return statusOk;
        };
        // Returns a copy made at the time of the call, so a test may replace information up to the
        // moment it runs the step.
        s.information = [this] { return information; };
        s.sendAndReceive = [this](std::string command, ReplyTiming timing,
                                  BluetoothPasswordStep::StatusCallback callback) -> QCoro::Task<std::string> {
            commands.push_back(command);
            timings.push_back(timing);
            // A copy: QCoro moves from an lvalue given to co_return.
            std::string reply = status;
            callback(reply);
            co_return reply;
        };
        return s;
    }
};

InformationRecord record(const std::string& key, ParameterType type, const std::string& value) {
    return InformationRecord{key, type, value};
}

struct PasswordStep : ::testing::Test {
    // The step lives as long as one test, so a password stored by one run() is there for the next
    // run() but not for the next test.
    BluetoothPasswordStep step{[] { return std::optional<BluetoothPasswordKey>(kBluetoothPasswordTestKey); }};
    FakeSensor sensor;
    std::vector<std::string> statuses;

    bool run(std::optional<std::string> password) {
        // Statuses add up over several runs; a test that runs more than once must clear them
        // itself to look at one run.
        return QCoro::waitFor(step.authenticateBluetooth(sensor.sensor(), std::move(password),
                                                         [this](const std::string& s) { statuses.push_back(s); }));
    }
    std::string decryptedPlainText(std::size_t index) const {
        // at() throws if the step sent fewer commands than the test expects, instead of reading
        // past the end.
        const std::string& command = sensor.commands.at(index);
        return decrypt(fromHex(command.substr(35)), counterFromHex(command.substr(3, 32)), kBluetoothPasswordTestKey);
    }
};

TEST_F(PasswordStep, SendsTheEncryptedStatusAndPassword) {
    // The uptime arrives as decimal text: 6699 is 1A2B in hexadecimal, which fills up to
    // 000000001A2B. The records are found by key, since the serial number stands first here but
    // second in the plain text.
    sensor.information = VntInformation({record("serial_number", ParameterType::asciiString, "AB"),
                                         record("uptime", ParameterType::unsignedDecimal, "6699")});
    EXPECT_TRUE(run("pw"));
    ASSERT_EQ(sensor.commands.size(), 1u);
    EXPECT_EQ(sensor.commands[0].size(), 3u + 64u);
    EXPECT_EQ(decryptedPlainText(0), "000000001A2BABpw");
    EXPECT_THAT(statuses, ElementsAre("00", "00"));
    EXPECT_EQ(sensor.timings[0].waitTime.count(), 10);
    EXPECT_EQ(sensor.timings[0].checkInterval.count(), 10);
    // 1000 checks at an interval of 10 let the password request wait far longer than its first
    // pause of 10.
    EXPECT_EQ(sensor.timings[0].maxCheckCount, 1000);
}

TEST_F(PasswordStep, SensorWithoutSerialNumberUsesNotSet) {
    EXPECT_TRUE(run("pw"));
    // Without records the uptime counts as 0 and the literal text "Not set" takes the place of the
    // serial number.
    EXPECT_EQ(decryptedPlainText(0), "000000000000Not setpw");
}

// Counter mode must not use a counter block twice under one key: both requests would share a
// keystream, and the XOR of the two cipher texts would equal the XOR of the plain texts.
TEST_F(PasswordStep, EveryCallDrawsANewCounterBlock) {
    EXPECT_TRUE(run("pw"));
    EXPECT_TRUE(run("pw"));
    ASSERT_EQ(sensor.commands.size(), 2u);
    EXPECT_NE(sensor.commands[0], sensor.commands[1]);
    EXPECT_NE(sensor.commands[0].substr(3, 32), sensor.commands[1].substr(3, 32));
    // Same plain text, same length: only the content changes between the calls.
    EXPECT_EQ(sensor.commands[0].size(), sensor.commands[1].size());
}

TEST_F(PasswordStep, NoPasswordReusesTheStoredOne) {
    EXPECT_TRUE(run("first"));
    EXPECT_TRUE(run(std::nullopt));
    // The second command carries "first" although the second run was given no password.
    EXPECT_EQ(decryptedPlainText(1), "000000000000Not setfirst");
    EXPECT_TRUE(step.hasPassword());
}

TEST_F(PasswordStep, NonAsciiPasswordIsEncryptedByteByByte) {
    EXPECT_TRUE(run("p\xC3\xA4ss"));  // "päss": 5 bytes
    // 19 is 12 digits plus the 7 characters of "Not set"; the password counts 5 bytes and not 4
    // letters, giving 3 + 32 + 48 = 83.
    EXPECT_EQ(sensor.commands[0].size(), 3u + 32u + 2u * (19u + 5u));
    EXPECT_EQ(decryptedPlainText(0), "000000000000Not setp\xC3\xA4ss");
}

// The step has to store the password before it reads the status, or the second run would have
// nothing to send.
TEST_F(PasswordStep, FailedStatusReadSendsNothingButKeepsThePassword) {
    sensor.statusOk = false;
    EXPECT_FALSE(run("kept"));
    EXPECT_TRUE(sensor.commands.empty());
    // A single empty status: the failed read is reported once and no password request follows.
    EXPECT_THAT(statuses, ElementsAre(""));
    sensor.statusOk = true;
    EXPECT_TRUE(run(std::nullopt));
    EXPECT_EQ(decryptedPlainText(0), "000000000000Not setkept");
}

TEST_F(PasswordStep, AnythingButSuccessFails) {
    // A refusal, an unauthenticated answer and a missing reply all count as failure; only "00"
    // succeeds.
    for (const std::string status : {"31", "33", ""}) {
        sensor.status = status;
        statuses.clear();
        EXPECT_FALSE(run("pw")) << status;
        EXPECT_THAT(statuses, ElementsAre("00", status));
        // An answer from the sensor is not an error of the step itself, so lastError stays empty;
        // the caller learns of it through the status.
        EXPECT_FALSE(step.lastError());
    }
}

TEST_F(PasswordStep, WithoutAKeyNothingIsSentAndTheErrorSaysWhy) {
    BluetoothPasswordStep unkeyed{[] { return std::optional<BluetoothPasswordKey>(); }};
    ::testing::internal::CaptureStdout();
    std::vector<std::string> told;
    const bool ok = QCoro::waitFor(unkeyed.authenticateBluetooth(
        sensor.sensor(), "hunter2", [&told](const std::string& status) { told.push_back(status); }));
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(ok);
    // The caller hears of the failure (no reply) and the message names both forms of the key.
    EXPECT_THAT(told, ElementsAre(""));
    // The key is checked before any contact with the sensor, so not even the status is read.
    EXPECT_EQ(sensor.statusReads, 0);
    EXPECT_TRUE(sensor.commands.empty());
    // Guards the dereferences below, which need an error to be there.
    ASSERT_TRUE(unkeyed.lastError());
    EXPECT_THAT(*unkeyed.lastError(), HasSubstr("KORVANE_BLE_KEY"));
    EXPECT_THAT(*unkeyed.lastError(), HasSubstr("32 hexadecimal digits"));
    EXPECT_THAT(*unkeyed.lastError(), HasSubstr("16 characters"));
    EXPECT_THAT(output, HasSubstr("KORVANE_BLE_KEY"));
    EXPECT_THAT(output, Not(HasSubstr("hunter2")));
}

TEST_F(PasswordStep, ThePasswordIsNeverPrinted) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    run("hunter2");
    sensor.status = "31";
    // Runs once with success and once with a refusal, since either path could print something of
    // its own.
    run("hunter2");
    const std::string output = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(output, Not(HasSubstr("hunter2")));
}

}  // namespace
