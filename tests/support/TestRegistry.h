#pragma once
// Test classes register themselves; each folder's executable runs all of its classes.
#include <QObject>
#include <functional>
#include <vector>

namespace testsupport {

using Factory = std::function<QObject*()>;
std::vector<std::pair<const char*, Factory>>& registry();

struct Registrar {
    Registrar(const char* name, Factory f) { registry().emplace_back(name, std::move(f)); }
};

}  // namespace testsupport

#define MOTOTAXI_TEST(Class) \
    static testsupport::Registrar registrar_##Class(#Class, [] { return static_cast<QObject*>(new Class); });
