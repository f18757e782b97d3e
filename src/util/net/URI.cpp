/*
 * Splits a URI text into parts, lets callers read and change them, joins them again, relates two
 * URIs and resolves loose text or relative references. Parts are kept escaped: getters decode,
 * setters encode, and comparisons and toString use the stored text. A URI either has an authority
 * and path or holds one opaque text after its scheme; setHierState clears the parts of the shape
 * not in use and recomputes the relative and valid flags. parseURI sets those flags itself and
 * resets the object when it refuses a text. Query values go through a map, so changing one
 * rewrites the whole query.
 */
#include "util/net/URI.h"

#include "runtime/values/Text.h"
#include "runtime/values/ValueBuilder.h"
#include "util/net/IURIResolver.h"
#include "util/net/URIEncodingBitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brimble {

namespace {

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin());
}

// The parts of a launch URL are a few characters long: a plain walk finds a character in them
// sooner than a call into the library's search made for long texts.
std::size_t indexOf(std::string_view s, char c)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// What the parse asks of a character, looked up in one table rather than by a chain of
// comparisons for each character.
enum CharacterClass : std::uint8_t {
    // "&" or "=": the end of a query's name or value.
    QUERY_SEPARATOR = 1,
    // "%" or a byte past ASCII: a query's name or value without either unescapes to itself.
    ESCAPED_OR_WIDE = 2,
    // A capital or a byte past ASCII: a text without either is its own lower case.
    CASED = 4,
    // What RFC 3986 lets follow a scheme's first letter: letters, digits, "+", "-" and ".",
    // the letters in lower case, as every path that sets a scheme keeps it.
    SCHEME = 8,
};
// Filled at compile time, so a lookup is one array read. Characters left at 0, such as "/" or "_",
// belong to no class.
constexpr std::array<std::uint8_t, 256> CHARACTER_CLASSES = [] {
    std::array<std::uint8_t, 256> classes {};
    classes['&'] = classes['='] = QUERY_SEPARATOR;
    classes['%'] = ESCAPED_OR_WIDE;
    for (std::size_t c = 0x80; c < classes.size(); ++c)
        classes[c] = ESCAPED_OR_WIDE | CASED;
    // Capitals get CASED but not SCHEME, so a scheme has to be lower-cased before isSchemeSyntax
    // accepts it.
    for (std::size_t c = 'A'; c <= 'Z'; ++c)
        classes[c] = CASED;
    for (std::size_t c = 'a'; c <= 'z'; ++c)
        classes[c] = SCHEME;
    for (std::size_t c = '0'; c <= '9'; ++c)
        classes[c] = SCHEME;
    classes['+'] = classes['-'] = classes['.'] = SCHEME;
    return classes;
}();

std::uint8_t classOf(char c)
{
    // char may be signed; without the cast a byte such as 0xC3 could become a negative index.
    return CHARACTER_CLASSES[static_cast<unsigned char>(c)];
}

// Scheme and host lower-cased onto their field: one already in lower-case ASCII, as they
// nearly always are, is copied as it stands rather than mapped anew.
void appendLowerCase(std::string& field, std::string_view text)
{
    // The classes of the characters are OR-ed together, so one capital or wide byte is enough to
    // send the text through the full mapping.
    std::uint8_t classes = 0;
    for (char c : text)
        classes |= classOf(c);
    if (classes & CASED)
        field += rt::toLowerCase(text);
    else
        field.append(text);
}

// The end of the query's name or value that starts at `at`: the next "&" or "=", or the
// query's end.
std::size_t queryPartEnd(std::string_view query, std::size_t at, bool& plain)
{
    // plain is cleared here but never set, so the caller has to start it at true. The separator is
    // not consumed: the returned position stays on it.
    for (; at < query.size(); ++at) {
        const std::uint8_t classes = classOf(query[at]);
        if (classes & QUERY_SEPARATOR)
            break;
        plain &= !(classes & ESCAPED_OR_WIDE);
    }
    return at;
}

// hasName walks the members one by one for each new pair, so this bound keeps that walk short in
// long queries.
constexpr std::size_t IN_PLACE_PAIRS = 16;

bool hasName(const rt::Object& map, std::string_view name)
{
    for (const auto& [key, value] : map.entries()) {
        if (key == name)
            return true;
    }
    return false;
}

rt::Value queryPart(std::string_view escaped, bool plain)
{
    return plain ? rt::Value(escaped) : rt::Value(URI::queryPartUnescape(escaped));
}

// Yields one part more than there are separators, so the result is never empty: "/a/" gives "",
// "a" and "". chdir and getRelation rely on this when they take the last part.
std::vector<std::string> splitAt(std::string_view s, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto at = s.find(separator, start);
        parts.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// The length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    // Bytes from 0xF8 up reach this test too, having failed the one above, and count as stray.
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The path's segments without the empty ones its leading, trailing or doubled "/" make.
std::vector<std::string> segmentsOf(std::string_view path)
{
    std::vector<std::string> segments;
    for (auto& s : splitAt(path, '/'))
        if (!s.empty())
            segments.push_back(std::move(s));
    return segments;
}

} // namespace

// Each of these bitmaps is built from its escape list on the first call and shared from then on;
// the function-local static makes that build happen once even when threads race for it.
const URIEncodingBitmap& URI::URIbaselineExcludedBitmap()
{
    static const URIEncodingBitmap bitmap(URIbaselineEscape);
    return bitmap;
}

const URIEncodingBitmap& URI::URIpathExcludedBitmap()
{
    static const URIEncodingBitmap bitmap(URIpathEscape);
    return bitmap;
}

const URIEncodingBitmap& URI::URIqueryExcludedBitmap()
{
    static const URIEncodingBitmap bitmap(URIqueryEscape);
    return bitmap;
}

const URIEncodingBitmap& URI::URIqueryPartExcludedBitmap()
{
    static const URIEncodingBitmap bitmap(URIqueryPartEscape);
    return bitmap;
}

const URIEncodingBitmap& URI::URInonHierexcludedBitmap()
{
    static const URIEncodingBitmap bitmap(URInonHierEscape);
    return bitmap;
}

bool URI::constructURI(std::string_view uri)
{
    if (!parseURI(uri))
        _valid = false;
    return isValid();
}

// Unlike clearParts, this leaves the UNKNOWN_SCHEME marker in the scheme, which tells an object
// without a parsed URI from a relative one, whose scheme is empty.
void URI::initialize()
{
    clearParts();
    _scheme = UNKNOWN_SCHEME;
}

void URI::clearParts()
{
    _valid = false;
    _relative = false;
    _scheme.clear();
    _authority.clear();
    _username.clear();
    _password.clear();
    _port.clear();
    _path.clear();
    _query.clear();
    _fragment.clear();
    _nonHierarchical.clear();
}

// Chooses the shape of the URI and derives both flags from the parts present at that moment, so it
// has to run after the part that changed is stored. The hierarchical shape is valid with an
// authority or a path, the opaque one with a known scheme. Query and fragment belong to both
// shapes and are left alone.
void URI::setHierState(bool state)
{
    if (state) {
        _nonHierarchical.clear();
        _relative = _scheme.empty() || _scheme == UNKNOWN_SCHEME;
        _valid = !_authority.empty() || !_path.empty();
    } else {
        _authority.clear();
        _username.clear();
        _password.clear();
        _port.clear();
        _path.clear();
        _relative = false;
        _valid = !_scheme.empty() && _scheme != UNKNOWN_SCHEME;
    }
}

// The AND keeps the SCHEME bit while every character has it: "ab+c" passes, "a_b" drops to 0. The
// first character is tested apart, because a digit, "+", "-" or "." may not lead.
bool URI::isSchemeSyntax(std::string_view str)
{
    if (str.empty() || str.front() < 'a' || str.front() > 'z')
        return false;
    std::uint8_t all = SCHEME;
    for (char c : str)
        all &= classOf(c);
    return all == SCHEME;
}

// Accepts either case, since the text is lower-cased first. An empty text passes.
bool URI::verifyAlpha(std::string_view str)
{
    for (char c : rt::toLowerCase(str))
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

bool URI::validateURI() const
{
    if (isAbsolute()) {
        // RFC 3986's scheme syntax: the game's own "brimble-premium" must parse.
        // The scheme is kept in lower case by every path that sets it.
        if (_scheme.size() < 2 || _scheme == UNKNOWN_SCHEME || !isSchemeSyntax(_scheme))
            return false;
    }
    if (hierState()) {
        // A backslash is refused rather than converted; unknownToURI turns backslashes into "/"
        // before it parses.
        if (_path.find('\\') != std::string::npos)
            return false;
        if (isAbsolute() && _scheme == UNKNOWN_SCHEME)
            return false;
    } else if (_nonHierarchical.find('\\') != std::string::npos) {
        return false;
    }
    return true;
}

bool URI::parseURI(std::string_view uri)
{
    // The reset scheme is of no use to a text that parses, and one that does not is reset anew.
    // The parts, emptied here, are appended to rather than assigned: an assignment first looks
    // for an overlap of the text with the part.
    clearParts();
    std::string_view rest = uri;

    // The fragment is cut off first, since it may hold "?", and the query next, since it may hold
    // ":" or "/": "a?b#c?d" gives path "a", query "b" and fragment "c?d".
    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        if (hash + 1 < rest.size())
            _fragment.append(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto mark = rest.find('?'); mark != std::string_view::npos) {
        if (mark + 1 < rest.size())
            _query.append(rest.substr(mark + 1));
        rest = rest.substr(0, mark);
    }

    const auto colon = indexOf(rest, ':');
    // A colon ends a scheme when no "/" stands before it, so "a/b:c" is a relative path. With no
    // colon, substr takes the whole text.
    const auto slash = indexOf(rest.substr(0, colon), '/');
    if (colon == std::string_view::npos || (slash != std::string_view::npos && slash < colon)) {
        _scheme.clear();
        _relative = true;
        _path.append(rest);
    } else {
        appendLowerCase(_scheme, rest.substr(0, colon));
        rest = rest.substr(colon + 1);
        // Without "//" the remainder is opaque: "mailto:x" keeps "x" as its non-hierarchical part.
        if (!startsWith(rest, "//")) {
            _nonHierarchical.append(rest);
        } else {
            rest = rest.substr(2);
            if (startsWith(rest, "//"))
                rest = rest.substr(std::min(rest.find_first_not_of('/'), rest.size()));
            std::string_view authority = rest;
            if (auto pathStart = indexOf(rest, '/'); pathStart != std::string_view::npos) {
                authority = rest.substr(0, pathStart);
                _path.append(rest.substr(pathStart));
            }
            // User info has to come off before the port is looked for, or the first ":" of
            // "u:p@h:80" would be taken for the port's. A password may itself hold colons, as the
            // split is at the first one.
            if (auto at = indexOf(authority, '@'); at != std::string_view::npos) {
                std::string_view userinfo = authority.substr(0, at);
                authority = authority.substr(at + 1);
                auto split = indexOf(userinfo, ':');
                _username.append(userinfo.substr(0, split));
                if (split != std::string_view::npos)
                    _password.append(userinfo.substr(split + 1));
            }
            if (auto portStart = indexOf(authority, ':'); portStart != std::string_view::npos) {
                _port.append(authority.substr(portStart + 1));
                authority = authority.substr(0, portStart);
            }
            appendLowerCase(_authority, authority);
        }
    }

    _valid = validateURI();
    // A refused text leaves no half-filled parts behind.
    if (!_valid)
        initialize();
    return _valid;
}

void URI::copyURI(const URI& uri)
{
    *this = uri;
}

std::string URI::scheme() const
{
    return unescapeChars(_scheme);
}
// Does not recompute the relative and valid flags; they follow with the next setter that calls
// setHierState. The text is lower-cased before it is escaped, so the hex digits of an escape stay
// capitals.
void URI::setScheme(std::string_view value)
{
    _scheme = fastEscapeChars(rt::toLowerCase(value), URIschemeExcludedBitmap());
}
std::string URI::authority() const
{
    return unescapeChars(_authority);
}
// Switches the URI to the hierarchical shape, as the setters of username, password, port and path
// do, and so drops any non-hierarchical text.
void URI::setAuthority(std::string_view value)
{
    _authority = fastEscapeChars(rt::toLowerCase(value), URIauthorityExcludedBitmap());
    setHierState(true);
}
std::string URI::username() const
{
    return unescapeChars(_username);
}
void URI::setUsername(std::string_view value)
{
    _username = fastEscapeChars(value, URIuserpassExcludedBitmap());
    setHierState(true);
}
std::string URI::password() const
{
    return unescapeChars(_password);
}
void URI::setPassword(std::string_view value)
{
    _password = fastEscapeChars(value, URIuserpassExcludedBitmap());
    setHierState(true);
}
std::string URI::port() const
{
    return unescapeChars(_port);
}
void URI::setPort(std::string_view value)
{
    _port = fastEscapeChars(value, URIportExludedBitmap());
    setHierState(true);
}
std::string URI::path() const
{
    return unescapeChars(_path);
}
void URI::setPath(std::string_view value)
{
    _path = fastEscapeChars(value, URIpathExcludedBitmap());
    // A reset object that is given a path becomes a relative URI, and the marker must not be left
    // to show up as its scheme.
    if (_scheme == UNKNOWN_SCHEME)
        _scheme.clear();
    setHierState(true);
}
std::string URI::query() const
{
    return unescapeChars(_query);
}
void URI::setQuery(std::string_view value)
{
    _query = fastEscapeChars(value, URIqueryExcludedBitmap());
}
std::string URI::fragment() const
{
    return unescapeChars(_fragment);
}
void URI::setFragment(std::string_view value)
{
    _fragment = fastEscapeChars(value, URIfragmentExcludedBitmap());
}
std::string URI::nonHierarchical() const
{
    return unescapeChars(_nonHierarchical);
}
// The counterpart of setPath: authority, user info, port and path are cleared by the change of
// shape.
void URI::setNonHierarchical(std::string_view value)
{
    _nonHierarchical = fastEscapeChars(value, URInonHierexcludedBitmap());
    setHierState(false);
}

// The scheme is stored first because the setters after it derive the relative flag from it.
void URI::setParts(std::string_view scheme, std::string_view authority, std::string_view port, std::string_view path,
    std::string_view query, std::string_view fragment)
{
    setScheme(scheme);
    setAuthority(authority);
    setPort(port);
    setPath(path);
    setQuery(query);
    setFragment(fragment);
    setHierState(true);
}

// The stored scheme is in lower case, so only the argument needs mapping.
bool URI::isOfType(std::string_view scheme) const
{
    return _scheme == rt::toLowerCase(scheme);
}

rt::Value URI::getQueryByMap() const
{
    auto map = rt::Object::create();
    if (_query.empty())
        return rt::Value(std::move(map));
    // One more than the number of "&" is the most pairs the query can hold; empty and repeated
    // ones make it fewer.
    map->reserve(static_cast<std::size_t>(std::count(_query.begin(), _query.end(), '&')) + 1);
    const std::string_view query = _query;
    // The pairs are made in place in the map, their texts copied once, while their names are new
    // to it, as a look at the few made so far tells; from a repeated name or the map's sixteenth
    // pair on, they are put, a later pair of a name replacing the earlier one's value.
    bool inPlace = true;
    // Each round takes one pair. For "a=b=c&d" the name ends at 1, the value at 3 and the pair at
    // 5, so the next round starts at 6 with "d".
    for (std::size_t start = 0; start < query.size();) {
        bool plainName = true;
        bool plainValue = true;
        const std::size_t nameEnd = queryPartEnd(query, start, plainName);
        std::size_t valueStart = nameEnd;
        std::size_t valueEnd = nameEnd;
        std::size_t end = nameEnd;
        if (nameEnd < query.size() && query[nameEnd] == '=') {
            valueStart = nameEnd + 1;
            valueEnd = queryPartEnd(query, valueStart, plainValue);
            // "a=b=c" reads as a = "b": the text after a second "=" is dropped.
            end = valueEnd < query.size() && query[valueEnd] == '=' ? std::min(query.find('&', valueEnd), query.size())
                                                                    : valueEnd;
        }
        // An empty stretch, as between the "&" signs of "a&&b", makes no pair. A bare "a" makes
        // one with an empty value, and "=x" one with an empty name.
        if (end > start) {
            const std::string_view escapedName = query.substr(start, nameEnd - start);
            const std::string_view escapedValue = query.substr(valueStart, valueEnd - valueStart);
            // The decoded name needs a variable of its own, because name is just a view and must
            // stay valid until the pair is in the map.
            const std::string decodedName = plainName ? std::string() : queryPartUnescape(escapedName);
            const std::string_view name = plainName ? escapedName : std::string_view(decodedName);
            // finishMembers runs once for a non-empty query: here, before the first put, or after
            // the loop if every pair was made in place. With sixteen members in the map, the next
            // pair takes this branch even if its name is new.
            if (inPlace && (map->size() == IN_PLACE_PAIRS || hasName(*map, name))) {
                rt::ValueBuilder::finishMembers(*map);
                inPlace = false;
            }
            if (!inPlace)
                map->put(std::string(name), queryPart(escapedValue, plainValue));
            else if (plainValue)
                rt::ValueBuilder::emplaceMember(*map, name, escapedValue);
            else
                rt::ValueBuilder::emplaceMember(*map, name, queryPartUnescape(escapedValue));
        }
        // Steps over the "&" that ended the pair; after the last pair this lands one past the
        // query's end and stops the loop.
        start = end + 1;
    }
    if (inPlace)
        rt::ValueBuilder::finishMembers(*map);
    return rt::Value(std::move(map));
}

// An absent name and a name with an empty value both give an empty text.
std::string URI::getQueryValue(std::string_view name) const
{
    rt::Value map = getQueryByMap();
    return map.hasOwn(name) ? map.get(name).toString() : std::string();
}

// The whole query is read and written again, so repeated names collapse to one and "b=" comes back
// as "b", even where another name is set.
void URI::setQueryValue(std::string_view name, std::string_view value)
{
    rt::Value map = getQueryByMap();
    map.set(name, rt::Value(std::string(value)));
    setQueryByMap(map);
}

// Anything but an object empties the query. A null or empty value is written as a bare name: "a"
// with "1" and "b" with null give "a=1&b".
void URI::setQueryByMap(const rt::Value& map)
{
    std::string query;
    if (map.isObject()) {
        for (const auto& [name, value] : map.asObject()->entries()) {
            if (!query.empty())
                query += '&';
            query += queryPartEscape(name);
            const std::string text = value.isNullish() ? std::string() : value.toString();
            if (!text.empty())
                query += "=" + queryPartEscape(text);
        }
    }
    _query = std::move(query);
}

// The unescaped form is for reading: a "%3F" in the path turns into "?", so parsing it again could
// split it elsewhere.
std::string URI::build(bool escaped) const
{
    auto part = [escaped](const std::string& s) { return escaped ? s : unescapeChars(s); };
    std::string out;
    if (hierState()) {
        if (isAbsolute() && !_scheme.empty())
            out += part(_scheme) + ":";
        if (!_authority.empty() || _scheme == "file") {
            out += "//";
            if (!_username.empty()) {
                out += part(_username);
                if (!_password.empty())
                    out += ":" + part(_password);
                out += "@";
            }
            out += part(_authority);
            if (!_port.empty())
                out += ":" + part(_port);
        }
        out += part(_path);
    } else {
        out += part(_scheme) + ":" + part(_nonHierarchical);
    }
    if (!_query.empty())
        out += "?" + part(_query);
    if (!_fragment.empty())
        out += "#" + part(_fragment);
    return out;
}

std::string URI::toString() const
{
    return build(true);
}
std::string URI::toDisplayString() const
{
    return build(false);
}

// Decodes each part and encodes it again, so that it ends up escaped by its own rules. The query
// also loses repeated names on its way through the map. The shape is tested first because the
// setters of one shape clear the parts of the other.
void URI::forceEscape()
{
    setScheme(scheme());
    setQueryByMap(getQueryByMap());
    setFragment(fragment());
    if (hierState()) {
        setAuthority(authority());
        setPath(path());
        setPort(port());
        setUsername(username());
        setPassword(password());
    } else {
        setNonHierarchical(nonHierarchical());
    }
}

bool URI::isOfFileType(std::string_view extension) const
{
    std::string ext = getExtension(true);
    if (ext.empty())
        return false;
    // Accepts "png", ".png" or a whole file name such as "a.png", and ignores case.
    auto dot = extension.rfind('.');
    std::string_view wanted = dot == std::string_view::npos ? extension : extension.substr(dot + 1);
    return compareStr(ext, wanted, false);
}

std::string URI::getExtension(bool minusDot) const
{
    std::string name = getFilename();
    auto dot = name.rfind('.');
    // A name that starts with its only dot, such as ".profile", has no extension. The last dot
    // counts, so "a.tar.gz" gives ".gz", or "gz" without the dot.
    if (dot == std::string::npos || dot == 0)
        return {};
    return name.substr(minusDot ? dot + 1 : dot);
}

// A directory has no file name and gives an empty text. The name is taken from the decoded path.
std::string URI::getFilename(bool minusExtension) const
{
    if (isDirectory())
        return {};
    std::string p = path();
    auto slash = p.rfind('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    if (minusExtension) {
        if (auto dot = name.rfind('.'); dot != std::string::npos)
            name.resize(dot);
    }
    return name;
}

// Gives an empty text for any other scheme, in which case getRelation compares just the ports as
// written.
std::string URI::getDefaultPort() const
{
    if (_scheme == "http")
        return "80";
    if (_scheme == "ftp")
        return "21";
    if (_scheme == "sftp")
        return "22";
    return {};
}

// Tells what this URI is to the other one: PARENT means this path is a directory above the other.
// User info, query and fragment play no part, and caseSensitive applies to the path alone.
int URI::getRelation(const URI& uri, bool caseSensitive) const
{
    auto self = resolve(*this);
    auto other = resolve(uri);
    if (self->isRelative() || other->isRelative() || self->hierState() != other->hierState())
        return NOT_RELATED;
    if (!self->hierState()) {
        return self->_scheme == other->_scheme && self->_nonHierarchical == other->_nonHierarchical ? EQUAL
                                                                                                    : NOT_RELATED;
    }
    // A missing port stands for the scheme's default, so an http address with ":80" equals the
    // same one without it.
    auto portOf = [](const URI& u) { return u._port.empty() ? u.getDefaultPort() : u._port; };
    if (self->_scheme != other->_scheme || self->_authority != other->_authority || portOf(*self) != portOf(*other))
        return NOT_RELATED;
    if (compareStr(self->_path, other->_path, caseSensitive))
        return EQUAL;
    const bool selfShorter = self->_path.size() < other->_path.size();
    const URI& shorter = selfShorter ? *self : *other;
    const URI& longer = selfShorter ? *other : *self;
    // Only a directory can contain the other path: "/a/" is a parent of "/a/b", while "/a" is not.
    if (!shorter.isDirectory())
        return NOT_RELATED;
    auto shortParts = splitAt(shorter._path, '/');
    auto longParts = splitAt(longer._path, '/');
    shortParts.pop_back(); // the empty text after the trailing "/"
    if (shortParts.size() > longParts.size())
        return NOT_RELATED;
    // Comparing whole segments keeps "/a/" from matching "/ab/c", as a bare text prefix without
    // the slash would.
    for (std::size_t i = 0; i < shortParts.size(); ++i)
        if (!compareStr(shortParts[i], longParts[i], caseSensitive))
            return NOT_RELATED;
    return selfShorter ? PARENT : CHILD;
}

std::shared_ptr<URI> URI::getCommonParent(const URI& uri, bool caseSensitive) const
{
    auto self = resolve(*this);
    auto other = resolve(uri);
    if (!self->isAbsolute() || !other->isAbsolute() || !self->hierState() || !other->hierState())
        return nullptr;
    // Related: the same server, whatever the paths.
    URI selfRoot(*self);
    URI otherRoot(*other);
    // With both paths set to "/", EQUAL means the same scheme, authority and port.
    selfRoot._path = otherRoot._path = "/";
    if (selfRoot.getRelation(otherRoot, caseSensitive) != EQUAL)
        return nullptr;
    // Drops the file name along with the query and fragment, so that the climb starts from a
    // directory.
    self->chdir(".");
    other->chdir(".");
    while (true) {
        int relation = self->getRelation(*other, caseSensitive);
        if (relation == EQUAL || relation == PARENT)
            return self;
        // The climb goes up one directory a round: from "/a/b/" against "/a/c/" it reaches "/a/"
        // and stops as PARENT. A step that changes nothing means the root is reached, and this
        // check ends the loop there.
        std::string before = self->toString();
        self->chdir("..");
        if (self->toString() == before)
            return self;
    }
}

// Resolves a reference against this URI in place. An empty reference changes nothing; otherwise
// the query and fragment are replaced by those of the reference, even when it has none.
bool URI::chdir(std::string_view reference, bool escape)
{
    std::string ref = escape ? fastEscapeChars(reference, URIbaselineExcludedBitmap()) : std::string(reference);
    if (ref.empty())
        return true;
    // A reference with its own authority keeps just the scheme of this URI, and the result is
    // whether the joined text parses.
    if (startsWith(ref, "//")) {
        std::string keep = _scheme;
        return constructURI(keep + ":" + ref);
    }
    // A bare query is read against the current directory: on "/a/b", "?x=1" leads to "/a/?x=1".
    if (ref.front() == '?')
        ref = "./" + ref;

    URI target(ref);
    if (target.isAbsolute()) {
        copyURI(target);
        return true;
    }

    std::string merged;
    if (!target._path.empty() && target._path.front() == '/') {
        merged = target._path;
    } else {
        std::string base = _path;
        // A relative path starts from the directory, so the text after the last "/" is cut: "/a/b"
        // with "c" gives "/a/c".
        if (!isDirectory()) {
            auto slash = base.rfind('/');
            base = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);
        }
        merged = base + target._path;
    }

    const bool isAbs = !merged.empty() && merged.front() == '/';
    auto raw = splitAt(merged, '/');
    const std::string& last = raw.back();
    // Decided on the last raw segment, before the dots are dropped: "/a/b/.." has to become "/a/"
    // with its closing slash.
    const bool isDir = last.empty() || last == "." || last == "..";
    std::vector<std::string> parts;
    for (const auto& segment : raw) {
        if (segment.empty() || segment == ".")
            continue;
        // A ".." with nothing left to remove is dropped, so "/../a" becomes "/a" and the path
        // never climbs past the root.
        if (segment == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(segment);
    }
    _path = joinPath(parts, isAbs, isDir);
    _query = target._query;
    _fragment = target._fragment;
    return true;
}

std::string URI::joinPath(const std::vector<std::string>& parts, bool isAbs, bool isDir)
{
    std::string out = isAbs ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += '/';
        out += parts[i];
    }
    // Without segments there is no closing slash to add; the root would otherwise come out as
    // "//".
    if (isDir && !parts.empty())
        out += '/';
    return out;
}

// Works on a copy of the base and takes it over at the end. When it returns false, this URI is
// unchanged.
bool URI::makeAbsoluteURI(const URI& base_uri)
{
    if (!isRelative() || !base_uri.isAbsolute())
        return false;
    URI copy(base_uri);
    copy.chdir(toString());
    copyURI(copy);
    return true;
}

// Expresses this URI as a path from the base's directory. A different scheme or authority gives
// false and changes nothing; an already relative URI counts as done.
bool URI::makeRelativeURI(const URI& base_uri, bool caseSensitive)
{
    if (isRelative())
        return true;
    if (base_uri.isRelative() || _scheme != base_uri._scheme
        || !compareStr(_authority, base_uri._authority, caseSensitive))
        return false;

    URI base(base_uri);
    base.chdir(".");
    auto baseParts = segmentsOf(base._path);
    auto ownParts = segmentsOf(_path);
    const bool ownDir = isDirectory();
    std::size_t common = 0;
    while (common < baseParts.size() && common < ownParts.size()
        && compareStr(baseParts[common], ownParts[common], caseSensitive))
        ++common;
    std::vector<std::string> parts;
    // One ".." for each base directory below the common part, then the rest of the own path: from
    // "/a/b/x" to "/a/c/y" gives "../c/y".
    for (std::size_t i = common; i < baseParts.size(); ++i)
        parts.emplace_back("..");
    for (std::size_t i = common; i < ownParts.size(); ++i)
        parts.push_back(ownParts[i]);

    // Taken aside because initialize clears them; ownDir was read earlier for the same reason, as
    // the path goes too.
    std::string query = _query;
    std::string fragment = _fragment;
    initialize();
    _scheme.clear();
    _relative = true;
    _valid = true;
    // An empty list means the base's own directory, written "./" so that the path is not empty. A
    // closing ".." names a directory and gets its slash.
    _path = parts.empty() ? "./" : joinPath(parts, false, ownDir || parts.back() == "..");
    _query = std::move(query);
    _fragment = std::move(fragment);
    return true;
}

bool URI::unknownToURI(std::string_view unknown, std::string_view defaultScheme)
{
    if (unknown.empty()) {
        initialize();
        return false;
    }
    std::string text(unknown);
    for (char& c : text)
        if (c == '\\')
            c = '/';
    // Both forms lack just the scheme: "//h/a" gets the scheme and a colon, "://h/a" the scheme
    // alone.
    if (startsWith(text, "//"))
        text = std::string(defaultScheme) + ":" + text;
    else if (startsWith(text, "://"))
        text = std::string(defaultScheme) + text;

    URI temp(text);
    bool taken = false;
    if (temp.hierState()) {
        if (temp.isAbsolute() && temp._scheme != UNKNOWN_SCHEME) {
            if (!temp._authority.empty() || temp._scheme == "file") {
                taken = true;
            } else if (temp._authority.empty() && temp._path.empty()) {
                std::string keep = temp._scheme;
                initialize();
                _scheme = std::move(keep);
                return false;
            }
        } else if (temp.isRelative()
            && (temp._path == "." || temp._path == ".." || startsWith(temp._path, "../")
                || startsWith(temp._path, "./"))) {
            taken = true;
        }
        if (!taken) {
            // Text such as "h/a" parsed as a relative path and is tried again with the first
            // segment as host. "/a" fails here, because its authority stays empty.
            temp = URI(std::string(defaultScheme) + "://" + text);
            if (!temp._scheme.empty() && temp._scheme != UNKNOWN_SCHEME && !temp._authority.empty()) {
                taken = true;
            } else {
                initialize();
                return false;
            }
        }
    } else if (temp._scheme != UNKNOWN_SCHEME) {
        taken = true;
    }
    if (!taken) {
        initialize();
        return false;
    }
    copyURI(temp);
    // The text may have come in partly escaped; this brings it to the same form the setters
    // produce.
    forceEscape();
    return true;
}

// When neither sign occurs, find_first_of gives npos and the whole address is returned.
std::string URI::withoutQueryOrFragment(std::string_view address)
{
    return std::string(address.substr(0, address.find_first_of("?#")));
}

std::string URI::escapeChars(std::string_view unescaped)
{
    return fastEscapeChars(unescaped, URIbaselineExcludedBitmap());
}

std::string URI::unescapeChars(std::string_view escaped)
{
    return rt::decodeURIComponent(escaped);
}

// Goes by whole UTF-8 characters, so the bitmap never sees a part of one unless the text itself is
// broken. A result of 0 keeps the character; any other code is written as "%" and two hex digits,
// 0x20 as "%20".
std::string URI::fastEscapeChars(std::string_view unescaped, const URIEncodingBitmap& bitmap)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(unescaped.size());
    std::size_t i = 0;
    while (i < unescaped.size()) {
        // A sequence cut off by the end of the text is taken as short as it is. The length is at
        // least 1, so the loop always moves on.
        const std::size_t length
            = std::min(sequenceLength(static_cast<unsigned char>(unescaped[i])), unescaped.size() - i);
        std::string_view character = unescaped.substr(i, length);
        if (int code = bitmap.ShouldEscape(character)) {
            out += '%';
            out += hex[(code >> 4) & 0xF];
            out += hex[code & 0xF];
        } else {
            out += character;
        }
        i += length;
    }
    return out;
}

std::string URI::queryPartEscape(std::string_view unescaped)
{
    return fastEscapeChars(unescaped, URIqueryPartExcludedBitmap());
}

std::string URI::queryPartUnescape(std::string_view escaped)
{
    return unescapeChars(escaped);
}

// Without case, both sides are lower-cased in full, so letters past ASCII are compared without
// case too.
bool URI::compareStr(std::string_view str1, std::string_view str2, bool sensitive)
{
    if (sensitive)
        return str1 == str2;
    return rt::toLowerCase(str1) == rt::toLowerCase(str2);
}

// The resolver is handed a copy, and that copy is also the answer when there is no resolver or it
// returns null, so callers never get a null pointer.
std::shared_ptr<URI> URI::resolve(const URI& uri)
{
    auto copy = std::make_shared<URI>(uri);
    if (_resolver) {
        if (auto resolved = _resolver->resolve(*copy))
            return resolved;
    }
    return copy;
}

} // namespace brimble
