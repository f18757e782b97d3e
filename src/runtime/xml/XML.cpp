#include "runtime/xml/XML.h"

#include <pugixml.hpp>

#include <algorithm>

namespace rt {

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trimmed(const std::string& s)
{
    auto first = std::find_if_not(s.begin(), s.end(), isXmlSpace);
    auto last = std::find_if_not(s.rbegin(), std::string::const_reverse_iterator(first), isXmlSpace).base();
    return std::string(first, last);
}

// Iterative, so that a deeply nested document cannot exhaust the stack.
XmlElement convert(const pugi::xml_node& root)
{
    XmlElement out(root.name());
    struct Pending {
        pugi::xml_node node;
        XmlElement* element;
    };
    std::vector<Pending> stack {{root, &out}};
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        for (const pugi::xml_attribute& attribute : current.node.attributes())
            current.element->attributes.emplace_back(attribute.name(), attribute.value());
        std::string text;
        std::size_t elements = 0;
        for (const pugi::xml_node& child : current.node.children())
            elements += child.type() == pugi::node_element;
        current.element->children.reserve(elements);
        for (const pugi::xml_node& child : current.node.children()) {
            if (child.type() == pugi::node_element)
                current.element->children.emplace_back(child.name());
            else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                text += child.value();
        }
        current.element->text = trimmed(text);
        // The children vector is complete now, so pointers into it stay valid.
        std::size_t index = 0;
        for (const pugi::xml_node& child : current.node.children()) {
            if (child.type() == pugi::node_element)
                stack.push_back({child, &current.element->children[index++]});
        }
    }
    return out;
}

void lineAndColumn(std::string_view text, std::ptrdiff_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    std::size_t end = std::min<std::size_t>(offset < 0 ? 0 : static_cast<std::size_t>(offset), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

[[noreturn]] void fail(std::string_view text, std::ptrdiff_t offset, const std::string& what)
{
    int line = 0;
    int column = 0;
    lineAndColumn(text, offset, line, column);
    throw XMLError("XML parser failure: " + what + " at line " + std::to_string(line) + ", column "
            + std::to_string(column),
        line, column);
}

} // namespace

XmlElement XML::parse(std::string_view text)
{
    pugi::xml_document document;
    // Escapes decoded, end-of-line normalised, no DTD kept, nothing else expanded.
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    pugi::xml_node root = document.document_element();
    if (result && !root) {
        result.status = pugi::status_no_document_element;
        result.offset = static_cast<std::ptrdiff_t>(text.size());
    }
    if (!result)
        fail(text, result.offset, result.description());
    // A document has one element at its top, and no text beside it; the reader itself would take
    // a fragment.
    for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element || node.type() == pugi::node_pcdata)
            fail(text, node.offset_debug(), "markup after the document element");
    }
    for (pugi::xml_node node = root.previous_sibling(); node; node = node.previous_sibling()) {
        if (node.type() == pugi::node_pcdata)
            fail(text, node.offset_debug(), "text before the document element");
    }
    return convert(root);
}

} // namespace rt
