#include <toolkit/qv_toolkit.h>

#include <initializer_list>

namespace QVZentadocCP {
namespace {

// Permission bits are numbered from 1 (the lowest bit) as in the PDF reference.
bool bitSet(int permissions, int bit) {
    return (static_cast<unsigned>(permissions) >> (bit - 1)) & 1U;
}

} // namespace

bool permissionsRestricted(int revision, int permissions) {
    // Print, modify, copy/extract, annotate.
    for (int bit : {3, 4, 5, 6}) {
        if (!bitSet(permissions, bit)) {
            return true;
        }
    }
    if (revision >= 3) {
        // Fill forms, extract for accessibility, assemble, high-quality print.
        for (int bit : {9, 10, 11, 12}) {
            if (!bitSet(permissions, bit)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace QVZentadocCP
