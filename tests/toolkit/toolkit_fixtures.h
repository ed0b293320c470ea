#pragma once

#include "TempDir.h"
#include "pdf_builder.h"

#include <string>

// The PDF files the toolkit tests open, made once per test process with the qpdf command line.
class ToolkitFiles {
public:
    static const ToolkitFiles& get() {
        static const ToolkitFiles files;
        return files;
    }

    std::string plain;       // not encrypted
    std::string linearized;  // not encrypted, linearized
    std::string ownerOnly;   // owner password "owner", empty user password, restricted
    std::string userOwner;   // user "user", owner "owner", restricted
    std::string userIsOwner; // user and owner "same", restricted
    std::string userFull;    // user "user", owner "owner", every permission granted
    std::string rc4Owner;    // 128-bit RC4 (revision 3), owner "owner", printing forbidden
    std::string aes128User;  // 128-bit AES (revision 4), user "user", owner "owner", restricted
    std::string repairable;  // broken cross-reference table that qpdf rebuilds
    std::string damaged;     // a PDF header followed by nothing usable
    std::string notPdf;      // a text file
    std::string missing;     // a name that does not exist

private:
    ToolkitFiles() {
        const std::string source = dir.file("source.pdf");
        TestSupport::writeFile(source, TestFixtures::makeTextPdf({{"Page one"}, {"Page two"}}));
        plain = dir.file("plain.pdf");
        TestFixtures::runQpdf({source, plain});
        linearized = dir.file("linearized.pdf");
        TestFixtures::runQpdf({"--linearize", plain, linearized});
        ownerOnly = encrypted("owner-only.pdf", "", "owner", {"--extract=n", "--modify=none"});
        userOwner = encrypted("user-owner.pdf", "user", "owner", {"--modify=none"});
        userIsOwner = encrypted("user-is-owner.pdf", "same", "same", {"--print=none"});
        userFull = encrypted("user-full.pdf", "user", "owner", {});
        rc4Owner = encrypted("rc4-owner.pdf", "", "owner", {"--print=none", "--use-aes=n"}, 128);
        aes128User =
            encrypted("aes128-user.pdf", "user", "owner", {"--use-aes=y", "--modify=none"}, 128);

        std::string bytes = TestSupport::readFile(plain);
        repairable = dir.file("repairable.pdf");
        const std::size_t xref = bytes.rfind("startxref");
        TestSupport::writeFile(repairable, bytes.substr(0, xref) + "startxref\n9999999\n%%EOF\n");
        damaged = dir.file("damaged.pdf");
        TestSupport::writeFile(damaged, "%PDF-1.7\n" + std::string(600, '\x01') + "\n%%EOF\n");
        notPdf = dir.file("notes.txt");
        TestSupport::writeFile(notPdf, "These are plain notes, not a PDF document.\n");
        missing = dir.file("missing.pdf");
    }

    std::string encrypted(const std::string& name, const std::string& user,
                          const std::string& owner, const std::vector<std::string>& restrictions,
                          int bits = 256) const {
        const std::string path = dir.file(name);
        TestFixtures::qpdfEncrypt(plain, path, user, owner, restrictions, bits);
        return path;
    }

    TestSupport::TempDir dir;
};
