#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// A small element tree: a name, attributes in document order, child elements and text. It
// carries type descriptions (describeType's tree) to the code that reads them as records.
struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    std::string text;

    XmlElement() = default;
    explicit XmlElement(std::string elementName)
        : name(std::move(elementName))
    {
    }
    XmlElement(const XmlElement&) = default;
    XmlElement(XmlElement&&) noexcept = default;
    XmlElement& operator=(const XmlElement&) = default;
    XmlElement& operator=(XmlElement&&) noexcept = default;
    // Freed level by level: the tree of a deeply nested document, freed by the members' own
    // destructors, would take one nested call per level and overflow the stack.
    ~XmlElement()
    {
        if (children.empty())
            return;
        std::vector<XmlElement> pending = std::move(children);
        while (!pending.empty()) {
            XmlElement last = std::move(pending.back());
            pending.pop_back();
            for (auto& child : last.children)
                pending.push_back(std::move(child));
            // What `last` still holds is the moved-from children, each without children of its own.
        }
    }

    // The attribute's text; null when the element has no such attribute.
    const std::string* attribute(std::string_view attributeName) const
    {
        for (const auto& [key, value] : attributes)
            if (key == attributeName)
                return &value;
        return nullptr;
    }
    // Sets an attribute (a new one goes last) and returns the element, for chaining.
    XmlElement& set(std::string_view attributeName, std::string value)
    {
        for (auto& [key, current] : attributes) {
            if (key == attributeName) {
                current = std::move(value);
                return *this;
            }
        }
        attributes.emplace_back(std::string(attributeName), std::move(value));
        return *this;
    }
    // Appends a child element and returns it.
    XmlElement& add(std::string childName)
    {
        children.emplace_back(std::move(childName));
        return children.back();
    }
    // The children of that name, in document order.
    std::vector<const XmlElement*> childrenNamed(std::string_view childName) const
    {
        std::vector<const XmlElement*> out;
        for (const auto& child : children)
            if (child.name == childName)
                out.push_back(&child);
        return out;
    }
};

} // namespace rt
