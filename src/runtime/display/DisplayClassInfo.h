#pragma once

namespace rt {
struct ClassInfo;
const ClassInfo& displayClassInfo(const char* qualifiedName);
}

#define RT_DISPLAY_CLASS_INFO(Class, qualified)                                                    \
    const ::rt::ClassInfo& Class::classInfo() const { return ::rt::displayClassInfo(qualified); }
