#pragma once
#include <utility>

// The one instance of a service the program uses: whatever main() or a test installed, else a
// fallback that touches nothing.
template <class Service>
class Installed
{
public:
    explicit Installed(Service &fallback)
        : m_fallback(fallback)
    {
    }

    Service &current() const { return m_installed ? *m_installed : m_fallback; }
    // Not owned; nullptr returns to the fallback. Returns the one installed before.
    Service *install(Service *service) { return std::exchange(m_installed, service); }

private:
    Service &m_fallback;
    Service *m_installed = nullptr;
};
