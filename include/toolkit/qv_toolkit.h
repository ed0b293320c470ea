#pragma once

#include <toolkit/qv_error.h>
#include <toolkit/qv_file_info.h>

namespace QVZentadocCP {

// Reads the encryption and password state of PDF files.
class QvToolkit {
public:
    QvToolkit() = default;
    ~QvToolkit() = default;
    QvToolkit(const QvToolkit&) = delete;
    QvToolkit& operator=(const QvToolkit&) = delete;

    // Opens the file with the given password (null or empty: no password) and fills info.
    // Throws QvToolException: QV_ERROR_PASSWORD_REQUIRED when the document needs an open
    // password that was not given. A wrong non-empty password on a document that opens without
    // one is not an error: the document is reported as opened with the empty password.
    void getFileInfoSimple(const char* path, const char* password, QvFileInfo& info) const;
};

// True when the permission word P of a document with security handler revision R withholds
// any right (printing, modifying, copying, annotating; from revision 3 also form filling,
// accessibility extraction, assembly and high-quality printing).
bool permissionsRestricted(int revision, int permissions);

} // namespace QVZentadocCP
