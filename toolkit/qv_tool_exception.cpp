/*
 * Keeps the error code in m_code beside the runtime_error message.
 */
#include <toolkit/qv_error.h>

namespace QVZentadocCP {

QvToolException::QvToolException(QV_ERROR_CODE code, const std::string& message)
    : std::runtime_error(message), m_code(code) {}

} // namespace QVZentadocCP
