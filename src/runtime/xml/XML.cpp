#include "runtime/xml/XML.h"

#include <pugixml.hpp>

#include <algorithm>

namespace rt {

namespace {

bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view s)
{
    std::size_t first = 0;
    while (first < s.size() && isXmlSpace(s[first]))
        ++first;
    std::size_t last = s.size();
    while (last > first && isXmlSpace(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

// Iterative, so that a deeply nested document cannot exhaust the stack. Each node's children are
// walked once: a table of thousands of small entries spends its time in these steps.
XmlElement convert(const pugi::xml_node& root)
{
    XmlElement out(root.name());
    struct Pending {
        pugi::xml_node node;
        XmlElement* element;
    };
    std::vector<Pending> stack {{root, &out}};
    std::vector<pugi::xml_node> elements;
    std::string text;
    while (!stack.empty()) {
        Pending current = stack.back();
        stack.pop_back();
        for (pugi::xml_attribute attribute = current.node.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            current.element->attributes.emplace_back(attribute.name(), attribute.value());
        elements.clear();
        text.clear();
        // Most elements hold a single run of text: it is trimmed in place rather than gathered.
        const char* onlyText = nullptr;
        int textRuns = 0;
        for (pugi::xml_node child = current.node.first_child(); child; child = child.next_sibling()) {
            const pugi::xml_node_type type = child.type();
            if (type == pugi::node_element) {
                elements.push_back(child);
            } else if (type == pugi::node_pcdata || type == pugi::node_cdata) {
                const char* value = child.value();
                if (textRuns == 0) {
                    onlyText = value;
                } else {
                    if (textRuns == 1)
                        text = onlyText;
                    text += value;
                }
                ++textRuns;
            }
        }
        if (textRuns == 1)
            current.element->text = trimmed(onlyText);
        else if (textRuns > 1)
            current.element->text = trimmed(text);
        auto& children = current.element->children;
        children.reserve(elements.size());
        for (const pugi::xml_node& child : elements)
            children.emplace_back(child.name());
        // The children vector is complete now, so pointers into it stay valid.
        for (std::size_t i = 0; i < elements.size(); ++i)
            stack.push_back({elements[i], &children[i]});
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
    throw XMLError(
        "XML parser failure: " + what + " at line " + std::to_string(line) + ", column " + std::to_string(column), line,
        column);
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
