#pragma once

namespace rt {
struct ClassInfo;
const ClassInfo& displayClassInfo(const char* qualifiedName);
} // namespace rt

// The registry never drops a class, so each class's entry is looked up once: reflection asks for
// it on every member write.
#define RT_DISPLAY_CLASS_INFO(Class, qualified)                                                                        \
    const ::rt::ClassInfo& Class::classInfo() const                                                                    \
    {                                                                                                                  \
        static const ::rt::ClassInfo& info = ::rt::displayClassInfo(qualified);                                        \
        return info;                                                                                                   \
    }
