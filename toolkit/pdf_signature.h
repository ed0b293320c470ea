#pragma once

namespace QVZentadocCP::detail {

// True when "%PDF-" appears within the first 1024 bytes of the file, where readers accept the
// header. A file that cannot be read has no signature.
bool hasPdfSignature(const char* path);

} // namespace QVZentadocCP::detail
