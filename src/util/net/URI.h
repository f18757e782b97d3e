#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class IURIResolver;
class URIEncodingBitmap;

// A URI split into scheme, authority (user name, password, host, port), path, query and fragment,
// or scheme and a non-hierarchical part, each kept escaped as found in the text. Launch URLs are
// read through it. An unparseable text leaves the reset state (scheme "unknown", not valid).
class URI {
public:
    static constexpr int NOT_RELATED = 0;
    static constexpr int CHILD = 1;
    static constexpr int EQUAL = 2;
    static constexpr int PARENT = 3;
    static constexpr std::string_view UNKNOWN_SCHEME = "unknown";

    static constexpr std::string_view URImustEscape = " %";
    static constexpr std::string_view URIbaselineEscape = " %:?#/@";
    static constexpr std::string_view URIpathEscape = " %?#";
    static constexpr std::string_view URIqueryEscape = " %#";
    static constexpr std::string_view URIqueryPartEscape = " %#&=";
    static constexpr std::string_view URInonHierEscape = " %?#/";

    static const URIEncodingBitmap& URIbaselineExcludedBitmap();
    static const URIEncodingBitmap& URIschemeExcludedBitmap() { return URIbaselineExcludedBitmap(); }
    static const URIEncodingBitmap& URIuserpassExcludedBitmap() { return URIbaselineExcludedBitmap(); }
    static const URIEncodingBitmap& URIauthorityExcludedBitmap() { return URIbaselineExcludedBitmap(); }
    static const URIEncodingBitmap& URIportExludedBitmap() { return URIbaselineExcludedBitmap(); }
    static const URIEncodingBitmap& URIpathExcludedBitmap();
    static const URIEncodingBitmap& URIqueryExcludedBitmap();
    static const URIEncodingBitmap& URIqueryPartExcludedBitmap();
    static const URIEncodingBitmap& URIfragmentExcludedBitmap() { return URIqueryExcludedBitmap(); }
    static const URIEncodingBitmap& URInonHierexcludedBitmap();

    // Every text field starts empty; with a text the URI is parsed from it, without one reset.
    URI() { initialize(); }
    explicit URI(std::string_view uri) { constructURI(uri); }

    bool constructURI(std::string_view uri);
    void initialize();
    bool hierState() const { return _nonHierarchical.empty(); }
    void setHierState(bool state);
    bool validateURI() const;
    bool parseURI(std::string_view uri);
    // Whether the text holds the letters a to z only.
    static bool verifyAlpha(std::string_view str);
    void copyURI(const URI& uri);

    bool isValid() const { return _valid; }
    bool isRelative() const { return _relative; }
    bool isAbsolute() const { return !_relative; }
    bool isHierarchical() const { return hierState(); }
    bool isDirectory() const { return !_path.empty() && _path.back() == '/'; }

    // Getters unescape (and throw rt::URIError on a malformed escape); setters escape.
    std::string scheme() const;
    void setScheme(std::string_view value);
    std::string authority() const;
    void setAuthority(std::string_view value);
    std::string username() const;
    void setUsername(std::string_view value);
    std::string password() const;
    void setPassword(std::string_view value);
    std::string port() const;
    void setPort(std::string_view value);
    std::string path() const;
    void setPath(std::string_view value);
    std::string query() const;
    void setQuery(std::string_view value);
    const std::string& queryRaw() const { return _query; }
    void setQueryRaw(std::string_view value) { _query = value; }
    std::string fragment() const;
    void setFragment(std::string_view value);
    std::string nonHierarchical() const;
    void setNonHierarchical(std::string_view value);
    void setParts(std::string_view scheme, std::string_view authority, std::string_view port, std::string_view path,
        std::string_view query, std::string_view fragment);

    bool isOfType(std::string_view scheme) const;
    // The query as an object of unescaped names to unescaped values, a later pair of a name
    // winning; throws rt::URIError on a malformed escape.
    rt::Value getQueryByMap() const;
    std::string getQueryValue(std::string_view name) const;
    void setQueryValue(std::string_view name, std::string_view value);
    void setQueryByMap(const rt::Value& map);

    std::string toString() const;
    std::string toDisplayString() const;
    void forceEscape();
    bool isOfFileType(std::string_view extension) const;
    std::string getExtension(bool minusDot = false) const;
    std::string getFilename(bool minusExtension = false) const;
    std::string getDefaultPort() const;
    int getRelation(const URI& uri, bool caseSensitive = true) const;
    // Null unless both are absolute, hierarchical and related.
    std::shared_ptr<URI> getCommonParent(const URI& uri, bool caseSensitive = true) const;
    bool chdir(std::string_view reference, bool escape = false);
    static std::string joinPath(const std::vector<std::string>& parts, bool isAbs, bool isDir);
    bool makeAbsoluteURI(const URI& base_uri);
    bool makeRelativeURI(const URI& base_uri, bool caseSensitive = true);
    bool unknownToURI(std::string_view unknown, std::string_view defaultScheme = "http");

    static std::string escapeChars(std::string_view unescaped);
    static std::string unescapeChars(std::string_view escaped);
    static std::string fastEscapeChars(std::string_view unescaped, const URIEncodingBitmap& bitmap);
    static std::string queryPartEscape(std::string_view unescaped);
    static std::string queryPartUnescape(std::string_view escaped);
    static bool compareStr(std::string_view str1, std::string_view str2, bool sensitive = true);
    // An address as a log line may show it: without its query and fragment, which may carry
    // tokens.
    static std::string withoutQueryOrFragment(std::string_view address);
    static std::shared_ptr<URI> resolve(const URI& uri);
    static const std::shared_ptr<IURIResolver>& resolver() { return _resolver; }
    static void setResolver(std::shared_ptr<IURIResolver> value) { _resolver = std::move(value); }

private:
    // A scheme as RFC 3986 writes it: a letter, then letters, digits, "+", "-" or ".".
    static bool isSchemeSyntax(std::string_view str);
    // Every part empty, the scheme too, and not valid.
    void clearParts();
    std::string build(bool escaped) const;

    bool _valid {false};
    bool _relative {false};
    std::string _scheme;
    std::string _authority;
    std::string _username;
    std::string _password;
    std::string _port;
    std::string _path;
    std::string _query;
    std::string _fragment;
    std::string _nonHierarchical;

    static inline std::shared_ptr<IURIResolver> _resolver;
};

} // namespace brimble
