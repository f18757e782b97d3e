#include "platform/native/halves/AirDeviceId.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/common/KeptContext.h"
#include "platform/native/halves/MacAddressUID.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/FileStream.h"

#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace brimble::native {

namespace {

constexpr const char* ZERO_ID = "00000000-0000-0000-0000-000000000000";

KeptContext& kept()
{
    static KeptContext k;
    return k;
}

rt::Value returned(const std::optional<std::string>& id)
{
    if (!id)
        return rt::Value::null();
    DeviceLog::write("id returned: " + MacAddressUID::fingerprint(*id));
    return CVANE_NSStringToFREOBject(*id);
}

std::string newUUID()
{
    static const char* digits = "0123456789ABCDEF";
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return ZERO_ID;
    std::string text;
    for (int i = 0; i < 32; ++i) {
        int d = bytes[i] & 15;
        // Version 4, variant 10xx.
        if (i == 12)
            d = 4;
        if (i == 16)
            d = 8 | (d & 3);
        if (i == 8 || i == 12 || i == 16 || i == 20)
            text += '-';
        text += digits[d];
    }
    return text;
}

std::optional<std::string> identifier(const char* file)
{
    const auto& dir = SimulatedDevice::current().deviceDir;
    if (dir.empty())
        return std::nullopt;
    return AirDeviceId::keptIdentifier(dir / file);
}

std::optional<std::string> advertisingIdentifier()
{
    if (SimulatedDevice::current().adTrackingLimited)
        return std::string(ZERO_ID);
    return identifier("idfa");
}

} // namespace

bool AirDeviceId::isUUID(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

namespace {

// The first line of a kept file; empty when it is no regular file or cannot be read.
std::string firstLineOf(const std::filesystem::path& file)
{
    try {
        auto bytes = rt::FileStream::readRegularFile(rt::File(file.string()));
        std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find('\n'));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

std::optional<std::string> AirDeviceId::keptIdentifier(const std::filesystem::path& file)
{
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::string text = firstLineOf(file);
        if (isUUID(text)) {
            for (char& c : text)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return text;
        }
        DeviceLog::write("Kept identifier " + file.filename().string() + " is not a UUID: made anew");
    }
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string id = newUUID();
    std::filesystem::path temporary = file;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!(out << id << "\n"))
            return std::nullopt;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        return std::nullopt;
    return id;
}

void AirDeviceId::registerHalf()
{
    DeviceLog::Scope entering("AirDeviceIdExtInitializer");
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        DeviceLog::Scope initializer("ContextInitializer");
        kept().keep(context);
        table.emplace_back("isSupported", [](rt::NativeContext&, const std::vector<rt::Value>&) {
            DeviceLog::Scope call("IsSupported");
            DeviceLog::write("Result = 1");
            return CVANE_BOOLToFREObject(true);
        });
        table.emplace_back("getID", [](rt::NativeContext&, const std::vector<rt::Value>& args) {
            DeviceLog::Scope call("getID");
            std::string salt = args.empty() ? std::string() : CVANE_FREObjectToNSString(args[0]).value_or("");
            return returned(MacAddressUID::uniqueIdentifierForSalt(salt));
        });
        table.emplace_back("getIDFV", [](rt::NativeContext&, const std::vector<rt::Value>&) {
            DeviceLog::Scope call("getIDFV");
            DeviceLog::write("identifierForVendor supported");
            return returned(identifier("idfv"));
        });
        table.emplace_back("getIDFA", [](rt::NativeContext&, const std::vector<rt::Value>&) {
            DeviceLog::Scope call("getIDFA");
            DeviceLog::write("advertisingIdentifier supported");
            auto id = advertisingIdentifier();
            if (manufacturerIsIOS())
                return returned(id);
            // Android's advertising id service answers later; with no id it answers "none" (the
            // zero id) at once, so that nobody waits for an answer that never comes.
            if (id)
                DeviceLog::write("id returned: " + MacAddressUID::fingerprint(*id));
            else
                DeviceLog::write("no advertising identifier");
            CVANE_DispatchEventWithInfo(kept().get().get(), "IDFA_VALUE", id.value_or(ZERO_ID));
            return rt::Value::null();
        });
    };
    half.contextFinalizer = [](rt::NativeContext&) { DeviceLog::Scope finalizer("ContextFinalizer"); };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
