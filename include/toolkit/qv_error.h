#pragma once

#include <stdexcept>
#include <string>

namespace QVZentadocCP {

// Error codes reported by the toolkit. Callers compare against these numbers, so the values
// never change.
enum QV_ERROR_CODE {
    QV_ERROR_NONE = 0,
    QV_ERROR_FILE_OPEN = 5001,         // the file cannot be opened or read
    QV_ERROR_PASSWORD_REQUIRED = 5002, // the document cannot be opened without its open password
    QV_ERROR_DAMAGED = 5003,           // a PDF damaged beyond repair
    QV_ERROR_NOT_PDF = 5004,           // the file is not a PDF document
    QV_ERROR_UNSUPPORTED = 5005,       // a PDF feature (such as its encryption) is not supported
    QV_ERROR_INTERNAL = 5099,          // any other failure
};

// Thrown by every toolkit operation that fails; what() names the file and the cause.
class QvToolException : public std::runtime_error {
public:
    QvToolException(QV_ERROR_CODE code, const std::string& message);

    QV_ERROR_CODE getErrorCode() const { return m_code; }

private:
    QV_ERROR_CODE m_code;
};

} // namespace QVZentadocCP
