#include "music/json/JSONDecoder.h"

namespace brimble {

JSONDecoder::JSONDecoder(std::string_view s, bool strict)
    : _strict(strict)
    , _tokenizer(s, strict)
{
    nextToken();
    _value = parseValue();
    if (_strict) {
        nextToken();
        if (!_atEnd)
            _tokenizer.parseError("Unexpected characters left in input stream");
    }
}

void JSONDecoder::nextToken()
{
    _atEnd = !_tokenizer.readToken(_token);
}

std::string JSONDecoder::tokenText() const
{
    return _atEnd ? std::string() : _token.value().toString();
}

rt::Value JSONDecoder::parseArray()
{
    if (++_depth > MAX_DEPTH)
        _tokenizer.parseError("Nesting deeper than 512 levels");
    rt::Value array = rt::Value::newArray();
    auto& items = array.asArray()->items;
    nextToken();
    if (!_atEnd && _token.type() == JSONTokenType::RIGHT_BRACKET) {
        --_depth;
        return array;
    }
    for (;;) {
        items.push_back(parseValue());
        nextToken();
        if (_atEnd)
            _tokenizer.parseError("Unexpected end of input");
        if (_token.type() == JSONTokenType::RIGHT_BRACKET)
            break;
        if (_token.type() != JSONTokenType::COMMA)
            _tokenizer.parseError("Expecting ] or , but found " + tokenText());
        nextToken();
    }
    --_depth;
    return array;
}

rt::Value JSONDecoder::parseObject()
{
    if (++_depth > MAX_DEPTH)
        _tokenizer.parseError("Nesting deeper than 512 levels");
    rt::Value object = rt::Value::newObject();
    auto& members = *object.asObject();
    nextToken();
    if (!_atEnd && _token.type() == JSONTokenType::RIGHT_BRACE) {
        --_depth;
        return object;
    }
    for (;;) {
        if (_atEnd)
            _tokenizer.parseError("Unexpected end of input");
        if (_token.type() != JSONTokenType::STRING)
            _tokenizer.parseError("Expecting string but found " + tokenText());
        std::string key = _token.takeText();
        nextToken();
        if (_atEnd)
            _tokenizer.parseError("Unexpected end of input");
        if (_token.type() != JSONTokenType::COLON)
            _tokenizer.parseError("Expecting : but found " + tokenText());
        nextToken();
        // A repeated name keeps its last value.
        members.put(std::move(key), parseValue());
        nextToken();
        if (_atEnd)
            _tokenizer.parseError("Unexpected end of input");
        if (_token.type() == JSONTokenType::RIGHT_BRACE)
            break;
        if (_token.type() != JSONTokenType::COMMA)
            _tokenizer.parseError("Expecting } or , but found " + tokenText());
        nextToken();
    }
    --_depth;
    return object;
}

rt::Value JSONDecoder::parseValue()
{
    if (_atEnd)
        _tokenizer.parseError("Unexpected end of input");
    switch (_token.type()) {
    case JSONTokenType::LEFT_BRACE:
        return parseObject();
    case JSONTokenType::LEFT_BRACKET:
        return parseArray();
    case JSONTokenType::STRING:
        return rt::Value(_token.takeText());
    case JSONTokenType::NUMBER:
    case JSONTokenType::TRUE:
    case JSONTokenType::FALSE:
    case JSONTokenType::NULL_:
        return _token.value();
    case JSONTokenType::NAN_:
        if (!_strict)
            return _token.value();
        break;
    default:
        break;
    }
    _tokenizer.parseError("Unexpected " + tokenText());
}

} // namespace brimble
