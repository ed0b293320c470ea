#pragma once

namespace QVZentadocCP {

class QvToolkit;

// What the toolkit learnt about one PDF, opened with one password. A record may be reused for
// several attempts; every successful call of QvToolkit::getFileInfoSimple overwrites all fields.
class QvFileInfo {
public:
    QvFileInfo() = default;

    // The document is encrypted and its permissions are restricted (printing, copying,
    // editing...): changing it needs the owner ("editing") password.
    bool getHaveOwnerPassword() const { return m_haveOwnerPassword; }
    // The password given matched the owner password.
    bool getHaveOpenOwnerPassword() const { return m_haveOpenOwnerPassword; }
    // The document needs an open password that the password given did not satisfy. A document
    // that could not be opened is reported by an exception, so after a successful call this is
    // false.
    bool getHaveUserPassword() const { return m_haveUserPassword; }
    // The file is linearized ("fast web view").
    bool getWebOptimize() const { return m_webOptimize; }
    long getMaxPageNumber() const { return m_maxPageNumber; }

    bool getEncrypted() const { return m_encrypted; }
    // Security handler revision (R) and permission word (P); both 0 when not encrypted.
    int getEncryptionRevision() const { return m_revision; }
    int getPermissions() const { return m_permissions; }

private:
    friend class QvToolkit;

    bool m_haveOwnerPassword = false;
    bool m_haveOpenOwnerPassword = false;
    bool m_haveUserPassword = false;
    bool m_webOptimize = false;
    long m_maxPageNumber = 0;
    bool m_encrypted = false;
    int m_revision = 0;
    int m_permissions = 0;
};

} // namespace QVZentadocCP
