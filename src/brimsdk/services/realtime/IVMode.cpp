/*
 * Binds a key and a padding to one block size, read through the member `_key` because the
 * parameter is moved-from.
 */
#include "brimsdk/services/realtime/IVMode.h"

#include "brimsdk/services/realtime/IPad.h"
#include "brimsdk/services/realtime/ISymmetricKey.h"

namespace brim {

IVMode::IVMode(std::shared_ptr<ISymmetricKey> key, std::shared_ptr<IPad> padding)
    : _key(std::move(key))
    , _padding(std::move(padding))
    , _blockSize(_key->getBlockSize())
{
    _padding->setBlockSize(_blockSize);
}

} // namespace brim
