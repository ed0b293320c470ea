#pragma once

namespace Keelson::detail {

// Room the short number form needs: a sign, up to 14 digits, a point, and scratch space of
// fixed-size copies beyond the text's end.
constexpr int SHORT_NUMBER_ROOM = 48;

// The number text of ByteBuffer::formatNumber where it is short and quick to find: values
// written as "0", and fixed-point forms whose rounding is certain without the exact decimal
// expansion. Writes to out, which needs SHORT_NUMBER_ROOM bytes (bytes beyond the text may be
// overwritten), and returns the text's length; returns -1, writing nothing that matters, for
// every other value.
int formatShortNumber(double v, int precision, char* out);

} // namespace Keelson::detail
