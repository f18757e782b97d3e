#pragma once

#include "FormDecoder.h"

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

namespace devserver {

class App;

// One request as a handler sees it: the query and the form body already decoded.
struct Call {
    const std::string& service;
    const httplib::Request& request;
    App& app;
    FormFields query;
    FormFields form; // the fields of an application/x-www-form-urlencoded body
    std::string body; // the raw body (empty for multipart bodies, which arrive as parts)
    std::vector<httplib::MultipartFormData> parts; // of a multipart/form-data body

    const std::string& method() const { return request.method; }
    const std::string& path() const { return request.path; }
    bool hasHeader(const std::string& name) const { return request.has_header(name); }
    std::string header(const std::string& name) const { return request.get_header_value(name); }
    // A form field, or else a query field, of this name.
    std::optional<std::string> param(std::string_view name) const
    {
        if (auto value = formValue(form, name))
            return value;
        return formValue(query, name);
    }
};

} // namespace devserver
