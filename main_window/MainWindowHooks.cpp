/*
 * Holds the one hook set of the process, created on first use.
 */
#include "main_window/MainWindowHooks.h"

MainWindowHooks& MainWindowHooks::Current() {
    static MainWindowHooks hooks;
    return hooks;
}
