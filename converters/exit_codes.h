#pragma once

// Exit codes of the converter programs. Each failure has a bit of its own; the front end reads
// the bits in a fixed order (0x10, 0x20, 0x40, 0x80, ..., 0x4, 0x8) and reports the first one
// set. Only 8 bits survive a POSIX exit status, so the bits above 0x80 are never used.
namespace Converter {

enum ExitCode : int {
    ExitSuccess = 0,
    ExitCannotWriteOutput = 0x04, // the output file could not be written
    ExitConversionFailed = 0x08,  // the text could not be converted (internal failure)
    ExitBadInvocation = 0x10,     // wrong fields, unknown program name, command key, tables
    ExitAborted = 0x20,           // ended by SIGTERM, SIGINT or SIGHUP; nothing left behind
    ExitUnreadableInput = 0x40,   // the source is missing, unreadable, not a PDF or damaged
    ExitWrongPassword = 0x80,     // the stored password does not open the document, or the
                                  // document forbids copying and it is not the owner password
};

} // namespace Converter
