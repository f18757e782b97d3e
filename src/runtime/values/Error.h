/*
 * Defines the exceptions the runtime throws, all derived from Error, so that a handler can catch
 * one kind by its type or every kind as rt::Error. Each carries a message, a numeric ID and a name
 * that can be read at run time.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

// The original runtime's error hierarchy. Game code catches these by type and reads
// errorID/name/message the way the original read them.
class Error : public std::runtime_error {
public:
    // An errorID of 0 is the default when the thrower gives no number.
    explicit Error(const std::string& message, int errorID = 0, std::string name = "Error")
        : std::runtime_error(message)
        , _errorID(errorID)
        , _name(std::move(name))
    {
    }

    int errorID() const { return _errorID; }
    const std::string& name() const { return _name; }
    std::string message() const { return what(); }

private:
    int _errorID {0};
    std::string _name;
};

// Declares a subclass whose name() is the class name itself, through the # operator, so renaming a
// class here also changes the text that callers read.
#define RT_DECLARE_ERROR(Class)                                                                                        \
    class Class : public Error {                                                                                       \
    public:                                                                                                            \
        explicit Class(const std::string& message, int errorID = 0)                                                    \
            : Error(message, errorID, #Class)                                                                          \
        {                                                                                                              \
        }                                                                                                              \
    };

RT_DECLARE_ERROR(ArgumentError)
RT_DECLARE_ERROR(TypeError)
RT_DECLARE_ERROR(RangeError)
RT_DECLARE_ERROR(ReferenceError)
RT_DECLARE_ERROR(URIError)
RT_DECLARE_ERROR(EOFError)
RT_DECLARE_ERROR(IOError)
RT_DECLARE_ERROR(IllegalOperationError)
// JSON.parse's failure; the original raised a SyntaxError.
class JSONError : public Error {
public:
    // Written out by hand because its name() differs from its class name; the macro would make it
    // "JSONError". Handlers must catch JSONError but see "SyntaxError" as the name.
    explicit JSONError(const std::string& message, int errorID = 1132)
        : Error(message, errorID, "SyntaxError")
    {
    }
};

#undef RT_DECLARE_ERROR

} // namespace rt
