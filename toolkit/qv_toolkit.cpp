#include <toolkit/qv_toolkit.h>

#include "pdf_signature.h"

#include <platform/ansi_code_page.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QVZentadocCP {
namespace {

// Opens path without blocking (a pipe without a writer would wait for one forever) and takes
// only a regular file; qpdf then reads exactly the file that was checked.
std::FILE* openRegularFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        throw QvToolException(QV_ERROR_FILE_OPEN, std::string(path) + ": cannot read the file: " +
                                                      std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw QvToolException(QV_ERROR_FILE_OPEN, std::string(path) + ": not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        throw QvToolException(QV_ERROR_FILE_OPEN, std::string(path) + ": cannot read the file");
    }
    return file;
}

std::unique_ptr<QPDF> openPdf(const char* path, const std::string& password) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    pdf->processFile(path, openRegularFile(path), true, password.c_str());
    return pdf;
}

// The first form of the password that opens the document as its owner, if any.
std::unique_ptr<QPDF> openAsOwner(const char* path, const std::string& password) {
    for (const std::string& candidate : Platform::pdfPasswordCandidates(password)) {
        try {
            std::unique_ptr<QPDF> pdf = openPdf(path, candidate);
            if (pdf->ownerPasswordMatched()) {
                return pdf;
            }
        } catch (const QPDFExc&) {
        }
    }
    return nullptr;
}

// The password is given as stored, in code page 932; each form it may take in the document
// (the bytes, UTF-8 for AES-256, PDFDocEncoding) is tried. A wrong password is not fatal when
// the document opens without one: it is then reported as opened with the empty password, so
// that the caller can ask for the owner password again.
std::unique_ptr<QPDF> openWithFallback(const char* path, const std::string& password) {
    if (password.empty()) {
        return openPdf(path, password);
    }
    for (const std::string& candidate : Platform::pdfPasswordCandidates(password)) {
        try {
            std::unique_ptr<QPDF> pdf = openPdf(path, candidate);
            // A form that opens the document only as its user may still be the owner
            // password in another form: keep looking for the owner match.
            if (pdf->ownerPasswordMatched() || !pdf->isEncrypted()) {
                return pdf;
            }
            if (auto owner = openAsOwner(path, password)) {
                return owner;
            }
            return pdf;
        } catch (const QPDFExc& e) {
            if (e.getErrorCode() != qpdf_e_password) {
                throw;
            }
        }
    }
    return openPdf(path, std::string());
}

QvToolException damagedOrNotPdf(const char* path, const std::string& detail) {
    if (detail::hasPdfSignature(path)) {
        return QvToolException(QV_ERROR_DAMAGED,
                               std::string(path) + ": the PDF is damaged beyond repair: " + detail);
    }
    return QvToolException(QV_ERROR_NOT_PDF, std::string(path) + ": not a PDF document");
}

// Turns the exception in flight into a QvToolException naming the file.
[[noreturn]] void rethrowAsToolException(const char* path) {
    const std::string name(path);
    try {
        throw;
    } catch (const QvToolException&) {
        throw;
    } catch (const QPDFExc& e) {
        switch (e.getErrorCode()) {
        case qpdf_e_password:
            throw QvToolException(QV_ERROR_PASSWORD_REQUIRED,
                                  name + ": the document needs its open password");
        case qpdf_e_system:
            throw QvToolException(QV_ERROR_FILE_OPEN, name + ": cannot read the file: " + e.what());
        case qpdf_e_unsupported:
            throw QvToolException(QV_ERROR_UNSUPPORTED,
                                  name + ": unsupported PDF feature: " + e.what());
        default:
            throw damagedOrNotPdf(path, e.what());
        }
    } catch (const QPDFSystemError& e) {
        throw QvToolException(QV_ERROR_FILE_OPEN, name + ": cannot read the file: " + e.what());
    } catch (const std::bad_alloc&) {
        throw QvToolException(QV_ERROR_INTERNAL, name + ": out of memory");
    } catch (const std::exception& e) {
        throw damagedOrNotPdf(path, e.what());
    }
}

} // namespace

void QvToolkit::getFileInfoSimple(const char* path, const char* password, QvFileInfo& info) const {
    if (path == nullptr || *path == '\0') {
        throw QvToolException(QV_ERROR_FILE_OPEN, "no file name given");
    }
    const std::string given = password != nullptr ? password : "";
    try {
        std::unique_ptr<QPDF> pdf = openWithFallback(path, given);
        QvFileInfo result;
        int revision = 0;
        int permissions = 0;
        result.m_encrypted = pdf->isEncrypted(revision, permissions);
        if (result.m_encrypted) {
            result.m_revision = revision;
            result.m_permissions = permissions;
            result.m_haveOwnerPassword = permissionsRestricted(revision, permissions);
            result.m_haveOpenOwnerPassword = pdf->ownerPasswordMatched();
        }
        result.m_haveUserPassword = false;
        result.m_webOptimize = pdf->isLinearized();
        result.m_maxPageNumber = static_cast<long>(pdf->getAllPages().size());
        info = result;
    } catch (...) {
        rethrowAsToolException(path);
    }
}

} // namespace QVZentadocCP
