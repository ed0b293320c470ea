#pragma once

#include "TempDir.h"
#include "child_process.h"

#include <cstdint>
#include <string>
#include <vector>

// Runs the real converter programs of the build-tree installation folder as child processes,
// each test with a hive file and folders of its own.
class ConverterHarness {
public:
    static constexpr const char* kCommandKey = "NxbbadXzbobtu_dyegrlk_dor";

    ConverterHarness(); // points DROPVERTER_USER_HIVE of this process at the private hive

    const TestSupport::TempDir& dir() const { return m_dir; }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    static std::string program(const std::string& name); // in the installation folder

    // Option records, written into the private hive through the registry API.
    void storeReadOption(const std::string& password, std::uint32_t mode = 0) const;
    void storeRawReadOption(const std::vector<std::uint8_t>& bytes) const;
    void storeTextEncoding(std::uint32_t code) const;
    void storeVerticalWriting(std::uint32_t flag) const;

    // The environment the front end gives a converter, built on this process's environment.
    std::vector<std::string> environment() const;

    // program KEY SOURCE OUTPUT [extra fields...], with environment() unless env is given.
    TestFixtures::ExitStatus convert(const std::string& programPath, const std::string& source,
                                     const std::string& output,
                                     const std::vector<std::string>& extraFields = {},
                                     const std::vector<std::string>* env = nullptr) const;

    // Whether the process holds a file open in folder that has no name there yet (an unnamed
    // temporary file) or a hidden partial name.
    static bool writesInto(pid_t pid, const std::string& folder);
    // Waits until the converter has its output file open; false when it ended before.
    static bool waitUntilWriting(const TestFixtures::ChildProcess& child,
                                 const std::string& folder);

    // Names in the folder of path, "." and ".." left out, sorted.
    static std::vector<std::string> folderEntries(const std::string& path);

private:
    void storeBinary(const char* subkey, const char* value,
                     const std::vector<std::uint8_t>& bytes) const;

    TestSupport::TempDir m_dir;
    std::string m_tables;
    std::string m_scratch;
};

void putWord(std::vector<std::uint8_t>& record, std::size_t offset, std::uint32_t value);
