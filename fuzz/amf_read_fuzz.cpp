// AMF 3 reading over arbitrary bytes: readObject either gives values or throws an rt::Error,
// never crashes. What it gives is written again, and the written form is stable: reading and
// writing it once more yields the same bytes.
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Input may hold cycles (an object holding itself), which shared ownership never frees; empty
// every container reached so that the leak checker sees only real leaks.
void breakCycles(const rt::Value& root)
{
    std::vector<rt::Value> pending {root};
    std::unordered_set<const void*> seen;
    std::vector<rt::Value> containers;
    while (!pending.empty()) {
        rt::Value v = std::move(pending.back());
        pending.pop_back();
        if (v.isArray()) {
            if (!seen.insert(v.asArray().get()).second)
                continue;
            for (const rt::Value& item : v.asArray()->items)
                pending.push_back(item);
            if (const rt::Object* named = v.asArray()->namedOrNull())
                for (const auto& [key, member] : named->entries())
                    pending.push_back(member);
            containers.push_back(v);
        } else if (v.isObject()) {
            if (!seen.insert(v.asObject().get()).second)
                continue;
            for (const auto& [key, member] : v.asObject()->entries())
                pending.push_back(member);
            containers.push_back(v);
        } else if (v.isReference()) {
            if (!seen.insert(v.asReference().get()).second)
                continue;
            if (const rt::Object* members = v.asReference()->dynamicMembers())
                for (const auto& [key, member] : members->entries())
                    pending.push_back(member);
            containers.push_back(v);
        }
    }
    for (const rt::Value& c : containers) {
        if (c.isArray()) {
            c.asArray()->items.clear();
            c.asArray()->named().clear();
        } else if (c.isObject()) {
            c.asObject()->clear();
        } else if (rt::Object* members = c.asReference()->dynamicMembers()) {
            members->clear();
        }
    }
}

std::vector<std::uint8_t> encode(const rt::Value& v)
{
    rt::ByteArray out;
    out.writeObject(v);
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rt::ByteArray input(std::vector<std::uint8_t>(data, data + size));
    // A file may hold several values one after another.
    for (int i = 0; i < 4 && input.bytesAvailable() > 0; ++i) {
        const std::size_t before = input.position();
        rt::Value value;
        try {
            value = input.readObject();
        } catch (const rt::Error&) {
            check(input.position() == before);
            break;
        }
        check(input.position() > before);
        try {
            const std::vector<std::uint8_t> first = encode(value);
            rt::ByteArray again(first);
            const rt::Value copy = again.readObject();
            check(again.bytesAvailable() == 0);
            check(encode(copy) == first);
            breakCycles(copy);
        } catch (const rt::RangeError&) {
            // Too deep or too long to write again: the reader's limits are looser than none.
        }
        breakCycles(value);
    }
    return 0;
}
