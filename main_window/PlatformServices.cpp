/*
 * Holds the one set of services, built on the first call with the desktop defaults; the message
 * box, colour dialog and notification icon start null.
 */
#include "main_window/PlatformServices.h"

#include "main_window/AboutBox.h"
#include "main_window/ScreenCapture.h"
#include "main_window/ScreenReader.h"
#include "main_window/UrlOpener.h"
#include "main_window/WindowOrder.h"

PlatformServices& Services() {
    static PlatformServices services{
        DesktopWindowOrder(), DesktopUrlOpener(), DesktopAboutBox(), nullptr, nullptr, nullptr,
        &ScreenReader::Create, &ScreenCapture::Create};
    return services;
}
