/*
 * Builds each converter command line from a single field list, so the logged text and the child's
 * argument vector hold the same fields in the same order, and sets the environment variables
 * converters read.
 */
#include "launcher/ConverterCommandLine.h"

#include <platform/path_helpers.h>

#include <algorithm>
#include <cctype>

namespace ConverterCommand {

namespace {

// Appends one field in double quotes, with a blank before it unless it is the first.
void appendQuoted(std::string& text, const std::string& field) {
    // Fields are copied verbatim between the quotes: the fields {"a", "b c"} give the text "a" "b
    // c".
    if (!text.empty())
        text.push_back(' ');
    text.push_back('"');
    text.append(field);
    text.push_back('"');
}

CommandLine quotedFields(const std::vector<std::string>& fields) {
    CommandLine line;
    for (const std::string& field : fields)
        appendQuoted(line.text, field);
    line.arguments = fields;
    return line;
}

} // namespace

CommandLine BuildCommandLine(const std::string& programPath, const std::string& source,
                             const std::string& output) {
    return quotedFields({programPath, kCommandKey, source, output});
}

CommandLine BuildExcelCommandLine(const std::string& programPath, const std::string& source,
                                  const std::string& output) {
    CommandLine line = quotedFields(
        {programPath, kCommandKey, source, output, std::to_string(-1), std::to_string(-1)});
    // The seventh field is the one number written without quotes.
    line.text.push_back(' ');
    line.text.append(std::to_string(0));
    appendQuoted(line.text, "null");
    appendQuoted(line.text, "");
    // Text and vector differ only in quoting: the vector gets "0", "null" and an empty string as
    // three ordinary arguments.
    line.arguments.insert(line.arguments.end(), {std::to_string(0), "null", ""});
    return line;
}

bool IsExcelConverter(const std::string& converter) {
    const std::string excel = kExcelConverter;
    // Lengths are compared first, so std::equal never reads past the end of excel. Each byte is
    // cast to unsigned char before tolower, so bytes above 127 are not passed as negative values.
    return converter.size() == excel.size() &&
           std::equal(converter.begin(), converter.end(), excel.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

void AddConverterVariables(Platform::EnvironmentBlock& environment,
                           const std::string& installFolder, const std::string& tempFolder) {
    std::string tablePath = installFolder + kTablePathFolder;
    // With installFolder "/opt/app/" this gives "/opt/app/base2/", because the folder name is
    // appended with no separator of its own.
    tablePath.push_back(Platform::kPathSeparator);
    environment.set("DMC_TBLPATH", tablePath);
    environment.set("ZDL_DMC_TBLPATH", tablePath);
    // Without a private temporary folder none of the three variables is set, so the block keeps
    // whatever values it already held.
    if (tempFolder.empty())
        return;
    environment.set("temp", tempFolder);
    environment.set("tmp", tempFolder);
    environment.set("TMPDIR", tempFolder);
}

} // namespace ConverterCommand
