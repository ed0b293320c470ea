/*
 * Sets up each window test so that the user and machine registry hives, the runtime folder and
 * TMPDIR all point into a per-test TempDir; TearDown puts back only TMPDIR as it was. Static
 * helpers write and read the per-user and machine-wide keys under kProductKey through the Platform
 * registry calls. They store DWORDs as four little-endian bytes and strings with a closing NUL, so
 * a test can seed settings before the application runs and inspect what it stored afterwards.
 * runMainWindow queues a script for the next dialog and then runs the app. runOnWorker runs a
 * function on another thread while this thread processes backend events.
 */
#pragma once

// Shared set-up of the window tests: own registry hives, lock folder and temporary folder in a
// test folder, and the headless backend installed for the test.

#include "app/DropverterApp.h"
#include "framework/headless/HeadlessBackend.h"
#include "mainwindow/DropverterDlg.h"
#include "settings/SettingsKeys.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace windows_test {

using Platform::HiveRoot;
using Platform::RegAccess;
using Platform::RegKey;
using Platform::RegResult;
using Platform::RegType;
using Platform::RegValueEntry;

// The readers open per-user subkeys through this full path from the CurrentUser root, while
// storeUser reaches the same keys by creating the tail below "Software", so both spellings must
// stay in step.
inline const std::string kProductKey = "Software\\Tessaline\\TextorraDD\\3.0";

class WindowsTest : public ::testing::Test {
protected:
    // gtest calls this after the fixture's constructor, so app and backend already exist when
    // these variables are set; only code that runs later sees them.
    void SetUp() override {
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        std::filesystem::create_directory(dir.file("tmp"));
        // The earlier value is kept so TearDown can restore it; when none was set, TearDown
        // removes the variable instead.
        if (const char* inherited = std::getenv("TMPDIR")) {
            inheritedTmpdir = inherited;
        }
        ::setenv("TMPDIR", dir.file("tmp").c_str(), 1);
        // The folder is created before it is handed to the backend, so every test starts with an
        // existing folder inside its own test folder.
        std::filesystem::create_directory(dir.file("Documents"));
        backend.setDocumentsFolder(dir.file("Documents"));
    }

    void TearDown() override {
        // The test folder goes away with the fixture; later tests make theirs elsewhere.
        if (inheritedTmpdir) {
            ::setenv("TMPDIR", inheritedTmpdir->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    // --- the machine-wide key, as the installer writes it ---------------------------------
    static void storeMachineString(const std::string& subkey, const std::string& name,
                                   const std::string& text) {
        // ASSERT_EQ needs a void function; a failure returns from this helper only, and the
        // calling test carries on unless it checks for fatal failures.
        RegKey root;
        ASSERT_EQ(Platform::regOpenKey(HiveRoot::LocalMachine, "", RegAccess::ReadWrite, root),
                  RegResult::Success);
        RegKey key;
        ASSERT_EQ(Platform::regCreateKey(root, kProductKey + "\\" + subkey, key),
                  RegResult::Success);
        // The length counts the closing NUL, so "R2.7" is stored as five bytes.
        ASSERT_EQ(Platform::regSetValue(key, name, Platform::RegSz,
                                        reinterpret_cast<const std::uint8_t*>(text.c_str()),
                                        static_cast<std::uint32_t>(text.size() + 1)),
                  RegResult::Success);
    }

    // Makes an installation folder with its manual and registers it (no trailing separator).
    std::string install() {
        const std::string folder = dir.file("install");
        std::filesystem::create_directories(folder + "/manual");
        storeMachineString("AppID", "AppPath", folder);
        // The caller gets the folder with a trailing slash, while the registry holds it without
        // one: "<test folder>/install" is stored and "<test folder>/install/" is returned.
        return folder + "/";
    }

    // --- the per-user key -----------------------------------------------------------------
    static void storeUser(const std::string& subkey, const std::string& name, RegType type,
                          const std::vector<std::uint8_t>& bytes) {
        RegKey software;
        ASSERT_EQ(
            Platform::regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software),
            RegResult::Success);
        RegKey key;
        ASSERT_EQ(Platform::regCreateKey(software, "Tessaline\\TextorraDD\\3.0\\" + subkey, key),
                  RegResult::Success);
        ASSERT_EQ(Platform::regSetValue(key, name, type, bytes.data(),
                                        static_cast<std::uint32_t>(bytes.size())),
                  RegResult::Success);
    }
    static void storeUserInt(const std::string& subkey, const std::string& name, int value) {
        // The value is split low byte first: 0x01020304 becomes 04 03 02 01, and -1 becomes FF FF
        // FF FF; userInt joins the bytes back in the same order.
        const auto word = static_cast<std::uint32_t>(value);
        storeUser(subkey, name, Platform::RegDword,
                  {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                   static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)});
    }
    static void storeUserString(const std::string& subkey, const std::string& name,
                                const std::string& text) {
        // The NUL is appended so that userString, which requires it, can read the value back.
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        storeUser(subkey, name, Platform::RegSz, bytes);
    }

    static bool userKeyExists(const std::string& subkey) {
        RegKey key;
        return Platform::regOpenKey(HiveRoot::CurrentUser, kProductKey + "\\" + subkey,
                                    RegAccess::Read, key) == RegResult::Success;
    }
    // The values of a per-user subkey; nothing when the subkey does not exist.
    static std::optional<std::vector<RegValueEntry>> userValues(const std::string& subkey) {
        RegKey key;
        if (Platform::regOpenKey(HiveRoot::CurrentUser, kProductKey + "\\" + subkey,
                                 RegAccess::Read, key) != RegResult::Success) {
            return std::nullopt;
        }
        // A key that exists but has no values yields an empty vector, which callers can tell apart
        // from a missing key (nullopt).
        std::vector<RegValueEntry> values;
        if (Platform::regEnumValues(key, values) != RegResult::Success) {
            return std::nullopt;
        }
        return values;
    }
    // The stored bytes of one per-user value; nothing when it is absent.
    static std::optional<std::vector<std::uint8_t>> userValue(const std::string& subkey,
                                                              const std::string& name) {
        const auto values = userValues(subkey);
        if (!values) {
            return std::nullopt;
        }
        // Names are compared exactly, so case matters, and the first entry with the name wins.
        for (const RegValueEntry& value : *values) {
            if (value.name == name) {
                return value.data;
            }
        }
        return std::nullopt;
    }
    static std::optional<int> userInt(const std::string& subkey, const std::string& name) {
        const auto bytes = userValue(subkey, name);
        // Anything but exactly four bytes reads as absent, for example a string stored under the
        // same name.
        if (!bytes || bytes->size() != 4) {
            return std::nullopt;
        }
        return static_cast<int>(static_cast<std::uint32_t>((*bytes)[0]) |
                                static_cast<std::uint32_t>((*bytes)[1]) << 8 |
                                static_cast<std::uint32_t>((*bytes)[2]) << 16 |
                                static_cast<std::uint32_t>((*bytes)[3]) << 24);
    }
    static std::optional<std::string> userString(const std::string& subkey,
                                                 const std::string& name) {
        const auto bytes = userValue(subkey, name);
        // "abc" is stored as 61 62 63 00 and comes back as "abc"; an empty value or one without
        // the final NUL reads as absent.
        if (!bytes || bytes->empty() || bytes->back() != 0) {
            return std::nullopt;
        }
        return std::string(bytes->begin(), bytes->end() - 1);
    }

    // Runs the program; script drives the main window while it is open.
    int runMainWindow(std::function<void(CDropverterDlg&)> script) {
        // The static_cast does not check, so the first dialog shown after this call must be the
        // main window.
        backend.answerNextDialog([script = std::move(script)](fw::CDialog& dialog) {
            script(static_cast<CDropverterDlg&>(dialog));
        });
        return app.Run();
    }

    std::optional<std::string> inheritedTmpdir;
    // Runs fn on a thread of its own, as the conversion worker would, while this
    // (user-interface) thread carries out the calls it makes.
    void runOnWorker(const std::function<void()>& fn) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            fn();
            done = true;
        });
        // This thread must keep processing events, because the worker's calls are carried out
        // here; the wait gives up after 30 seconds.
        backend.processEventsUntil([&] { return done.load(); }, std::chrono::seconds(30));
        // The join is needed even after a timeout, since the thread captures done and fn by
        // reference and must end before they leave scope; a hang in fn still blocks here.
        worker.join();
    }

    TestSupport::TempDir dir;
    fw::headless::HeadlessBackend backend;
    // Members are built in declaration order, so backend exists before its scope takes it and
    // before app is made; destruction runs the other way, removing app first.
    fw::BackendScope backendScope{backend};
    CDropverterApp app;
};

} // namespace windows_test
