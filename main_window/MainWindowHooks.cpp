#include "MainWindowHooks.h"

MainWindowHooks& MainWindowHooks::Current() {
    static MainWindowHooks hooks;
    return hooks;
}
