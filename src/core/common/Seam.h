// The one way a program lets a test replace a service that a face uses (its
// message boxes, its printer, its save dialog): an interface class with a
// static fallback() that is used until something else is installed, and
// Installed<Interface>, which puts an implementation in place for its own
// lifetime and restores the previous one when it goes out of scope.
// Installations nest: undo them in reverse order, as scopes do. Nothing that
// changes what the core writes goes through a seam: that is a parameter.
//
//     FakeDialogs fake;
//     Installed<Dialogs> useFake(fake);
//     ... dialogs() is now the fake ...
#pragma once

namespace korvessa {

template <class Interface> class Installed {
public:
    explicit Installed(Interface& implementation) : m_previous(slot()) { slot() = &implementation; }
    ~Installed() { slot() = m_previous; }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

    // The implementation installed last, or the interface's fallback.
    static Interface& current() {
        Interface* installed = slot();
        return installed ? *installed : Interface::fallback();
    }

private:
    static Interface*& slot() {
        static Interface* installed = nullptr;
        return installed;
    }

    Interface* m_previous;
};

} // namespace korvessa
