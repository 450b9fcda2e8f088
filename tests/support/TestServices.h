#pragma once

#include "main_window/PlatformServices.h"

#include <memory>
#include <utility>

// Puts a test's fake in place of one of the program's services for as long as
// it lives, and the one before back after.
template <class Slot> class ServiceSwap {
public:
    ServiceSwap(Slot PlatformServices::*slot, Slot fake)
        : m_slot(slot), m_before(std::exchange(Services().*slot, std::move(fake))) {}
    ~ServiceSwap() { Services().*m_slot = std::move(m_before); }
    ServiceSwap(const ServiceSwap&) = delete;
    ServiceSwap& operator=(const ServiceSwap&) = delete;

private:
    Slot PlatformServices::*m_slot;
    Slot m_before;
};

// A fake the test owns, lent to the services without handing them its lifetime.
template <class Service> std::shared_ptr<Service> Lent(Service* fake) {
    return std::shared_ptr<Service>(fake, [](Service*) {});
}
