#pragma once

#include "brimsdk/services/realtime/ICipher.h"

namespace brim {

// A block cipher mode: a cipher over the blocks of a symmetric key.
class IMode : public ICipher { };

} // namespace brim
