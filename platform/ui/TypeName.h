#pragma once
// The class name of an object as the screen dump prints it (namespaces dropped).

#include <string>
#include <typeinfo>

std::string typeNameOf(const std::type_info& type);
