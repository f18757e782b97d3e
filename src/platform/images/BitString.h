#pragma once

namespace brimble {

// One code for the JPEG bit writer: the low `len` bits of `val`, written most significant first.
struct BitString {
    int len {0};
    int val {0};
};

} // namespace brimble
