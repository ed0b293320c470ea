/*
 * Reads and writes values of the Dropverter hives in the reg.exe style: runCommand checks the
 * command and its argument count, parses the key and hands off to query, add or remove, or to
 * registerInstallation for register. The writing commands open the hive's root for writing, then
 * do their changes inside a RegTransaction on that hive and commit it only after every step
 * succeeded; an early return skips the commit. Every hive failure goes through failure, which
 * prints one message and gives exit code 1, while argument problems give exit code 2 through
 * usageError.
 */
#include "commands.h"

#include "key_path.h"
#include "register_command.h"
#include "value_text.h"

#include <functional>

namespace RegTool {

using namespace Platform;

namespace {

constexpr const char* kUsage =
    "usage: dropverter-reg query KEY [VALUE] | add KEY VALUE TYPE DATA | delete KEY [VALUE] | "
    "register [--app-path DIR] [--version TEXT]";

constexpr const char* kHelp =
    "usage: dropverter-reg query KEY [VALUE]\n"
    "       dropverter-reg add KEY VALUE TYPE DATA\n"
    "       dropverter-reg delete KEY [VALUE]\n"
    "       dropverter-reg register [--app-path DIR] [--version TEXT]\n"
    "Reads and writes the registry hives of Dropverter. KEY starts with HKCU\\ (the per-user\n"
    "hive) or HKLM\\ (the machine-wide hive); TYPE is REG_SZ, REG_DWORD or REG_BINARY.\n"
    "register records the installation folder of the converters in the machine-wide hive\n"
    "(after the installed tree was moved, run the moved copy's dropverter-reg register).\n"
    "Hives: $DROPVERTER_USER_HIVE, else ~/.config/tessaline/user.hive;\n"
    "       $DROPVERTER_MACHINE_HIVE, else PREFIX/etc/tessaline/machine.hive beside this program.\n"
    "Exit status: 0 success, 1 no such key or value or the hive refused, 2 usage error.\n";
constexpr const char* kNotFound =
    "ERROR: The system was unable to find the specified registry key or value.";

// The short usage line is appended to every usage error, so the message names both the fault and
// the accepted forms.
int usageError(std::ostream& err, const std::string& message) {
    err << "ERROR: " << message << " (" << kUsage << ")\n";
    return kExitUsage;
}

// Maps a failed RegResult to its message; any result without its own case, including Failed from a
// refused commit, gets the generic one.
int failure(std::ostream& err, RegResult result) {
    switch (result) {
    case RegResult::NotFound:
        err << kNotFound << "\n";
        break;
    case RegResult::AccessDenied:
        err << "ERROR: Access is denied.\n";
        break;
    case RegResult::HasSubkeys:
        err << "ERROR: The key has subkeys.\n";
        break;
    case RegResult::NewerHive:
        err << "ERROR: The registry hive was written by a newer version of Dropverter; it is "
               "left as it is.\n";
        break;
    default:
        err << "ERROR: The registry hive could not be used.\n";
        break;
    }
    return kExitFailure;
}

// One value in the reg.exe layout: four spaces, name, type name and data, each separated by four
// spaces; the unnamed value shows as "(Default)".
std::string valueLine(const RegValueEntry& value) {
    const std::string name = value.name.empty() ? "(Default)" : value.name;
    return "    " + name + "    " + typeName(value.type) + "    " +
           formatData(value.type, value.data) + "\n";
}

// Inverse of valueLine's naming: "(Default)" on the command line addresses the unnamed value.
std::string valueName(const std::string& argument) {
    return argument == "(Default)" ? std::string() : argument;
}

int query(const KeyPath& path, const std::vector<std::string>& arguments, std::ostream& out,
          std::ostream& err) {
    RegKey key;
    // Read access only, so a query never opens a hive for writing.
    if (const RegResult result = regOpenKey(path.root, path.subkey, RegAccess::Read, key);
        result != RegResult::Success)
        return failure(err, result);
    std::vector<RegValueEntry> values;
    if (const RegResult result = regEnumValues(key, values); result != RegResult::Success)
        return failure(err, result);
    // Three arguments mean "query KEY VALUE": only that value is printed, and a missing value
    // fails with NotFound.
    if (arguments.size() == 3) {
        const std::string name = valueName(arguments[2]);
        RegValue stored = regReadValue(key, name);
        if (stored.result != RegResult::Success)
            return failure(err, stored.result);
        out << path.display() << "\n"
            << valueLine(RegValueEntry{name, stored.type, std::move(stored.data)});
        return kExitSuccess;
    }
    std::vector<std::string> subkeys;
    if (const RegResult result = regEnumSubkeys(key, subkeys); result != RegResult::Success)
        return failure(err, result);
    out << path.display() << "\n";
    for (const RegValueEntry& value : values)
        out << valueLine(value);
    // The blank line separates the values from the list of subkeys, and appears only when there
    // are subkeys to list.
    if (!subkeys.empty())
        out << "\n";
    for (const std::string& subkey : subkeys)
        out << path.display() << "\\" << subkey << "\n";
    return kExitSuccess;
}

// The type and data are checked before the hive is opened, so a bad argument leaves the hive
// untouched. Example: "add HKCU\X N REG_DWORD 0x10" stores bytes 10 00 00 00.
int add(const KeyPath& path, const std::vector<std::string>& arguments, std::ostream& err) {
    const auto type = parseTypeName(arguments[3]);
    if (!type)
        return usageError(err, "unknown type '" + arguments[3] + "'");
    const auto data = parseData(*type, arguments[4]);
    if (!data)
        return usageError(err, "invalid data '" + arguments[4] + "' for " + arguments[3]);
    RegKey root;
    // The root is opened for writing before the transaction starts; a failure here returns before
    // any change is grouped.
    if (const RegResult result = regOpenKey(path.root, "", RegAccess::ReadWrite, root);
        result != RegResult::Success)
        return failure(err, result);
    RegTransaction group(path.root);
    RegKey key;
    if (const RegResult result = regCreateKey(root, path.subkey, key); result != RegResult::Success)
        return failure(err, result);
    if (const RegResult result = regSetValue(key, valueName(arguments[2]), *type, data->data(),
                                             static_cast<std::uint32_t>(data->size()));
        result != RegResult::Success)
        return failure(err, result);
    // A commit that fails is reported as Failed, the generic hive message with exit code 1.
    return group.commit() ? kExitSuccess : failure(err, RegResult::Failed);
}

// Deletes a key with everything below it, deepest keys first.
RegResult deleteTree(const RegKey& parent, const std::string& name) {
    // Recursion runs depth first: for A containing B containing C, C is deleted, then B, then A.
    // The first failure stops the walk and is returned as it is.
    RegKey key;
    if (const RegResult result = regOpenKey(parent, name, RegAccess::ReadWrite, key);
        result != RegResult::Success)
        return result;
    std::vector<std::string> subkeys;
    if (const RegResult result = regEnumSubkeys(key, subkeys); result != RegResult::Success)
        return result;
    for (const std::string& subkey : subkeys)
        if (const RegResult result = deleteTree(key, subkey); result != RegResult::Success)
            return result;
    return regDeleteKey(parent, name);
}

int remove(const KeyPath& path, const std::vector<std::string>& arguments, std::ostream& err) {
    // Two arguments delete the whole key; with an empty subkey that would be the hive itself.
    if (arguments.size() == 2 && path.subkey.empty())
        return usageError(err, "the root of a hive cannot be deleted");
    // A missing key is reported before anything is opened for writing, so that a delete
    // never creates a hive file.
    RegKey existing;
    if (const RegResult result = regOpenKey(path.root, path.subkey, RegAccess::Read, existing);
        result != RegResult::Success)
        return failure(err, result);
    RegKey root;
    if (const RegResult result = regOpenKey(path.root, "", RegAccess::ReadWrite, root);
        result != RegResult::Success)
        return failure(err, result);
    RegTransaction group(path.root);
    RegResult result = RegResult::Success;
    // Three arguments delete only the named value, and the key stays.
    if (arguments.size() == 3) {
        RegKey key;
        result = regOpenKey(root, path.subkey, RegAccess::ReadWrite, key);
        if (result == RegResult::Success)
            result = regDeleteValue(key, valueName(arguments[2]));
    } else {
        result = deleteTree(root, path.subkey);
    }
    if (result != RegResult::Success)
        return failure(err, result);
    return group.commit() ? kExitSuccess : failure(err, RegResult::Failed);
}

} // namespace

// Arguments exclude the program name; arguments[0] is the command.
int runCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.empty())
        return usageError(err, "no command given");
    const std::string& command = arguments[0];
    if (command == "--help" || command == "-h") {
        out << kHelp;
        return kExitSuccess;
    }
    if (command == "--version") {
        out << "dropverter-reg (Textorra) " TEXTORRA_VERSION "\n";
        return kExitSuccess;
    }
    // register is dispatched before the count check because it takes its own options, parsed by
    // registerInstallation.
    if (command == "register")
        return registerInstallation(arguments, out, err);
    const std::size_t count = arguments.size();
    const bool known = command == "query" || command == "add" || command == "delete";
    if (!known)
        return usageError(err, "unknown command '" + command + "'");
    // add needs exactly KEY VALUE TYPE DATA after the command (5 in all); query and delete take
    // KEY with an optional VALUE (2 or 3).
    const bool countFits = command == "add" ? count == 5 : (count == 2 || count == 3);
    if (!countFits)
        return usageError(err, "wrong number of arguments for " + command);
    const auto path = parseKeyPath(arguments[1]);
    if (!path)
        return usageError(err, "invalid key '" + arguments[1] + "'");
    if (command == "query")
        return query(*path, arguments, out, err);
    if (command == "add")
        return add(*path, arguments, err);
    return remove(*path, arguments, err);
}

} // namespace RegTool
