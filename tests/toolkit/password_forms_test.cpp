// Passwords reach the toolkit as stored, in code page 932 bytes. The toolkit turns them into
// the form the document's security handler wants: UTF-8 for AES-256, the bytes themselves or
// PDFDocEncoding for the older handlers. The files are encrypted by the qpdf command line.

#include "toolkit_fixtures.h"

#include <toolkit/toolkit.h>

#include <gtest/gtest.h>

using namespace QVZentadocCP;

namespace {

// Code page 932 bytes of the passwords, as Windows writes them.
const std::string kJapaneseUser = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x8c\xae";  // 日本語の鍵
const std::string kJapaneseOwner = "\x8e\x9d\x82\xbf\x8e\xe5\x82\xcc\x8c\xae"; // 持ち主の鍵
const std::string kLatinUser = "\x81\x98\x81\x7d\x81\x7e\x81\x80\x81\x8b";     // §±×÷°

struct Encrypted {
    const char* name;
    std::vector<std::string> qpdfArguments; // before "-- in out"
    std::string user;                       // code page 932 bytes
    std::string owner;
};

class PasswordFormsTest : public ::testing::TestWithParam<Encrypted> {
protected:
    std::string make() const {
        const std::string plain = dir.file("plain.pdf");
        TestFixtures::writeFile(plain, TestFixtures::makeTextPdf({{"secret text"}}));
        const std::string out = dir.file("encrypted.pdf");
        std::vector<std::string> arguments = GetParam().qpdfArguments;
        arguments.insert(arguments.end(), {"--", plain, out});
        TestFixtures::runQpdf(arguments);
        return out;
    }
    TestFixtures::TempDir dir;
};

QvFileInfo infoFor(const std::string& path, const std::string& password) {
    QvToolkit toolkit;
    QvFileInfo info;
    toolkit.getFileInfoSimple(path.c_str(), password.c_str(), info);
    return info;
}

TEST_P(PasswordFormsTest, TheStoredBytesOpenTheDocumentAsUserAndAsOwner) {
    const std::string path = make();
    // Without its password the document does not open.
    try {
        infoFor(path, "");
        FAIL() << "opened without a password";
    } catch (const QvToolException& e) {
        EXPECT_EQ(e.getErrorCode(), QV_ERROR_PASSWORD_REQUIRED);
    }
    const QvFileInfo asUser = infoFor(path, GetParam().user);
    EXPECT_TRUE(asUser.getEncrypted());
    EXPECT_FALSE(asUser.getHaveUserPassword());
    EXPECT_FALSE(asUser.getHaveOpenOwnerPassword());
    const QvFileInfo asOwner = infoFor(path, GetParam().owner);
    EXPECT_TRUE(asOwner.getHaveOpenOwnerPassword());
    // A wrong password of the same kind is refused.
    EXPECT_THROW(infoFor(path, "\x82\xa0"), QvToolException); // あ
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, PasswordFormsTest,
    ::testing::Values(Encrypted{"AsciiAes256",
                                {"--encrypt", "ascii-pw", "ascii-owner", "256"},
                                "ascii-pw",
                                "ascii-owner"},
                      // qpdf writes an AES-256 password as UTF-8.
                      Encrypted{"JapaneseAes256",
                                {"--encrypt", "日本語の鍵", "持ち主の鍵", "256"},
                                kJapaneseUser,
                                kJapaneseOwner},
                      // For the older handlers qpdf turns a UTF-8 password into PDFDocEncoding.
                      Encrypted{"Latin1Aes128",
                                {"--encrypt", "§±×÷°", "owner-°", "128", "--use-aes=y"},
                                kLatinUser,
                                "owner-\x81\x8b"},
                      Encrypted{"Latin1Rc4",
                                {"--allow-weak-crypto", "--encrypt", "§±×÷°", "owner-°", "128",
                                 "--use-aes=n"},
                                kLatinUser,
                                "owner-\x81\x8b"},
                      // A document made by a Windows program: the code page 932 bytes themselves.
                      Encrypted{"Cp932BytesAes128",
                                {"--password-mode=bytes", "--encrypt", kJapaneseUser,
                                 kJapaneseOwner, "128", "--use-aes=y"},
                                kJapaneseUser,
                                kJapaneseOwner}),
    [](const ::testing::TestParamInfo<Encrypted>& param) { return std::string(param.param.name); });

} // namespace
